// Registers the boss arena and the bosses (the game's assembly calls it before any room loads).
#pragma once

namespace kestrava {

void registerBossKinds();

}  // namespace kestrava

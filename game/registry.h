// Every object kind of the game is registered before any room loads, one call per folder, so that
// rooms can name objects that no code has touched yet.
#pragma once

namespace kestrava {

void registerAllKinds();

}  // namespace kestrava

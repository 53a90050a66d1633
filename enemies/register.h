// Registration of the enemies' kinds: the enemy body, the shots, the sparks and blasts, the monsters,
// turrets, flyers and snakes.
#pragma once

namespace kestrava {

// Registers every kind of enemies/ (the game's assembly calls it before any room loads).
void registerEnemyKinds();

}  // namespace kestrava

/*
 * Registers the enemy body first and then runs the registration of each enemy family in turn, so
 * that one call sets up all of them.
 */
#include "enemies/register.h"

#include "core/shared_kinds.h"
#include "enemies/effects.h"
#include "enemies/flyers.h"
#include "enemies/monsters.h"
#include "enemies/shots.h"
#include "enemies/snakes.h"
#include "enemies/traps.h"
#include "enemies/turrets.h"

namespace kestrava {

void registerEnemyKinds() {
    engine::kindOf<oEnemyL1>();
    registerShotKinds();
    registerEffectKinds();
    registerMonsterKinds();
    registerTurretKinds();
    registerFlyerKinds();
    registerSnakeKinds();
    registerTrapKinds();
}

}  // namespace kestrava

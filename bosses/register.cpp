/*
 * Runs the arena, boss and platform registrations one after another, arena first, behind a single
 * call.
 */
#include "bosses/register.h"

#include "bosses/arena.h"
#include "bosses/boss1.h"
#include "bosses/boss5.h"
#include "bosses/platforms.h"

namespace kestrava {

void registerBossKinds() {
    registerArenaKinds();
    registerBoss1Kinds();
    registerPlatformKinds();
    registerBoss5Kinds();
}

}  // namespace kestrava

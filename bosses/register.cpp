#include "bosses/register.h"

#include "bosses/arena.h"
#include "bosses/boss1.h"

namespace kestrava {

void registerBossKinds() {
    registerArenaKinds();
    registerBoss1Kinds();
}

}  // namespace kestrava

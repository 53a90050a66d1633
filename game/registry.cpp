#include "game/registry.h"

#include "bosses/register.h"
#include "core/forward_kinds.h"
#include "core/startup.h"
#include "enemies/register.h"
#include "level/controller.h"
#include "level/surface.h"
#include "menus/languages.h"
#include "pickups/candies.h"
#include "player/ship.h"
#include "powers/buttons.h"
#include "results/boxes.h"
#include "scenery/clouds.h"
#include "services/register.h"

namespace kestrava {

void registerAllKinds() {
    registerCoreKinds();
    registerLevelKinds();
    registerPlayerKinds();
    registerSurfaceKinds();
    registerPickupKinds();
    registerSceneryKinds();
    registerEnemyKinds();
    registerPowerKinds();
    registerBossKinds();
    registerResultKinds();
    registerMenuKinds();
    registerServiceKinds();
    engine::Kinds::registry().finalize();
    checkForwardKinds(engine::Kinds::registry());
}

}  // namespace kestrava

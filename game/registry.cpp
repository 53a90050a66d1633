#include "game/registry.h"

#include <mutex>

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

namespace {

void registerEveryKind() {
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

}  // namespace

void registerAllKinds() {
    // The kinds live as long as the program: the loader registers them as the data loads, and the
    // game's installation (which tools and tests also run alone) asks again; once does it.
    static std::once_flag registered;
    std::call_once(registered, registerEveryKind);
}

}  // namespace kestrava

/*
 * Registers the object kinds by calling `kindOf` for each class, folder by folder.
 */
#include "core/registry.h"

#include "core/startup.h"

namespace kestrava {

void registerCoreKinds() {
    engine::kindOf<oScreenControl>();
    engine::kindOf<oCompanyLogo>();
    engine::kindOf<oLoadingScreen>();
}

void registerAllKinds() {
    registerCoreKinds();
    registerLevelKinds();
    registerPlayerKinds();
    registerSurfaceKinds();
    registerPickupKinds();
    registerSceneryKinds();
    registerEnemyKinds();
    registerResultKinds();
    registerMenuKinds();
    // Comes last, after every folder has added its kinds to the registry.
    engine::Kinds::registry().finalize();
}

}  // namespace kestrava

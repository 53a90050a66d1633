// Every object kind of the game is registered before any room loads, one call per subsystem folder,
// so that rooms can name objects that no code has touched yet.
#pragma once

namespace kestrava {

void registerCoreKinds();    // core/
void registerLevelKinds();   // level/
void registerPlayerKinds();  // player/
void registerSurfaceKinds(); // level/surface
void registerPickupKinds();  // pickups/
void registerSceneryKinds(); // scenery/
void registerEnemyKinds();   // enemies/
void registerResultKinds();  // results/
void registerMenuKinds();    // menus/

// All of the above.
void registerAllKinds();

}  // namespace kestrava

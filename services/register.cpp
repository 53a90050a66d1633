/*
 * Gathers the game-service and share kinds behind one registering call.
 */
#include "services/register.h"

#include "services/game_center.h"
#include "services/share.h"

namespace kestrava {

void registerServiceKinds() {
    registerGameCenterKinds();
    registerShareKinds();
}

}  // namespace kestrava

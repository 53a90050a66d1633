// What the platform services add to the result boxes: the achievement award that runs as the win box
// opens (and its retry, the win box's timer 8, while the game service is not yet available), and the
// store's rating prompt when the win box arrives. A platform that has them puts an object of this
// kind in the world's services; on a platform without it, the boxes simply go without.
#pragma once

#include "engine/world.h"

namespace kestrava {

class oWinBox;

class ResultServices : public engine::PlatformServices {
public:
    // At the end of the win box's bookkeeping; may add bonus candies and write them, and may set the
    // win box's timer 8 to try again later.
    virtual void achievementCheck(oWinBox& /*box*/) {}
    // The win box's timer 8; sets it again while the service is not available yet.
    virtual void achievementRetry(oWinBox& /*box*/) {}
    // Asked once per run of the game, when the win box has come into view (`rated` is already 1).
    virtual void ratingPrompt(engine::World& /*world*/) {}
};

}  // namespace kestrava

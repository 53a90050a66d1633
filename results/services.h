// What the platform services add to the result boxes: the achievement award that runs as the win box
// opens (and its retry, the win box's timer 8, while the game service is not yet available), and the
// store's rating prompt when the win box arrives. The services fill these in when they register
// their kinds; until then, or on a platform without the service, the boxes simply go without.
//
// This is wiring, set once before any world runs, like the kinds themselves: it holds no game state.
#pragma once

namespace engine {
class World;
}

namespace kestrava {

class oWinBox;

struct ResultServices {
    // At the end of the win box's bookkeeping; may add bonus candies and write them, and may set the
    // win box's timer 8 to try again later.
    void (*achievementCheck)(oWinBox& box) = nullptr;
    // The win box's timer 8; sets it again while the service is not available yet.
    void (*achievementRetry)(oWinBox& box) = nullptr;
    // Asked once per run of the game, when the win box has come into view (`rated` is already 1).
    void (*ratingPrompt)(engine::World& world) = nullptr;
};

ResultServices& resultServices();

}  // namespace kestrava

// The finish line of an ordinary level. `oFinish` is the line the player sees (and the way bar
// measures to); it sets down the invisible `oFin`, which notices the line coming into view at the
// top, cheers the pilot, clears the enemy shots, sends the ship out and opens the win box.
#pragma once

#include "core/object.h"

namespace kestrava {

class oCollider;

class oFinish : public GameObject {
    KIND(oFinish, GameObject)
public:
    static void declare(engine::Declare<oFinish>& d);
    void onCreate() override;
};

class oFin : public GameObject {
    KIND(oFin, GameObject)
public:
    enum Timer : int {
        kSendOut = 0,    // 20 frames after the line came into view: the ship leaves
        kWinBox = 1,     // 120 frames after: the win box and its fireworks
        kClearShots = 2, // every frame from the line's coming into view on
    };
    static constexpr int kSendOutFrames = 20, kWinBoxFrames = 120;

    static void declare(engine::Declare<oFin>& d);
    void onCreate() override { visible = false; }
    void onTimer(int n) override;

private:
    void comesIntoView(oCollider&);
};

}  // namespace kestrava

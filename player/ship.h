// The ship the player drags, its three companions (engine flame, pickup catcher, shadow) and its
// explosion. The ship flies in from below, fires by itself with the fire pattern in use, shows the
// pilot's face, and ends either in an explosion when the run is lost or by flying out at the top
// once the finish line has come into view (finish.h).
#pragma once

#include "core/object.h"

namespace kestrava {

class oEnemyL1;
class oShooterBullet;

class oPlayer : public GameObject {
    KIND(oPlayer, GameObject)
public:
    // The ship's timers, as other parts of the game set them.
    enum Timer : int {
        kVolley = 0,       // the fire loop: runs the pattern, then waits `shootFrequency`
        kLeave = 1,        // set by the finish: the ship's last frame, far above the view
        kBurst = 2,        // the rest of a burst, every `bulletGap`
        kHurtFace = 3,     // back to the normal face
        kCheerFace = 4,    // set by the finish: the cheering face, kept up every frame
        kPickupEnd = 5,    // set by the bullet pickups: back to pattern 1
        kEntryEnd = 7,     // 150 frames in: the entry is over
        kFireOn = 8,       // 90 frames in: the fire starts
        kLoss = 10,        // set by the game-over box: the ship explodes
    };

    double dragged = 0;           // 1 while a touch holds the ship
    double xpart = 0, ypart = 0;  // touch point minus ship position, taken when the touch began
    double canDrag = 1;
    double clampPos = 0;          // how far above the normal top limit the ship may go
    double canPlayerShoot = 0;
    int bulletType = 1;           // fire pattern 1..9
    double shootFrequency = 7, bulletVolume = 1, bulletGap = 7;

    static void declare(engine::Declare<oPlayer>& d);
    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onTimer(int n) override;
    void onPressAnywhere() override;
    void onReleaseAnywhere() override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    // One volley of the fire pattern in use.
    void fire();

    [[nodiscard]] engine::Handle flame() const { return fire_; }
    [[nodiscard]] engine::Handle collector() const { return collector_; }
    [[nodiscard]] engine::Handle shadow() const { return shadow_; }

private:
    void hitByEnemy(oEnemyL1&) { hurt(); }
    void hitByShot(oShooterBullet&) { hurt(); }
    void hurt();
    void explode();

    engine::Handle fire_, collector_, shadow_;
};

// The engine flame under the ship, drawn over what lies at depth 0.
class oFire : public GameObject {
    KIND(oFire, GameObject)
public:
    static void declare(engine::Declare<oFire>& d);
    void onCreate() override;
};

// The pickup catcher around the ship: candies and stars fly to it and are collected on touching it.
class oStarCollector : public GameObject {
    KIND(oStarCollector, GameObject)
public:
    static constexpr double kScale = 1.5;
    static void declare(engine::Declare<oStarCollector>& d);
    void onCreate() override;
};

// The ship's shadow on the ground, one eighth of the way towards the view's centre line.
class oPlayerShadow : public GameObject {
    KIND(oPlayerShadow, GameObject)
public:
    static void declare(engine::Declare<oPlayerShadow>& d);
    void onCreate() override { visible = false; }
};

class oHeroBlast : public GameObject {
    KIND(oHeroBlast, GameObject)
public:
    static void declare(engine::Declare<oHeroBlast>& d);
    void onCreate() override;
    void onAnimationEnd() override { destroy(); }
};

}  // namespace kestrava

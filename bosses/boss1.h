// Boss 1, the beast at the end of chapter 1: it waits above the level, sinks into view, spits shots
// down from over its head, sends flying children that shoot back, and every 300 frames charges down
// the screen with its eyes shut. Its eyes are its only weak spot; its armour swallows bullets with a
// spark.
#pragma once

#include "bosses/arena.h"

namespace kestrava {

// Where a beast's parts sit and where it turns back.
struct BeastKind {
    double left, right;          // it turns back below x `left` and above x `right`
    double collisionDy, eyesDy;  // its armour and its eyes, from its own position
};

// What the two beasts, bosses 1 and 5, share: they come into view and, once settled, shoot every
// `shootGap` frames (30, or 60 while standing), take a new sideways speed every 60 frames, charge
// every 300 frames (the first 600 after arrival) and hold the view every frame; their armour and
// eyes keep to their places beside them and go with them.
class Beast : public BossBody {
    KIND(Beast, BossBody)
public:
    enum Timer : int {
        kShot = 0,      // every `shootGap`: a shot, while it may shoot
        kCharge = 1,    // the charge begins
        kCharges = 2,   // every 300 frames (the first 600 after arrival): time to charge
        kHold = 3,      // every frame of the fight: the view held still
        kWander = 6,    // every 60 frames: a new sideways speed
        kSettled = 7,   // 380 frames after arrival: it starts shooting
        kStop = 9,      // after arrival: the view stops and the bar shows
        kDarken = 11,   // 25 frames after arrival: the darkening
    };
    static constexpr int kFirstCharge = 600, kChargeEvery = 300, kSettleFrames = 380;
    static constexpr int kDarkenFrames = 25, kWanderEvery = 60;
    static constexpr double kWanderSpeed = 4, kFastGap = 30, kStandingGap = 60;

    explicit Beast(const BeastKind* kind = nullptr) : kind_(kind) {}
    void onTimer(int n) override;
    void onEndStep() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    // Puts a beast made at the end of a charge straight into the fight.
    void resumeFight();

    double arrived = 0;
    double canShoot = 0;
    double canAttack = 0;
    double shootGap = kFastGap;
    double healthTemp = 0;  // `bossHealth` when this instance was made

    [[nodiscard]] engine::Handle collision() const { return collision_; }
    [[nodiscard]] engine::Handle eyes() const { return eyes_; }

protected:
    [[nodiscard]] engine::Handle weakSpot() const override { return eyes_; }
    // Its starting values and its parts: the eyes first, since touching runs in the order things
    // were made, and a bullet that reaches the eyes and the armour in one frame must strike the eyes.
    void makeBeast(engine::KindId eyes, engine::KindId armour);
    // The first touch of the view-top collider: the fight's timers set, the screen shaken, a roar.
    void arrives(int stopFrames);
    virtual void fire() = 0;
    // Its charge form made where it stands (it is then removed).
    virtual void charges() = 0;
    // The view stopped and the bar shown (and what else the beast does then).
    virtual void stops() = 0;

private:
    const BeastKind* kind_;
    engine::Handle collision_, eyes_;
};

class oBoss1 : public Beast {
    KIND(oBoss1, Beast)
public:
    static constexpr int kSunk = kSettled, kSinkFrames = kSettleFrames, kStopFrames = 50;
    static constexpr double kSink = 1, kShotSpeed = 8;
    // Where its shots leave, from its own position.
    static constexpr double kMuzzleDy = -256;

    oBoss1();
    static void declare(engine::Declare<oBoss1>& d);
    void onCreate() override;

protected:
    void fire() override;
    void charges() override;
    void stops() override;

private:
    void comesIntoView(oCollider&);
};

// The armour: player bullets stop on it with a small spark and do no harm.
class oBoss1Collision : public GameObject {
    KIND(oBoss1Collision, GameObject)
public:
    static void declare(engine::Declare<oBoss1Collision>& d);
    void onCreate() override { visible = false; }

private:
    void stopsBullet(oPlayerBullet1& bullet);
};

// The eyes: the weak spot, and the part that notices the boss is beaten. It is an enemy body, so
// powers strike it directly.
class oBoss1Eyes : public oEnemyL1 {
    KIND(oBoss1Eyes, oEnemyL1)
public:
    static constexpr double kPowerKillDamage = 40;
    static void declare(engine::Declare<oBoss1Eyes>& d);
    void onStep() override;
    void onBulletHit(oPlayerBullet1& bullet) override;
    void onPowerKill() override;
    // The ship touching the eyes touches the body, which does the harm; the eyes stay.
    void onRam(oPlayer&) override {}

protected:
    // The defeat, run once the boss is beaten: it takes this boss's parts away.
    virtual void defeat();

private:
    void struckByPower(oPowerProjectile& projectile);
};

// The boss's shot: spins as it falls, 9 off the ship's health.
class oBoss1Bul : public oShooterBullet {
    KIND(oBoss1Bul, oShooterBullet)
public:
    static constexpr double kDamage = 9, kSpin = 20, kBelowView = kMenuRoomHeight + 100;
    static void declare(engine::Declare<oBoss1Bul>& d);
    void onStep() override;

private:
    void hitShip(oPlayer&) { strike(kDamage); }
};

// Sends a child from above the view 60 frames after it is made, then every 180.
class oBoss1ChildCreator : public GameObject {
    KIND(oBoss1ChildCreator, GameObject)
public:
    static constexpr int kFirst = 60, kEvery = 180;
    static constexpr double kAbove = 300;
    void onCreate() override;
    void onTimer(int n) override;

protected:
    // One child, at its column above the view.
    virtual void send(double px, double py);
};

// What every boss's child shares: a shooting window that opens for 10 frames and closes again, a
// shot every 10 frames (so one a window, in the frame it closes: timer 0 runs before timer 1), 15
// health under the ship's fire, and a blast, without points or candy, when it dies or rams the ship.
class BossChild : public oEnemyL1 {
    KIND(BossChild, oEnemyL1)
public:
    enum Timer : int { kShot = 0, kWindow = 1 };
    static constexpr double kHealth = 15, kRamDamage = 15;
    static constexpr int kShotEvery = 10, kOpen = 10;

    double canShoot = 1;

    void onTimer(int n) override;
    void describe(nlohmann::json& out) const override;
    void onBulletHit(oPlayerBullet1& bullet) override;
    void onPowerKill() override { burst(); }
    void onRam(oPlayer&) override;

    // Blown up: a blast where it was, no points, no candy.
    void burst();

protected:
    // Its shot, once a window.
    virtual void shoot() = 0;
    // How long its window stays closed.
    [[nodiscard]] virtual int closedFor() = 0;
};

// A flying child: drifts down the screen and fires one shot in every 130 frames, in the frame its
// short shooting window closes (frames 290, 420, 550 … of its life).
class oBoss1Child : public BossChild {
    KIND(oBoss1Child, BossChild)
public:
    static constexpr double kFall = 2, kBelowView = kMenuRoomHeight + 200;
    static constexpr int kFirstShot = 180, kFirstWindow = 30, kClosed = 120;

    static void declare(engine::Declare<oBoss1Child>& d);
    void onCreate() override;
    void onStep() override;

protected:
    void shoot() override;
    [[nodiscard]] int closedFor() override { return kClosed; }
};

// The child's shot: falls straight down, 15 off the ship's health.
class oBoss1ChildBul : public oShooterBullet {
    KIND(oBoss1ChildBul, oShooterBullet)
public:
    static constexpr double kFall = 10, kDamage = 15, kBelowView = kMenuRoomHeight + 100;
    static void declare(engine::Declare<oBoss1ChildBul>& d);
    void onCreate() override { setVspeed(kFall); }
    void onStep() override;

private:
    void hitShip(oPlayer&) { strike(kDamage); }
};

// The charge: the boss drops 625 pixels with its eyes shut, roars at the bottom for 72 frames, climbs
// back and becomes a fighting boss again where it started.
class oBoss1Attack : public BossBody {
    KIND(oBoss1Attack, BossBody)
public:
    enum Timer : int { kBottom = 0, kClimb = 1, kBack = 2 };
    static constexpr double kSpeed = 5;
    static constexpr int kChargeFrames = 125, kRest = 72;
    static void declare(engine::Declare<oBoss1Attack>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onEndStep() override { holdView(world()); }

private:
    void stopsBullet(oPlayerBullet1& bullet);
};

void registerBoss1Kinds();

}  // namespace kestrava

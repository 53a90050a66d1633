// What the seven powers release: the shield around the ship (core/shared_kinds.h), and the power
// projectiles that sweep the screen (shuriken, rockets, the 301 attack, the triple warrior, grenades,
// the massive guns' bullets) with the massive guns that fire those bullets and their muzzle flashes.
// Every enemy body an effect touches dies by the power kill; bosses take `powerStrength` instead.
#pragma once

#include "core/shared_kinds.h"

namespace kestrava {

// Shuriken fly straight up, spinning, and are spent on their first kill.
class oShuriken : public oPowerProjectile {
    KIND(oShuriken, oPowerProjectile)
public:
    static constexpr double kSpeed = 20;
    static void declare(engine::Declare<oShuriken>& d);
    void onCreate() override;
    void onStep() override;
    void onDestroy() override;

private:
    engine::SoundHandle whirr_ = engine::kNoSound;
};

// Rockets climb at the speed their button gives each, and burst on their first kill.
class oRocket : public oPowerProjectile {
    KIND(oRocket, oPowerProjectile)
public:
    static void declare(engine::Declare<oRocket>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void strike(oEnemyL1& enemy) override;
};

// The 301 attack: six attackers come in from the right of the room, flying left in a climb that gravity
// bends into a fall, each spent on its first kill.
class o301Attack : public oPowerProjectile {
    KIND(o301Attack, oPowerProjectile)
public:
    static void declare(engine::Declare<o301Attack>& d);
    void onCreate() override;
    void onStep() override;
};

// The triple warrior walks up through the screen and kills everything in its way; the higher its
// level the slower it goes, so the longer it stays.
class oTripleWarrior : public oPowerProjectile {
    KIND(oTripleWarrior, oPowerProjectile)
public:
    static void declare(engine::Declare<oTripleWarrior>& d);
    void onCreate() override;
    void onStep() override;
    void onDestroy() override;
    void strike(oEnemyL1& enemy) override;
    // Its climb at a level of `power5`: 20 px a frame at level 0, 2 slower each level up.
    [[nodiscard]] static double climbAt(double level) { return -20 + 2 * level; }

private:
    engine::SoundHandle march_ = engine::kNoSound;
};

// A grenade waits below the view until its timer throws it: timer 0 up and to the right, timer 1 up
// and to the left. It blows up on its first kill.
class oGrenade : public oPowerProjectile {
    KIND(oGrenade, oPowerProjectile)
public:
    enum Timer : int { kThrowRight = 0, kThrowLeft = 1 };
    static void declare(engine::Declare<oGrenade>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void strike(oEnemyL1& enemy) override;
};

// A massive gun's bullet: it crosses the room at 90 px a frame and is spent on its first kill.
class oMassiveBul : public oPowerProjectile {
    KIND(oMassiveBul, oPowerProjectile)
public:
    static constexpr double kSpeed = 90;
    static void declare(engine::Declare<oMassiveBul>& d);
    void onStep() override;
};

// The flash at a massive gun's muzzle, kept there by its gun.
class oMuzzleFire : public GameObject {
    KIND(oMuzzleFire, GameObject)
public:
    static void declare(engine::Declare<oMuzzleFire>& d);
    void onCreate() override;
};

// A massive gun slides 300 px in from its side of the room, fires a bullet across every 15 frames from
// its 30th frame on, and slides back out when its time (`timeLimit`, longer with `power7`) is up.
// It rides at its row (`posy`) below the view's top edge. The left gun (`oMassiveGun1`) is the one
// that plays the guns' roar; the right gun (`oMassiveGun2`) is its mirror.
class MassiveGun : public GameObject {
public:
    enum Timer : int { kFirst = 0, kVolley = 1, kTimeUp = 3, kGone = 4, kRoar = 5 };
    static constexpr double kSlide = 10, kEntry = 30, kEvery = 15, kWithdraw = 60;
    // How long it fires at a level of `power7`.
    [[nodiscard]] static double timeLimitAt(double level) { return 180 + 60 * level; }

    double posy = 0;
    double canShoot = 1;
    double timeLimit = 0;

    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

protected:
    // +1 for the gun on the left, firing right; -1 for the one on the right.
    explicit MassiveGun(double facing) : facing_(facing) {}

private:
    void fire();
    double muzzleX() const { return x + facing_ * kMuzzleOffset; }
    static constexpr double kMuzzleOffset = 10;

    double facing_;
    engine::Handle muzFire;
    engine::SoundHandle roar_ = engine::kNoSound;
};

class oMassiveGun1 : public MassiveGun {
    KIND(oMassiveGun1, GameObject)
public:
    static void declare(engine::Declare<oMassiveGun1>& d);
    oMassiveGun1() : MassiveGun(+1) {}
};

class oMassiveGun2 : public MassiveGun {
    KIND(oMassiveGun2, GameObject)
public:
    static void declare(engine::Declare<oMassiveGun2>& d);
    oMassiveGun2() : MassiveGun(-1) {}
};

void registerPowerEffectKinds();

}  // namespace kestrava

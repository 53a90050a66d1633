// Boss 5, the spider queen at the end of chapter 5: a brood of spiderlings circles her before she
// comes into view. When she arrives she withdraws: she crouches (the idle figure takes her place and
// holds the view) until every one of the brood is shot down, then she returns and fights like boss 1,
// spitting fans of three and charging down the screen. Her eyes are her weak spot, open to fire also
// while she crouches.
#pragma once

#include "bosses/boss1.h"

namespace kestrava {

class oBoss5 : public Beast {
    KIND(oBoss5, Beast)
public:
    static constexpr int kWithdraw = kStop, kWithdrawFrames = 120;
    static constexpr double kShotSpeed = 20;
    static constexpr double kFan[] = {245, 270, 295};
    // The brood's first shot window opens this long after she withdraws, then every 10 frames.
    static constexpr int kBroodFirstShot = 180, kBroodFirstWindow = 30;

    oBoss5();
    static void declare(engine::Declare<oBoss5>& d);
    void onCreate() override;
    // Back in the fight after a charge, walking.
    void resumeFight();

protected:
    void fire() override;
    void charges() override;
    // The withdrawal: the view stopped, the bar shown, the crouching figure in her place, the brood
    // given its rhythm, and she asleep.
    void stops() override;

private:
    void comesIntoView(oCollider&);
};

// Her armour: player bullets stop on it with a small spark.
class oBoss5Collision : public oBoss1Collision {
    KIND(oBoss5Collision, oBoss1Collision)
public:
    static void declare(engine::Declare<oBoss5Collision>& d) { d.sprite(sBoss5Collision); }
};

// The eyes: as boss 1's, and their defeat takes the queen away also while she crouches inactive.
class oBoss5Eyes : public oBoss1Eyes {
    KIND(oBoss5Eyes, oBoss1Eyes)
public:
    static void declare(engine::Declare<oBoss5Eyes>& d);

protected:
    void defeat() override;
};

// The crouching queen while her brood guards her: she holds the view, skitters on and on, swallows
// bullets above her eyes; she goes (and the queen wakes) once no spiderling of the brood is left and
// the game is not paused. Every frame she keeps the queen asleep, so the end of a pause, which wakes
// everything, does not wake her.
class oBoss5Idle : public GameObject {
    KIND(oBoss5Idle, GameObject)
public:
    enum Timer : int { kHold = 3 };
    static void declare(engine::Declare<oBoss5Idle>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void onDestroy() override;

private:
    void stopsBullet(oPlayerBullet1& bullet) { armourStopsBullet(world(), bullet); }
    engine::SoundHandle skitter_ = 0;
    bool skittering_ = false;
};

// A spiderling of the brood: it circles the queen on its path for good. The queen, as she withdraws,
// gives each of them its shooting rhythm: one shot a window, the windows 300 to 600 frames apart.
class oBoss5ChildRot : public BossChild {
    KIND(oBoss5ChildRot, BossChild)
public:
    static constexpr double kPathSpeed = 5, kFace = 90;
    static constexpr int kClosed[] = {300, 350, 400, 450, 500, 550, 600};

    static void declare(engine::Declare<oBoss5ChildRot>& d);
    void onCreate() override;
    void onStep() override;

protected:
    void shoot() override;
    [[nodiscard]] int closedFor() override;
};

// Her shot: a venom dart, three in a fan, fast; 9 off the ship's health.
class oBoss5Bul : public oShooterBullet {
    KIND(oBoss5Bul, oShooterBullet)
public:
    static constexpr double kDamage = 9, kBelowView = kMenuRoomHeight + 100, kFace = 90;
    static void declare(engine::Declare<oBoss5Bul>& d);
    void onCreate() override;
    void onStep() override;

private:
    void hitShip(oPlayer&) { strike(kDamage); }
};

// The flying brood that a room may send: as boss 1's children, with shots of their own.
class oBoss5ChildBul : public oBoss1ChildBul {
    KIND(oBoss5ChildBul, oBoss1ChildBul)
public:
    static void declare(engine::Declare<oBoss5ChildBul>& d) { d.sprite(sBoss5ChildBul); }
};

class oBoss5Child : public oBoss1Child {
    KIND(oBoss5Child, oBoss1Child)
public:
    static void declare(engine::Declare<oBoss5Child>& d) { d.sprite(sBoss5Child); }

protected:
    void shoot() override { create<oBoss5ChildBul>(x, y); }
};

class oBoss5ChildCreator : public oBoss1ChildCreator {
    KIND(oBoss5ChildCreator, oBoss1ChildCreator)

protected:
    void send(double px, double py) override { create<oBoss5Child>(px, py); }
};

// Her charge: down 625 pixels, 72 frames of rest, back up, and a new queen in the fight.
class oBoss5Attack : public BossBody {
    KIND(oBoss5Attack, BossBody)
public:
    enum Timer : int { kBottom = 0, kClimb = 1, kBack = 2 };
    static void declare(engine::Declare<oBoss5Attack>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onEndStep() override { holdView(world()); }

private:
    void stopsBullet(oPlayerBullet1& bullet) { armourStopsBullet(world(), bullet); }
};

void registerBoss5Kinds();

}  // namespace kestrava

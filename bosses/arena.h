// The boss arena that every boss fight stands on: how a boss arrives at the top of the view, the
// darkening that greets it, holding the view still, the boss's health bar, what touching a boss body
// costs the ship, how power projectiles hurt a boss, and the defeat that ends the level in the win
// box. Also the boss wall, which turns things back, and the burst a fallen boss leaves.
#pragma once

#include <initializer_list>
#include <vector>

#include "core/shared_kinds.h"

namespace kestrava {

// A boss's body (and its charge form): the ship loses 5 health in every frame it touches one, and a
// power projectile that touches one takes `powerStrength` off `bossHealth`, is spent and leaves a big
// blast. Player bullets do not react with it: its armour and weak spots are parts of their own.
class BossBody : public GameObject {
    KIND(BossBody, GameObject)
public:
    static constexpr double kContactDamage = 5;
    static void declare(engine::Declare<BossBody>& d);

protected:
    // The weak spot that lies on this body, if it has one. The body is always older than the parts it
    // makes, so its touching comes first; a projectile that also lies on the weak spot is left to it,
    // so a shot aimed at the eyes strikes the eyes (with their red spark), not the hide around them.
    [[nodiscard]] virtual engine::Handle weakSpot() const { return {}; }
    // Whether a projectile lying on this body is one of its parts' to take: by default its weak spot's.
    [[nodiscard]] virtual bool partTakes(const engine::Instance& projectile) const;

private:
    void touchesShip(oPlayer&);
    void struckByPower(oPowerProjectile& projectile);
};

// ---- the arena's steps, as the bosses call them -------------------------------------------------

// The first touch of the view-top collider: the collider is removed, so nothing else of the level
// comes into view after the boss, and the screen shakes.
void bossArrives(engine::World& w);

// Holds the level still: the ground stops (or scrolls on at `groundSpeed`), the view stops climbing, the ship stops with it. A boss
// repeats it every frame of its fight.
void holdView(engine::World& w, double groundSpeed = 0);

// The darkening that falls over the screen as the boss arrives.
void darkenForBoss(engine::World& w);

// The boss bar, whose full length is `fullHealth` (the boss's health when its fight began).
void createBossBar(engine::World& w, double fullHealth);

// Whether `bossHealth` has run out: at 1 or below the boss falls.
[[nodiscard]] bool bossBeaten(const Globals& g);

// A power projectile spent on a boss part: `powerStrength` off `bossHealth` (no floor: it may go below
// 0), the projectile gone and a big blast in its place.
void spendPowerOnBoss(engine::World& w, oPowerProjectile& projectile);

// A player bullet stopped by a boss's armour: a small spark where it was, no harm done.
void armourStopsBullet(engine::World& w, oPlayerBullet1& bullet);

// What a boss's defeat takes away: the kinds removed outright, and the kinds that burst first.
struct BossParts {
    std::vector<engine::KindId> removed;
    std::vector<engine::KindId> exploded;
};

// The defeat, run by the part that first finds the boss beaten, and run once however many of its
// parts find it so in one frame: the burst at that part, the ship sent out upward, the win box and
// its fireworks, and the boss's parts, shots and bar gone. Returns false when the level is already won.
bool runBossDefeat(GameObject& part, const BossParts& parts);

// ---- the arena's objects -----------------------------------------------------------------------

// The darkening of a boss's arrival: 80 percent black over the view and a margin, drawn after
// everything ordinary. 50 frames after it falls it begins to fade: every 3 frames it loses 0.05 while
// it is above 0.1, and goes once it is down to it: 14 steps, 95 frames in all.
class oDarkenBoss : public GameObject {
    KIND(oDarkenBoss, GameObject)
public:
    static constexpr double kOpacity = 0.8, kMargin = 100, kFadeStep = 0.05, kLeast = 0.1;
    static constexpr int kHold = 50, kFadeEvery = 3;
    enum Timer : int { kFadeStart = 0, kFadeNext = 1 };
    static void declare(engine::Declare<oDarkenBoss>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    double opacity = kOpacity;
};

// The boss's health bar: beside the ship's own, its red part as long as `bossHealth` is of the
// health the fight began with.
class oHealthBoss : public GameObject {
    KIND(oHealthBoss, GameObject)
public:
    static constexpr double kBesideHealth = 398;  // right of the ship's bar
    static constexpr double kFullWidth = 268, kFullHeight = 21, kFillLeft = 93, kFillTop = 42;
    static void declare(engine::Declare<oHealthBoss>& d);
    void onEndStep() override;
    void onDraw(engine::Draw&) override {}
    void onDrawAfter(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    // The width of the red part now; 0 or less draws none.
    [[nodiscard]] double filledWidth() const;

    double healthVar = 0;  // the full health the bar's length refers to
};

// The boss wall: something that touches it has its horizontal speed turned round, and the wall then
// lets that pass for 30 frames, so one touch that lasts several frames turns it once. It turns back
// the boss bodies, which is what a room would place it for.
class oBossWall : public GameObject {
    KIND(oBossWall, GameObject)
public:
    static constexpr int kBlock = 30;
    static void declare(engine::Declare<oBossWall>& d);
    void onCreate() override { visible = false; }
    void onTimer(int n) override;
    void describe(nlohmann::json& out) const override;

    bool blocked = false;

private:
    void turnsBack(BossBody& body);
};

// The burst where a boss fell: its picture plays once, large, and goes.
class oBossBlast : public GameObject {
    KIND(oBossBlast, GameObject)
public:
    static constexpr double kScale = 2.5;
    static void declare(engine::Declare<oBossBlast>& d);
    void onCreate() override;
    void onStep() override;
    void onAnimationEnd() override { destroy(); }
};

void registerArenaKinds();

}  // namespace kestrava

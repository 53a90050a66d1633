// The kinds that the reactions of every part of the game are written against: the ship and its pickup
// catcher, the ship's bullet, the two colliders that ride with the view, the enemy body, the enemy
// shot, and the powers' shield and projectiles. They are declared here, below the parts, so that a
// part names them by type without reaching into another part's folder; each is built (its reactions
// defined and its kind registered) by the part it belongs to: player/, level/, enemies/, powers/.
#pragma once

#include "core/object.h"

namespace kestrava {

class oEnemyL1;
class oShooterBullet;
class oPlayerBullet1;

// ---- the ship (player/ship.cpp) -----------------------------------------------------------------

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
    // The pattern the ship flies whenever no pickup's is in use.
    void takeUpBasePattern();

    [[nodiscard]] engine::Handle flame() const { return fire_; }
    [[nodiscard]] engine::Handle collector() const { return collector_; }
    [[nodiscard]] engine::Handle shadow() const { return shadow_; }

private:
    void hitByEnemy(oEnemyL1&) { hurt(); }
    void hitByShot(oShooterBullet&) { hurt(); }
    void hurt();
    void explode();
    // The arrow keys or the stick, held: a steady flight their way.
    void steerByKeys();
    // The tint of a ship just hit and the flash at its guns, drawn over its picture.
    void drawHitTint(engine::Draw& d) const;
    void drawMuzzleFlash(engine::Draw& d) const;

    engine::Handle fire_, collector_, shadow_;
    // The health seen at the last frame's end: any fall below it is a hit, whatever took it.
    double lastHealth_ = 0;
    long long hitUntil_ = -1, muzzleUntil_ = -1;  // frames up to which the hit tint and the muzzle flash show
};

// The pickup catcher around the ship: candies and stars fly to it and are collected on touching it.
class oStarCollector : public GameObject {
    KIND(oStarCollector, GameObject)
public:
    static constexpr double kScale = 1.5;
    static void declare(engine::Declare<oStarCollector>& d);
    void onCreate() override;
};

// ---- the ship's bullet (player/fire.cpp) --------------------------------------------------------

class oPlayerBullet1 : public GameObject {
    KIND(oPlayerBullet1, GameObject)
public:
    static constexpr double kSpeed = 25;
    static void declare(engine::Declare<oPlayerBullet1>& d);
    void onStep() override;
    // Timer 0 is set by the bullet-absorbing boss body, which hides the bullet for 60 frames first.
    void onTimer(int n) override {
        if (n == 0) destroy();
    }
};

// ---- the colliders (level/controller.cpp keeps them at the view) --------------------------------

// The two invisible bars that the level controller keeps glued to the view: `oCollider` rides just
// above it, so touching it means coming into view at the top; `oCollider2` rides 300 pixels below
// it, so touching it means having fallen behind. Both span the room's 1152-pixel width from their x
// (rooms place them at x 0) and are never drawn.
class oCollider : public GameObject {
    KIND(oCollider, GameObject)
public:
    static void declare(engine::Declare<oCollider>& d) { d.sprite(sCollider); }
    void onCreate() override { visible = false; }
};

class oCollider2 : public GameObject {
    KIND(oCollider2, GameObject)
public:
    static void declare(engine::Declare<oCollider2>& d) { d.sprite(sCollider); }
    void onCreate() override { visible = false; }
};

// ---- the enemy body (enemies/enemy.cpp) ---------------------------------------------------------

// The enemy body: base of every enemy of the levels. The ship, its bullets and the powers react to
// touching it. The common rules live here: the hit rule under the ship's fire, the power kill
// (timer 8), ramming the ship, and the reward of 50 points and one candy.
//
// Each enemy extends or replaces these reactions through the virtual hooks below; a reaction that an
// enemy does not mention is the common one.
//
// Damage to the ship: every change of `playerHealth` is followed by clamping it to 0..100.
void hurtShip(Globals& g, double amount);

class oEnemyL1 : public GameObject {
    KIND(oEnemyL1, GameObject)
public:
    // A power that touches an enemy body sets this timer to 1 frame; the enemy then dies by its own
    // power-kill reaction. Nothing else sets it.
    static constexpr int kPowerKillTimer = 8;
    static constexpr double kReward = 50;

    double shooterHealth = 3;

    static void declare(engine::Declare<oEnemyL1>& d);
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    // The hit rule, on touching a player bullet: a hit that finds health above 1 takes
    // `playerBulStrength` off; any other hit kills. The bullet is consumed either way.
    virtual void onBulletHit(oPlayerBullet1& bullet);
    // Health ran out under the ship's fire.
    virtual void onShotDown();
    // Timer 8 fell due.
    virtual void onPowerKill();
    // The enemy body touches the ship.
    virtual void onRam(oPlayer& ship);
    // Whether a player bullet that hits it now does anything: takes health off or kills. A snake's
    // part stops counting once its head is at its last breath, since only a hit on the head kills;
    // such a body still takes the bullet. The bot aims at what counts.
    [[nodiscard]] virtual bool countsHits() const { return true; }

    // A power (or a special weapon) touched the enemy: it dies by its own power-kill reaction at the
    // next frame's timers.
    void startPowerKill() { timer[kPowerKillTimer] = 1; }

protected:
    // A hit that finds health above 1: `playerBulStrength` off, and the enemy shines white for a
    // frame or two to show that the hit told.
    void takeHit();
    // The shine of a hit that left the enemy alive (spared to a player who asked for fewer flashes).
    void flashHit();
    // Drawn over the enemy's picture while the shine lasts; an enemy that draws itself calls it last.
    void drawHitFlash(engine::Draw& d) const;
    // The hit spark where the bullet was, and the bullet gone.
    void consumeBullet(oPlayerBullet1& bullet);
    // Points to this level's score.
    void addScore(double points);
    // A candy where the enemy stood (when the game has candies).
    void dropCandy();
    // The sound, the points, the candy and the blast of an enemy that falls; then it is removed.
    void dieRewarded();

private:
    long long flashUntil_ = -1;  // the frame up to which the hit's shine shows
};

// ---- the enemy shot (enemies/shots.cpp) ---------------------------------------------------------

class oShooterBullet : public GameObject {
    KIND(oShooterBullet, GameObject)
public:
    static void declare(engine::Declare<oShooterBullet>& d);
    // The shield stops every shot of this kind without harm to the ship. The shield's own kind
    // belongs to the powers, which call this when the two touch.
    void stoppedByShield();

protected:
    // The shot ends on the ship: its damage, a spark, and it is gone.
    void strike(double damage);
    // Each frame: gone outside the shot box, else the picture points along the flight.
    void fly();
};

// ---- the powers' kinds (powers/effects.cpp) ------------------------------------------------------

// The shield around the ship: every enemy body that touches it dies by the power kill, every enemy
// shot that touches it ends there, and the shield goes on until its time is up (600 frames and the
// extra frames that `power1` buys). It is no power projectile: a boss does not take it away.
class oShield : public GameObject {
    KIND(oShield, GameObject)
public:
    static constexpr int kBaseLength = 600;
    static constexpr int kHeldFrame = 11;  // the picture it keeps once it has opened

    static void declare(engine::Declare<oShield>& d);
    void onCreate() override;
    void onEndStep() override;
    void onTimer(int n) override;
    void onAnimationEnd() override;

private:
    void strike(oEnemyL1& enemy);
    void stop(oShooterBullet& shot);
};

// The one kind that the shuriken, rockets, the 301 attack, the triple warrior, grenades and the
// massive guns' shots belong to: a boss part that touches one loses `powerStrength`, takes the
// projectile away and leaves a big blast in its place. Each projectile kills the enemy bodies it
// touches by the power kill; all but the warrior are spent on their first.
class oPowerProjectile : public GameObject {
    KIND(oPowerProjectile, GameObject)
public:
    static void declare(engine::Declare<oPowerProjectile>& d);
    // An enemy body touched the projectile.
    virtual void strike(oEnemyL1& enemy);
};

}  // namespace kestrava

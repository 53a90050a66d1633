// The enemy body: base of every enemy of the levels. The ship, its bullets and the powers react to
// touching it. The common rules live here: the hit rule under the ship's fire, the power kill
// (timer 8), ramming the ship, and the reward of 50 points and one candy.
//
// Each enemy extends or replaces these reactions through the virtual hooks below; a reaction that an
// enemy does not mention is the common one.
#pragma once

#include "core/object.h"

namespace kestrava {

class oPlayer;
class oPlayerBullet1;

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

protected:
    // The hit spark where the bullet was, and the bullet gone.
    void consumeBullet(oPlayerBullet1& bullet);
    // Points to this level's score.
    void addScore(double points);
    // A candy where the enemy stood (when the game has candies).
    void dropCandy();
    // The sound, the points, the candy and the blast of an enemy that falls; then it is removed.
    void dieRewarded();
};

}  // namespace kestrava

/*
 * Turns three events, a touching bullet, a touching ship and the power-kill timer, into calls on
 * virtual hooks, so that a derived enemy can replace one reaction and keep the others. The enemy's
 * own health lives in shooterHealth, while score, ship health and bullet strength sit in the
 * shared Globals.
 */
#include <algorithm>

#include "core/links.h"
#include "core/shared_kinds.h"
#include "enemies/effects.h"

namespace kestrava {

namespace {
constexpr int kHitFlashFrames = 2;
constexpr double kHitFlashStrength = 0.8;
}  // namespace

void hurtShip(Globals& g, double amount) {
    if (shipSpared(g)) return;
    g.playerHealth = clampHealth(g.playerHealth - amount);
}

void oEnemyL1::declare(engine::Declare<oEnemyL1>& d) {
    d.touching(&oEnemyL1::onBulletHit);
    d.touching(&oEnemyL1::onRam);
}

void oEnemyL1::onTimer(int n) {
    if (n == kPowerKillTimer) onPowerKill();
}

void oEnemyL1::onDraw(engine::Draw& d) {
    drawSelf(d);
    drawHitFlash(d);
}

void oEnemyL1::takeHit() {
    shooterHealth -= g().playerBulStrength;
    flashHit();
}

// Stores a deadline, not a countdown: a hit on frame 100 stores 102, so draws on frames 100 and
// 101 are lit.
void oEnemyL1::flashHit() { flashUntil_ = world().frame() + kHitFlashFrames; }

void oEnemyL1::drawHitFlash(engine::Draw& d) const {
    if (g().reduceFlashes == 1 || flashUntil_ - world().frame() <= 0) return;
    drawLit(d, kHitFlashStrength);
}

void oEnemyL1::describe(nlohmann::json& out) const { out["shooterHealth"] = shooterHealth; }

void oEnemyL1::onBulletHit(oPlayerBullet1& bullet) {
    // Health is tested before damage: with health 3 and strength 1, two hits leave 1 and the third
    // kills. Strength 5 leaves -2, and the next hit kills.
    if (shooterHealth > 1) takeHit();
    else onShotDown();
    consumeBullet(bullet);
}

void oEnemyL1::onShotDown() { dieRewarded(); }

void oEnemyL1::onPowerKill() { dieRewarded(); }

void oEnemyL1::onRam(oPlayer&) {
    audio().play(sndMonsterBlast);
    hurtShip(g(), g().enemyPower);
    create<oExplosion>(x, y);
    destroy();
}

void oEnemyL1::consumeBullet(oPlayerBullet1& bullet) {
    create<oSparkCreator>(bullet.x, bullet.y);
    bullet.destroy();
}

void oEnemyL1::addScore(double points) {
    const auto level = static_cast<std::size_t>(std::clamp(g().currentLevel, 0.0, double{kLevelCount}));
    g().levelScore[level] += points;
}

void oEnemyL1::dropCandy() {
    world().create(kindRef<oCandy1>(), x, y);
}

void oEnemyL1::dieRewarded() {
    audio().play(sndMonsterBlast);
    addScore(kReward);
    dropCandy();
    create<oExplosion>(x, y);
    destroy();
}

}  // namespace kestrava

/*
 * Carries the enemy shots from launch to removal and lets a body swallow player bullets. A shot
 * gets its motion at creation or from its maker, is checked against the shot box and turned along
 * its heading each frame, and ends in a spark when it strikes the ship or meets a shield.
 */
#include "enemies/shots.h"

#include "core/shared_kinds.h"
#include "enemies/effects.h"

namespace kestrava {

namespace {
// Shots fly over the ground, the enemies and the ship, under the blasts and sparks.
constexpr double kShotDepth = -10;
}  // namespace

void oShooterBullet::declare(engine::Declare<oShooterBullet>& d) {
    d.sprite(sShooterBullet);
    d.depth(kShotDepth);
}

void oShooterBullet::stoppedByShield() {
    create<oSpark2>(x, y);
    destroy();
}

void oShooterBullet::strike(double damage) {
    hurtShip(g(), damage);
    create<oSpark2>(x, y);
    destroy();
}

void oShooterBullet::fly() {
    if (ShotBox::outside(view(), x, y)) {
        destroy();
        return;
    }
    imageAngle = direction();
}

void oEnemyBullet::declare(engine::Declare<oEnemyBullet>& d) {
    d.sprite(sEnemyBullet);
    d.touching(&oEnemyBullet::hitShip);
}

void oEnemyBullet::onCreate() {
    // With no ship to aim at (it has won or is gone) the shot simply falls.
    const oPlayer* ship = first<oPlayer>();
    // 270 points straight down, as y grows downward.
    const double toward = ship ? engine::pointDirection(x, y, ship->x, ship->y) : 270;
    setMotion(toward, kSpeed);
    imageAngle = direction();
}

void oMonsterShootingBullet::declare(engine::Declare<oMonsterShootingBullet>& d) {
    d.sprite(sMonsterShootingBullet);
    d.touching(&oMonsterShootingBullet::hitShip);
}

void oMonsterShootingBullet::onCreate() {
    timer[0] = kSlowEvery;
    timer[1] = kLifetime;
}

void oMonsterShootingBullet::onTimer(int n) {
    if (n == 0) {
        // From 15 the shot needs nine steps to reach 6, so it flies at its slowest from about
        // frame 90 of its 180.
        if (speed() > kLeastSpeed) setSpeed(speed() - 1);
        timer[0] = kSlowEvery;
    } else if (n == 1) {
        destroy();
    }
}

void oMonsterShootingBullet::hitShip(oPlayer&) { strike(g().enemyBulPower); }

void oBoss::declare(engine::Declare<oBoss>& d) { d.touching(&oBoss::swallow); }

void oBoss::swallow(oPlayerBullet1&) {
    // The bullet is picked by distance from the body's position, so it need not be the one whose
    // contact led here.
    auto* bullet = world().nearest<oPlayerBullet1>(x, y);
    if (!bullet) return;
    // A draw from 0 to 20 reaches 19 about once in twenty times.
    if (random().real(20) >= 19) {
        auto& blast = create<oExplosion>(bullet->x, bullet->y);
        blast.imageXscale = blast.imageYscale = random().choose({0.1, 0.2, 0.3, 0.4, 0.5});
    }
    bullet->visible = false;
    bullet->timer[0] = kHidden;
}

void registerShotKinds() {
    engine::kindOf<oShooterBullet>();
    engine::kindOf<oEnemyBullet>();
    engine::kindOf<oMonsterShootingBullet>();
    engine::kindOf<oBoss>();
}

}  // namespace kestrava

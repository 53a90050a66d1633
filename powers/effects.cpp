/*
 * Gives each released power effect its look, motion, sounds and end. releaseWave creates the
 * effects and then adds what onCreate leaves open: a rocket's speed, a grenade's throw timer, a
 * gun's row. From there each runs on its own timers and step, and most go once they pass a limit
 * set against the view or the room. Contact with an enemy goes through `strike`, which starts the
 * power kill and, unless overridden, uses the projectile up. Looping sounds are held by handle so
 * that onDestroy can stop them.
 */
#include "powers/effects.h"

#include "core/links.h"
#include "core/rules.h"

namespace kestrava {

namespace {

// The shield wraps the ship; the projectiles fly over the enemies and the ship but under the enemy
// shots, the blasts and the sparks; the guns and their flashes stand over their own bullets.
constexpr double kShieldDepth = -4, kProjectileDepth = -5, kGunDepth = -6, kFlashDepth = -7;

// How far past the view's edges each effect may go before it is gone.
constexpr double kShurikenAbove = 75, kRocketAbove = 30, kWarriorAbove = 100;
constexpr double kAttackLeftOfRoom = -150;
// Grenades are created 200 px below kMenuRoomHeight, so this leaves a waiting one 100 px of slack
// before onStep would remove it.
constexpr double kGrenadeBelow = kMenuRoomHeight + 300;  // where the grenades wait, and a little more
constexpr double kMassiveLeft = -180, kMassiveRight = kRoomWidth + 180;

// Spin of the shuriken and the grenades, degrees a frame.
constexpr double kShurikenSpin = 10, kGrenadeSpin = 5;

// Adds `by` to a drawing angle that starts over at 0 once it reaches a full turn.
double spun(double angle, double by) {
    // Expects a positive step. Any excess over 360 is dropped, but steps of 10 or 5 starting from
    // 0 land on 360 exactly, so the turn stays even.
    angle += by;
    return angle >= 360 ? 0 : angle;
}

}  // namespace

// ---- the shield ---------------------------------------------------------------------------------

void oShield::declare(engine::Declare<oShield>& d) {
    d.sprite(sShield);
    d.depth(kShieldDepth);
    d.touching(&oShield::strike);
    d.touching(&oShield::stop);
}

// The level in `power1` is added as plain frames to the base length.
void oShield::onCreate() {
    imageSpeed = 0.4;
    timer[0] = kBaseLength + static_cast<int>(g().power1);
    audio().play(sndShield);
}

// Without a ship the shield stays where it last was until its timer ends.
void oShield::onEndStep() {
    if (const oPlayer* ship = first<oPlayer>()) {
        x = ship->x;
        y = ship->y;
    }
}

void oShield::onTimer(int n) {
    if (n == 0) destroy();
}

// The opening plays once; speed 0 then keeps the held frame from running on.
void oShield::onAnimationEnd() {
    imageSpeed = 0;
    imageIndex = kHeldFrame;
}

// There is no destroy here, so one shield can kill many enemies until its time is up.
void oShield::strike(oEnemyL1& enemy) { enemy.startPowerKill(); }

void oShield::stop(oShooterBullet& shot) { shot.stoppedByShield(); }

// ---- what every power projectile shares -----------------------------------------------------------

void oPowerProjectile::declare(engine::Declare<oPowerProjectile>& d) {
    d.depth(kProjectileDepth);
    // `strike` is virtual, so this one registration also reaches the overrides in the rocket, the
    // warrior and the grenade.
    d.touching(&oPowerProjectile::strike);
}

void oPowerProjectile::strike(oEnemyL1& enemy) {
    enemy.startPowerKill();
    destroy();
}

// ---- shuriken -----------------------------------------------------------------------------------

void oShuriken::declare(engine::Declare<oShuriken>& d) { d.sprite(sShuriken); }

// The handle is kept because the whirr belongs to this one shuriken and must end with it, whether
// it hits or leaves the view.
void oShuriken::onCreate() {
    setVspeed(-kSpeed);
    imageSpeed = 0.4;
    imageXscale = imageYscale = 0.5;
    whirr_ = audio().play(sndShuriken, true);
}

void oShuriken::onStep() {
    if (y < view().y - kShurikenAbove) {
        destroy();
        return;
    }
    imageAngle = spun(imageAngle, kShurikenSpin);
}

void oShuriken::onDestroy() { audio().stop(whirr_); }

// ---- rockets ------------------------------------------------------------------------------------

void oRocket::declare(engine::Declare<oRocket>& d) { d.sprite(sRocket); }

void oRocket::onCreate() {
    imageSpeed = 0.3;
    // The launch is heard as the rockets come up into sight.
    timer[0] = 30;
}

void oRocket::onTimer(int n) {
    if (n == 0) audio().play(sndRocketLauncher);
}

void oRocket::onStep() {
    if (y < view().y - kRocketAbove) destroy();
}

// The explosion is placed on the enemy, not on the rocket, before the shared strike uses the
// rocket up.
void oRocket::strike(oEnemyL1& enemy) {
    world().create(kindRef<oExplosion3>(), enemy.x, enemy.y);
    oPowerProjectile::strike(enemy);
}

// ---- the 301 attack ---------------------------------------------------------------------------------

void o301Attack::declare(engine::Declare<o301Attack>& d) { d.sprite(s301Attack); }

// The climb of 6 px a frame loses 0.1 each frame, so it peaks after 60 frames, about 180 px up and
// 1200 px further left, and then turns into a fall.
void o301Attack::onCreate() {
    imageSpeed = 0.2;
    imageAngle = 90;
    setHspeed(-20);
    setVspeed(-6);
    gravity = 0.1;
    gravityDirection = 270;
    audio().play(snd301);
}

void o301Attack::onStep() {
    if (x < kAttackLeftOfRoom) {
        destroy();
        return;
    }
    // Turns the picture along the flight path: level flight to the left is direction 180 and gives
    // 90, the angle set at creation.
    imageAngle = direction() - 90;
}

// ---- the triple warrior -----------------------------------------------------------------------------

void oTripleWarrior::declare(engine::Declare<oTripleWarrior>& d) { d.sprite(sTripleWarrior); }

// Level 3 gives -20 + 6 = -14 px a frame. The level has to stay below 10, where the speed reaches
// 0 and the warrior would never pass the top edge.
void oTripleWarrior::onCreate() {
    setVspeed(climbAt(g().power5));
    imageSpeed = 0.4;
    march_ = audio().play(sndTripleWarrior, true);
}

void oTripleWarrior::onStep() {
    if (y < view().y - kWarriorAbove) destroy();
}

void oTripleWarrior::onDestroy() { audio().stop(march_); }

// Leaves out the base strike's destroy, so the warrior walks on after a kill.
void oTripleWarrior::strike(oEnemyL1& enemy) { enemy.startPowerKill(); }

// ---- grenades ----------------------------------------------------------------------------------

void oGrenade::declare(engine::Declare<oGrenade>& d) { d.sprite(sGrenade); }

void oGrenade::onCreate() { audio().play(sndGrenadePin); }

// Until its timer fires a grenade has neither speed nor gravity and hangs in place. Once thrown,
// it rises for 33 / 0.2 = 165 frames, drifting 825 px sideways by the peak.
void oGrenade::onTimer(int n) {
    if (n != kThrowRight && n != kThrowLeft) return;
    setVspeed(-33);
    setHspeed(n == kThrowRight ? 5 : -5);
    gravity = 0.2;
    gravityDirection = 270;
}

void oGrenade::onStep() {
    if (y > view().y + kGrenadeBelow) {
        destroy();
        return;
    }
    imageAngle = spun(imageAngle, kGrenadeSpin);
}

void oGrenade::strike(oEnemyL1& enemy) {
    world().create(kindRef<oExplosion2>(), enemy.x, enemy.y);
    audio().play(sndGrenadeBlast);
    oPowerProjectile::strike(enemy);
}

// ---- the massive guns ---------------------------------------------------------------------------

void oMassiveBul::declare(engine::Declare<oMassiveBul>& d) { d.sprite(sMassiveBul); }

// Both limits lie 5 px beyond the places where the guns are created, so a bullet is never removed
// at its own muzzle.
void oMassiveBul::onStep() {
    if (x < kMassiveLeft || x > kMassiveRight) destroy();
}

void oMuzzleFire::declare(engine::Declare<oMuzzleFire>& d) {
    d.sprite(sMuzzleFire);
    d.depth(kFlashDepth);
}

void oMuzzleFire::onCreate() {
    imageSpeed = 0.4;
    imageXscale = imageYscale = 2;
}

void oMassiveGun1::declare(engine::Declare<oMassiveGun1>& d) {
    d.sprite(sMassiveGun);
    d.depth(kGunDepth);
}

void oMassiveGun2::declare(engine::Declare<oMassiveGun2>& d) {
    d.sprite(sMassiveGun);
    d.depth(kGunDepth);
}

// Sliding 10 px a frame for 30 frames brings the left gun from -175 to about 125. The time limit
// also counts from creation, entry included: level 2 gives 180 + 120 = 300 frames.
void MassiveGun::onCreate() {
    imageXscale = facing_;  // the picture points right; the right-hand gun is its mirror
    setHspeed(facing_ * kSlide);
    timer[kFirst] = static_cast<int>(kEntry);
    timeLimit = timeLimitAt(g().power7);
    timer[kTimeUp] = static_cast<int>(timeLimit);
    auto& flash = create<oMuzzleFire>(muzzleX(), y);
    if (facing_ < 0) flash.imageAngle = 180;
    // Held as a handle, so each later use looks the flash up and skips it if it is gone.
    muzFire = flash.handle();
    if (facing_ > 0) timer[kRoar] = static_cast<int>(kEntry);
}

// The row is reapplied every step, which keeps the gun level on screen while the view scrolls; the
// flash has to be moved along with it.
void MassiveGun::onStep() {
    y = view().y + posy;
    if (engine::Instance* flash = world().get(muzFire)) {
        flash->x = muzzleX();
        flash->y = y;
    }
}

void MassiveGun::fire() {
    create<oMassiveBul>(x, y).setHspeed(facing_ * oMassiveBul::kSpeed);
}

// kFirst ends the slide and starts the volleys, and each volley sets the timer for the next while
// `canShoot` is 1.
void MassiveGun::onTimer(int n) {
    switch (n) {
        case kFirst:
            setHspeed(0);
            fire();
            if (canShoot == 1) timer[kVolley] = static_cast<int>(kEvery);
            return;
        case kVolley:
            fire();
            if (canShoot == 1) timer[kVolley] = static_cast<int>(kEvery);
            return;
        case kTimeUp:
            audio().stop(roar_);
            roar_ = engine::kNoSound;
            if (engine::Instance* flash = world().get(muzFire)) flash->destroy();
            // Stops the volleys from renewing themselves; one already timed still goes off during
            // the withdrawal.
            canShoot = 0;
            setHspeed(-facing_ * kSlide);
            // 60 frames at 10 px cover 600 px, twice the way in, so the gun is well outside the
            // room before it is destroyed.
            timer[kGone] = static_cast<int>(kWithdraw);
            return;
        case kGone: destroy(); return;
        case kRoar: roar_ = audio().play(sndMassiveGuns, true); return;
        default: return;
    }
}

void MassiveGun::onDestroy() {
    // A gun taken away early (its room ends) takes its flash and its roar with it.
    audio().stop(roar_);
    if (engine::Instance* flash = world().get(muzFire)) flash->destroy();
}

void MassiveGun::describe(nlohmann::json& out) const {
    out["posy"] = posy;
    out["canShoot"] = canShoot;
    out["timeLimit"] = timeLimit;
}

// MassiveGun is missing from the list because it declares no kind of its own; its two sides are
// registered instead.
void registerPowerEffectKinds() {
    engine::kindOf<oShield>();
    engine::kindOf<oPowerProjectile>();
    engine::kindOf<oShuriken>();
    engine::kindOf<oRocket>();
    engine::kindOf<o301Attack>();
    engine::kindOf<oTripleWarrior>();
    engine::kindOf<oGrenade>();
    engine::kindOf<oMassiveBul>();
    engine::kindOf<oMuzzleFire>();
    engine::kindOf<oMassiveGun1>();
    engine::kindOf<oMassiveGun2>();
}

}  // namespace kestrava

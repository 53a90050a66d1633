/*
 * Runs the first boss's fight as a chain of timers on objects that replace one another. The beast
 * waits until it touches the view-top collider; its timers then bring on the darkening, the health
 * bar, the shooting and the wandering. A charge destroys the beast together with its armour and
 * eyes and leaves a charge form, which at its end makes a new beast and calls `resumeFight` on it.
 * The boss's health therefore lives in the shared `bossHealth`, which outlasts each instance. The
 * eyes watch that value in their step and start the defeat.
 */
#include "bosses/boss1.h"

#include "core/links.h"

namespace kestrava {

namespace {

// The beast draws over the ground and under the ship and its bullets; its eyes and children over
// it, and its own shots behind it, so they drop out from under its belly.
constexpr double kBodyDepth = 3, kEyesDepth = 2, kChildDepth = 2, kShotDepth = 4;
constexpr double kAnimation = 0.4;
constexpr double kChildColumns[] = {192, 384, 576, 768, 960};
//                          left right armour eyes
constexpr BeastKind kBoss1Row{90, 1062, -20, 86};

// What falls with boss 1: the boss (its armour and eyes go with it), its shots and the child
// creator; its children burst. The children's shots fly on.
BossParts boss1Parts() {
    return {.removed = {engine::kindOf<oBoss1>(), engine::kindOf<oBoss1Bul>(), engine::kindOf<oBoss1ChildCreator>()},
            .exploded = {engine::kindOf<oBoss1Child>()}};
}

}  // namespace

// ---- the beasts ---------------------------------------------------------------------------------

void Beast::makeBeast(engine::KindId eyes, engine::KindId armour) {
    imageSpeed = kAnimation;
    arrived = 0;
    canShoot = 0;
    canAttack = 0;
    shootGap = kFastGap;
    // A beast made after a charge records the health left by then, but only `stops` reads this for
    // the bar, and `resumeFight` never arms `kStop`, so the bar keeps its first full length.
    healthTemp = g().bossHealth;
    eyes_ = world().create(eyes, x, y)->handle();
    collision_ = world().create(armour, x, y)->handle();
}

// `kShot`, `kWander` and `kHold` are not armed here: `kSettled` starts them, so nothing is fired
// during the first 380 frames.
void Beast::arrives(int stopFrames) {
    canAttack = 1;
    timer[kCharges] = kFirstCharge;
    timer[kSettled] = kSettleFrames;
    timer[kDarken] = kDarkenFrames;
    timer[kStop] = stopFrames;
    arrived = 1;
    bossArrives(world());
    audio().play(sndBossRoar);
}

// Must follow creation, since `makeBeast` has just cleared these flags. The timers set to 1 bring
// movement, shooting and the view hold back at once; `kSettled`, `kStop` and `kDarken` stay unset,
// so the arrival is not played again.
void Beast::resumeFight() {
    arrived = 1;
    imageSpeed = kAnimation;
    canShoot = 1;
    shootGap = kFastGap;
    canAttack = 1;
    timer[kCharges] = kChargeEvery;
    timer[kWander] = 1;
    timer[kShot] = 1;
    timer[kHold] = 1;
}

void Beast::onTimer(int n) {
    switch (n) {
        case kShot:
            if (canShoot == 1) fire();
            // Armed again even when no shot was allowed, so the rhythm goes on. A gap changed by
            // `kWander` counts from the next arming.
            timer[kShot] = static_cast<int>(shootGap);
            return;
        case kCharge:
            audio().play(sndBossCharge);
            // The charge form is made first, while the position is at hand; `destroy` then takes
            // the armour and eyes along through `onDestroy`.
            charges();
            destroy();
            return;
        case kCharges:
            if (canAttack == 1) timer[kCharge] = 1;
            timer[kCharges] = kChargeEvery;
            return;
        case kHold:
            holdView(world());
            timer[kHold] = 1;
            return;
        case kWander:
            setHspeed(random().choose({kWanderSpeed, -kWanderSpeed, 0.0}));
            // One draw in three leaves it standing, and it then shoots half as often.
            shootGap = hspeed() == 0 ? kStandingGap : kFastGap;
            timer[kWander] = kWanderEvery;
            return;
        case kSettled:
            canShoot = 1;
            timer[kShot] = 1;
            timer[kWander] = kWanderEvery;
            timer[kHold] = 1;
            // Ends the sinking begun on arrival. The beast stands still until `kWander` first runs
            // 60 frames later, yet keeps the fast gap meanwhile.
            setSpeed(0);
            return;
        case kStop: stops(); return;
        case kDarken: darkenForBoss(world()); return;
        default: return;
    }
}

// The parts are placed at the end of the step so that they follow where the beast now is; the
// handles are looked up each time because a part may be gone.
void Beast::onEndStep() {
    engine::World& w = world();
    if (auto* c = w.get(collision_)) {
        c->x = x;
        c->y = y + kind_->collisionDy;
    }
    if (auto* e = w.get(eyes_)) {
        e->x = x;
        e->y = y + kind_->eyesDy;
    }
    // Overrides whatever `kWander` chose. For boss 1, moving left from 92 gives 88, which is below
    // 90, so the speed becomes 4 and the next frame is back at 92.
    if (x < kind_->left) setHspeed(kWanderSpeed);
    if (x > kind_->right) setHspeed(-kWanderSpeed);
}

void Beast::onDestroy() {
    if (auto* c = world().get(collision_)) c->destroy();
    if (auto* e = world().get(eyes_)) e->destroy();
}

void Beast::describe(nlohmann::json& out) const {
    out["arrived"] = arrived;
    out["canShoot"] = canShoot;
    out["canAttack"] = canAttack;
    out["shootGap"] = shootGap;
    out["healthTemp"] = healthTemp;
}

// ---- boss 1 -------------------------------------------------------------------------------------

oBoss1::oBoss1() : Beast(&kBoss1Row) {}

void oBoss1::declare(engine::Declare<oBoss1>& d) {
    d.sprite(sBoss1);
    d.depth(kBodyDepth);
    d.touching(&oBoss1::comesIntoView);
}

void oBoss1::onCreate() { makeBeast(engine::kindOf<oBoss1Eyes>(), engine::kindOf<oBoss1Collision>()); }

void oBoss1::comesIntoView(oCollider&) {
    // Keeps the arrival, and with it the child creator, to one per fight: a resumed beast already
    // has `arrived` at 1. The creator is not tied to the beast, so children keep coming during
    // charges.
    if (arrived == 1) return;
    create<oBoss1ChildCreator>(0, 0);
    setVspeed(kSink);
    arrives(kStopFrames);
}

void oBoss1::stops() {
    holdView(world());
    createBossBar(world(), healthTemp);
    // Holds the view from here on; `kSettled` would not start that until 330 frames later.
    timer[kHold] = 1;
}

void oBoss1::charges() { create<oBoss1Attack>(x, y); }

void oBoss1::fire() {
    auto& shot = create<oBoss1Bul>(x, y + kMuzzleDy);
    // Directions start at 260 and spread over about 20 degrees, so shots fall to either side of
    // 270, straight down.
    shot.setMotion(260 + static_cast<double>(random().range(0, 20)), kShotSpeed);
}

// ---- the armour ---------------------------------------------------------------------------------

void oBoss1Collision::declare(engine::Declare<oBoss1Collision>& d) {
    d.sprite(sBoss1Collision);
    d.touching(&oBoss1Collision::stopsBullet);
}

void oBoss1Collision::stopsBullet(oPlayerBullet1& bullet) { armourStopsBullet(world(), bullet); }

// ---- the eyes -----------------------------------------------------------------------------------

void oBoss1Eyes::declare(engine::Declare<oBoss1Eyes>& d) {
    d.sprite(sBoss1Eyes);
    d.depth(kEyesDepth);
    d.touching(&oBoss1Eyes::struckByPower);
}

void oBoss1Eyes::onStep() {
    // Checked every step, so the defeat follows whatever took the health, including a power
    // projectile that struck the body. A charge form has no eyes, so a boss beaten while charging
    // falls only once the next beast is made.
    if (bossBeaten(g())) defeat();
}

void oBoss1Eyes::defeat() { runBossDefeat(*this, boss1Parts()); }

void oBoss1Eyes::onBulletHit(oPlayerBullet1& bullet) {
    // Once the boss is beaten a bullet is still spent on the eyes, but takes nothing more.
    if (!bossBeaten(g())) {
        g().bossHealth -= g().playerBulStrength;
        // Asked again after the loss: with health 3 and strength 2 the result is 1, which is
        // beaten, so there is no flash.
        if (!bossBeaten(g())) flashHit();
    }
    world().create(kindRef<oSparkRed>(), bullet.x, bullet.y);
    bullet.destroy();
}

void oBoss1Eyes::struckByPower(oPowerProjectile& projectile) {
    // Unlike `spendPowerOnBoss`, this takes nothing once the boss is beaten, though the projectile
    // is still spent.
    if (!bossBeaten(g())) g().bossHealth -= g().powerStrength;
    world().create(kindRef<oSparkRed>(), projectile.x, projectile.y);
    world().create(kindRef<oExplosion2>(), projectile.x, projectile.y);
    projectile.destroy();
}

void oBoss1Eyes::onPowerKill() {
    // The eyes survive a power kill and lose a fixed 40 instead. If that beats the boss, the next
    // `onStep` runs the defeat.
    if (!bossBeaten(g())) g().bossHealth -= kPowerKillDamage;
    else defeat();
    world().create(kindRef<oSparkRed>(), x, y);
}

// ---- the shots ----------------------------------------------------------------------------------

void oBoss1Bul::declare(engine::Declare<oBoss1Bul>& d) {
    d.sprite(sBoss1Bul);
    d.depth(kShotDepth);
    d.touching(&oBoss1Bul::hitShip);
}

void oBoss1Bul::onStep() {
    // Shots head only downward, so the bottom edge is the only one tested.
    if (y > view().y + kBelowView) {
        destroy();
        return;
    }
    imageAngle += kSpin;
}

void oBoss1ChildBul::declare(engine::Declare<oBoss1ChildBul>& d) {
    d.sprite(sBoss1ChildBul);
    d.touching(&oBoss1ChildBul::hitShip);
}

void oBoss1ChildBul::onStep() {
    if (y > view().y + kBelowView) destroy();
}

// ---- the children -------------------------------------------------------------------------------

void oBoss1ChildCreator::onCreate() {
    visible = false;
    timer[0] = kFirst;
}

void oBoss1ChildCreator::onTimer(int n) {
    if (n != 0) return;
    // Each column is drawn afresh, so the same one may come twice running.
    send(random().choose(std::span<const double>(kChildColumns)), view().y - kAbove);
    timer[0] = kEvery;
}

void oBoss1ChildCreator::send(double px, double py) { create<oBoss1Child>(px, py); }

void oBoss1Child::declare(engine::Declare<oBoss1Child>& d) {
    d.sprite(sBoss1Child);
    d.depth(kChildDepth);
}

void oBoss1Child::onCreate() {
    imageSpeed = kAnimation;
    setVspeed(kFall);
    canShoot = 1;
    // The window shuts at frame 30, opens at 150 and shuts at 160, before the shot timer first
    // runs at 180. It opens again at 280, after that frame's shot check, so the first shot leaves
    // at 290.
    timer[kShot] = kFirstShot;
    timer[kWindow] = kFirstWindow;
    shooterHealth = kHealth;
}

void oBoss1Child::onStep() {
    if (y > view().y + kBelowView) destroy();
}

void oBoss1Child::shoot() { create<oBoss1ChildBul>(x, y); }

void BossChild::onTimer(int n) {
    switch (n) {
        case kShot:
            if (canShoot == 1) shoot();
            timer[kShot] = kShotEvery;
            return;
        case kWindow:
            canShoot = canShoot == 1 ? 0 : 1;
            // Reads the flag just flipped: 10 frames if now open, otherwise the time the derived
            // child gives.
            timer[kWindow] = canShoot == 1 ? kOpen : closedFor();
            return;
        default: oEnemyL1::onTimer(n); return;
    }
}

void BossChild::describe(nlohmann::json& out) const {
    oEnemyL1::describe(out);
    out["canShoot"] = canShoot;
}

void BossChild::onBulletHit(oPlayerBullet1& bullet) {
    // The bullet that finds health at 1 or below bursts the child; the bullet is spent either way.
    if (shooterHealth > 1) takeHit();
    else burst();
    armourStopsBullet(world(), bullet);
}

void BossChild::onRam(oPlayer&) {
    hurtShip(g(), kRamDamage);
    // Bursting removes the child, so one ram costs the ship once.
    burst();
}

void BossChild::burst() {
    world().create(kindRef<oExplosion>(), x, y);
    destroy();
}

// ---- the charge ---------------------------------------------------------------------------------

void oBoss1Attack::declare(engine::Declare<oBoss1Attack>& d) {
    d.sprite(sBoss1);
    d.depth(kBodyDepth);
    d.touching(&oBoss1Attack::stopsBullet);
}

void oBoss1Attack::onCreate() {
    imageSpeed = kAnimation;
    setVspeed(kSpeed);
    timer[kBottom] = kChargeFrames;
}

// Each stage arms the next: 125 frames down, 72 at rest, 125 up, 322 in all. Equal speed and time
// both ways bring it back to its starting height.
void oBoss1Attack::onTimer(int n) {
    switch (n) {
        case kBottom:
            setSpeed(0);
            sprite = spriteOf(sBoss1Attack);
            timer[kClimb] = kRest;
            return;
        case kClimb:
            setVspeed(-kSpeed);
            sprite = spriteOf(sBoss1);
            timer[kBack] = kChargeFrames;
            return;
        case kBack:
            // `resumeFight` is called straight after creation so that the new beast counts as
            // arrived before it can touch a collider.
            create<oBoss1>(x, y).resumeFight();
            destroy();
            return;
        default: return;
    }
}

void oBoss1Attack::stopsBullet(oPlayerBullet1& bullet) { armourStopsBullet(world(), bullet); }

void registerBoss1Kinds() {
    engine::kindOf<oBoss1>();
    // `Beast` and `BossChild` have pure virtual methods and cannot be instantiated, so their kinds
    // carry no maker.
    engine::Kinds::registry().info(engine::kindOf<Beast>()).make = nullptr;
    engine::kindOf<oBoss1Collision>();
    engine::kindOf<oBoss1Eyes>();
    engine::kindOf<oBoss1Bul>();
    engine::kindOf<oBoss1ChildCreator>();
    engine::kindOf<oBoss1Child>();
    engine::Kinds::registry().info(engine::kindOf<BossChild>()).make = nullptr;
    engine::kindOf<oBoss1ChildBul>();
    engine::kindOf<oBoss1Attack>();
}

}  // namespace kestrava

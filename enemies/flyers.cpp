/*
 * Gives flying enemies their travel, attacks and deaths. Flyer adds path travel to oEnemyL1:
 * creation arms a timer, the spawner's values arrive through setProperty into spawn, and the timer
 * then starts the path with them. WingedEye serves several registered names from one table, with
 * eye and wings as separate instances that it moves and removes; oMon2 drops bombs on a timer, and
 * oMon3 bursts and leaves an oMon3Falling. Subclasses that take over onCreate or onTimer pass on
 * to Flyer, or the path and the power kill would not run.
 */
#include "enemies/flyers.h"

#include <memory>

#include "core/assets.h"
#include "core/shared_kinds.h"
#include "enemies/effects.h"

namespace kestrava {

namespace {

// Flyers fly over the ground, its monsters and turrets, and under the ship's fire: the wings behind
// the body, the eye on it, the bomb and the rider over both.
constexpr double kWingsDepth = 4, kFlyerDepth = 3, kEyeDepth = 2, kBombDepth = 2.5, kRiderDepth = 2;

using G = Globals;

// The winged eyes, in the order of the game's flyer table.
// name             picture    health         shoots every    flies  repeats rarely toll
constexpr WingedEyeKind kWingedEyes[] = {
    {"oMon11",       sMon11,  &G::flyerMo1H, &G::flyerMo1S,  true,  false,  false, false},
    {"oMon112",      sMon112, &G::flyerMo2H, &G::flyerMo2S,  true,  true,   true,  true},
    {"oMon11Static", sMon11,  nullptr,       nullptr,        false, false,  false, true},
};

}  // namespace

// ---- spawn values -------------------------------------------------------------------------------------

bool SpawnValues::take(std::string_view name, const engine::PropertyValue& value) {
    // Only ang is held here; other names go to travel. A value that is not a double is refused and
    // leaves ang as it was.
    if (name == "ang") {
        const double* number = std::get_if<double>(&value);
        if (!number) return false;
        ang = *number;
        return true;
    }
    return travel.take(name, value);
}

void SpawnValues::describe(nlohmann::json& out) const {
    out["pName"] = travel.pName;
    out["pSpeed"] = travel.pSpeed;
    out["ang"] = ang;
}

// ---- what flyers share ----------------------------------------------------------------------------------

void Flyer::declare(engine::Declare<Flyer>& d) {
    d.depth(kFlyerDepth);
    d.touching(&Flyer::fallsBehind);
}

void Flyer::onCreate() {
    oEnemyL1::onCreate();
    // The spawner's values come after this and before the first frame, so the path waits a frame.
    if (flies()) timer[kPathStartTimer] = 1;
}

void Flyer::onTimer(int n) {
    if (n == kPathStartTimer && flies())
        spawn.travel.start(*this, repeatsPath() ? engine::PathEnd::Continue : engine::PathEnd::Stop);
    else oEnemyL1::onTimer(n);
}

void Flyer::onPathEnd() {
    // A path that does not repeat ends in plain removal: no score, candy or blast.
    if (!repeatsPath()) destroy();
}

bool Flyer::setProperty(std::string_view name, const engine::PropertyValue& value) {
    return flies() && spawn.take(name, value);
}

void Flyer::describe(nlohmann::json& out) const {
    oEnemyL1::describe(out);
    if (flies()) spawn.describe(out);
}

// ---- the winged eyes ----------------------------------------------------------------------------------------

void oMon11Eye::declare(engine::Declare<oMon11Eye>& d) {
    d.sprite(sMon11Eye);
    d.depth(kEyeDepth);
}

void oMon11Wings::declare(engine::Declare<oMon11Wings>& d) {
    d.sprite(sMon11Wings);
    d.depth(kWingsDepth);
}

bool WingedEye::inViewRule(const engine::View& v, double px, double py) {
    return (px > v.x && px < v.x + v.w) || (py > v.y && py < v.y + v.h);
}

void WingedEye::onCreate() {
    Flyer::onCreate();
    if (!kind_) return;
    // The table stores which Globals field to read, not its value, so the health is the one in
    // force at creation. A null entry, as for oMon11Static, keeps the health the instance already
    // has.
    if (kind_->health) shooterHealth = g().*kind_->health;
    if (kind_->shootFrequency) shootFrequency = g().*kind_->shootFrequency;
    eye_ = create<oMon11Eye>(x, y - kEyeBelow).handle();
    wings_ = create<oMon11Wings>(x, y - kWingsAbove).handle();
    canShoot = 0;
    if (!kind_->shootFrequency) return;
    // Most of the tougher eyes never open fire.
    if (!kind_->shootsRarely || random().real(4) >= 3) timer[kShotTimer] = 1;
}

void WingedEye::onStep() {
    // canShoot is set but not cleared here, so an eye that has once passed the rule goes on firing
    // after it leaves the view.
    if (kind_ && kind_->flies && inViewRule(view(), x, y)) canShoot = 1;
}

void WingedEye::onEndStep() {
    if (auto* e = world().get(eye_)) {
        e->x = x;
        e->y = y - kEyeBelow;
    }
    if (auto* w = world().get(wings_)) {
        w->x = x;
        w->y = y - kWingsAbove;
    }
}

void WingedEye::onTimer(int n) {
    if (n != kShotTimer) {
        Flyer::onTimer(n);
        return;
    }
    if (canShoot == 1) create<oEnemyBullet>(x, y);
    // Rearms even when no shot was made, so an eye still waiting to pass the view rule tries again
    // later: with shootFrequency 100, a miss on frame 1 is followed by a try on frame 101.
    timer[kShotTimer] = static_cast<int>(shootFrequency);
}

void WingedEye::onDestroy() {
    // Its eye and wings exist exactly as long as it does, however it goes.
    for (engine::Handle h : {eye_, wings_})
        if (engine::Instance* part = world().get(h)) part->destroy();
}

void WingedEye::blast() {
    audio().play(sndMonsterBlast);
    addScore(kReward);
    create<oExplosion>(x, y);
    destroy();
}

void WingedEye::onBulletHit(oPlayerBullet1& bullet) {
    // The toll is taken before the hit rule runs, so the killing hit pays it too: with health 5
    // and strength 1, four hits wound and the fifth kills, five tolls in all.
    if (kind_ && kind_->tollPerHit) {
        // The common hit rule, less a toll on every hit: the kill nets 16 and a candy.
        addScore(-kToll);
        oEnemyL1::onBulletHit(bullet);
        return;
    }
    if (shooterHealth > 1) takeHit();
    else blast();
    consumeBullet(bullet);
}

void WingedEye::onPowerKill() { blast(); }

void WingedEye::onRam(oPlayer& ship) {
    if (kind_ && kind_->tollPerHit) {
        oEnemyL1::onRam(ship);
        addScore(-kToll);
        return;
    }
    // This ram goes through blast(), so it earns kReward, whereas the toll kinds above gain
    // nothing and lose kToll.
    hurtShip(g(), g().enemyPower);
    blast();
}

void WingedEye::describe(nlohmann::json& out) const {
    Flyer::describe(out);
    out["canShoot"] = canShoot;
    out["shootFrequency"] = shootFrequency;
}

const WingedEyeKind* wingedEyeKind(std::string_view name) {
    for (const WingedEyeKind& k : kWingedEyes)
        if (k.name == name) return &k;
    return nullptr;
}

// ---- the bomber --------------------------------------------------------------------------------------------

void oMon2::declare(engine::Declare<oMon2>& d) { d.sprite(sMon2); }

void oMon2::onCreate() {
    Flyer::onCreate();
    imageSpeed = 0.3;
    shooterHealth = g().flyerMo2H;
    // It bombs from its thirtieth frame on, in view or not.
    timer[kBombTimer] = kFirstBomb;
}

// ang is the heading at which the picture needs no turn: flying at 200 with ang 180 turns it by
// 20.
void oMon2::onStep() { imageAngle = direction() - spawn.ang; }

void oMon2::onTimer(int n) {
    if (n != kBombTimer) {
        Flyer::onTimer(n);
        return;
    }
    create<oMon2Bul>(x, y);
    timer[kBombTimer] = kBombEvery;
}

void oMon2::onShotDown() {
    audio().play(sndMonsterBlast);
    addScore(kReward);
    dropCandy();
    create<oExplosion>(x, y);
    destroy();
}

// Unlike onShotDown, leaves no candy.
void oMon2::onPowerKill() {
    audio().play(sndMonsterBlast);
    addScore(kReward);
    create<oExplosion>(x, y);
    destroy();
}

void oMon2Bul::declare(engine::Declare<oMon2Bul>& d) {
    d.sprite(sMon2Bul);
    d.depth(kBombDepth);
    d.touching(&oMon2Bul::hitShip);
}

void oMon2Bul::onCreate() {
    setVspeed(kDrop);
    gravity = kGravity;
    gravityDirection = 270;
    imageAngle = 270;
}

void oMon2Bul::onStep() {
    if (y > view().y + kBelowView) destroy();
}

// ---- the bubble ---------------------------------------------------------------------------------------------

void oMon3::declare(engine::Declare<oMon3>& d) { d.sprite(sMon3); }

void oMon3::onCreate() {
    Flyer::onCreate();
    shooterHealth = g().flyerMo3H;
}

void oMon3::onStep() {
    imageAngle += kSpin;
    if (imageAngle == 360) imageAngle = 0;
}

// Shared by onShotDown, which adds the reward first, and onRam, which hurts the ship instead and
// pays nothing.
void oMon3::burst() {
    audio().play(sndBubbleMonBlast);
    create<oMon3Falling>(x, y);
    create<oExplosion4Bubble>(x, y);
    destroy();
}

void oMon3::onShotDown() {
    addScore(kReward);
    burst();
}

void oMon3::onRam(oPlayer&) {
    hurtShip(g(), g().enemyPower);
    burst();
}

void oMon3Falling::declare(engine::Declare<oMon3Falling>& d) {
    d.sprite(sMon3Falling);
    d.depth(kRiderDepth);
}

void oMon3Falling::onCreate() {
    // Y grows downward, so the negative speed is a hop up, which gravity at 270 slows and turns
    // into a fall.
    setVspeed(-kHop);
    gravity = kGravity;
    gravityDirection = 270;
    timer[0] = kLife;
}

// ---- registration ----------------------------------------------------------------------------------------------

void registerFlyerKinds() {
    auto& kinds = engine::Kinds::registry();
    // The first table name marks the work as done, so a second call adds no duplicate members.
    if (kinds.find(kWingedEyes[0].name) != engine::kNoKind) return;
    engine::kindOf<oMon11Eye>();
    engine::kindOf<oMon11Wings>();
    const engine::KindId base = engine::kindOf<WingedEye>();
    // The bare bases are left without a factory; a winged eye is built through the members added
    // below, which pass its table entry.
    kinds.info(base).make = nullptr;
    kinds.info(engine::kindOf<Flyer>()).make = nullptr;
    for (const WingedEyeKind& k : kWingedEyes) {
        // The lambda keeps a reference to the table entry, which stays valid because kWingedEyes
        // has static storage; a copy local to the loop would dangle.
        const engine::KindId id = kinds.addMember(k.name, base, [&k] { return std::make_unique<WingedEye>(&k); }, false);
        kinds.info(id).sprite = k.picture;
        kinds.info(id).spriteSet = true;
    }
    engine::kindOf<oMon2>();
    engine::kindOf<oMon2Bul>();
    engine::kindOf<oMon3>();
    engine::kindOf<oMon3Falling>();
    kinds.markDirty();
}

}  // namespace kestrava

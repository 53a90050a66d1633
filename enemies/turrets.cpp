/*
 * Runs the ground turrets from tables: a row in kTurrets gives a turret its numbers, the row at
 * the same index in kVolleys its muzzles, and registerTurretKinds joins both to the kinds of its
 * shot and wreck. Once created, a turret copies its health and cadence from the globals, then
 * lives by timers that fire bursts while its step turns it. Its end goes through leaveWreck and
 * then blowUp, which gives the reward, makes the explosion and destroys it. The walker, the
 * dropper and the homing missile have behaviour of their own and are written out as classes.
 */
#include "enemies/turrets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "core/shared_kinds.h"
#include "enemies/effects.h"

namespace kestrava {

namespace {

// Turrets stand on the ground, over the ground monsters and under everything that flies; their wrecks
// lie just beneath the live ones.
constexpr double kTurretDepth = 18, kWreckDepth = 19;
// The missile's sparks are drawn above the instances.
constexpr double kTrailDepth = -25;

// Short names for the rows' last column.
constexpr double kLongSide = kBelowView, kShortSide = kBelowShortView;

using G = Globals;
constexpr auto kAt = Wake::ViewTop;
constexpr auto kMade = Wake::Creation;
constexpr auto kKept = KeepsAngle::Always;
constexpr auto kLost = KeepsAngle::Never;
constexpr auto kShotKept = KeepsAngle::OnBulletDeath;
constexpr auto kPts = Reward::Points;

// The thirteen turrets, in the order of the game's member table.
// name          health        cadence        fixed volleys        wakes turn        moves gap wreck          wreck angle reward        consumed base              light             gone below
constexpr TurretKind kTurrets[] = {
    {"oShooter01", &G::shooter1H, &G::shooter1S, 0,  &G::shooter1V, kAt,   Turn::Spins, false, 5, "oShooter01D", kLost,     kPts,         true,  {},                {},               kLongSide},
    {"oShooter02", &G::shooter2H, &G::shooter2S, 0,  &G::shooter2V, kMade, Turn::Spins, true,  5, "oShooter02D", kLost,     kPts,         false, {},                {},               kLongSide},
    {"oShooter21", &G::shooter1H, &G::shooter1S, 0,  &G::shooter1V, kAt,   Turn::Aims,  false, 8, "oShooter21D", kKept,     kPts,         true,  sShooter21Base,    {},               kLongSide},
    {"oShooter22", &G::shooter2H, &G::shooter2S, 0,  &G::shooter2V, kAt,   Turn::Aims,  true,  5, "oShooter22D", kKept,     kPts,         true,  {},                {},               kLongSide},
    {"oShooter31", &G::shooter1H, &G::shooter1S, 0,  &G::shooter1V, kAt,   Turn::Aims,  false, 8, "oShooter31D", kKept,     kPts,         true,  sShooter31Base,    {},               kLongSide},
    {"oShooter32", &G::shooter2H, &G::shooter2S, 0,  nullptr,       kAt,   Turn::Aims,  true,  5, "oShooter32D", kKept,     kPts,         true,  {},                sShooter32Base,   kLongSide},
    {"oShooter41", &G::shooter1H, &G::shooter1S, 0,  &G::shooter1V, kAt,   Turn::Spins, false, 5, "oShooter41D", kKept,     kPts,         true,  {},                {},               kLongSide},
    {"oShooter42", &G::shooter2H, nullptr,       60, nullptr,       kAt,   Turn::Aims,  true,  5, "oShooter42D", kKept,     kPts,         true,  sShooter42Base,    {},               kLongSide},
    {"oShooter51", &G::shooter1H, &G::shooter1S, 0,  &G::shooter1V, kAt,   Turn::None,  false, 5, "oShooter51D", kShotKept, kPts,         true,  {},                {},               kShortSide},
    {"oShooter52", &G::shooter2H, &G::shooter2S, 0,  &G::shooter2V, kMade, Turn::Spins, true,  5, "oShooter52D", kLost,     Reward::Candy, false, sShooter52Base,   {},               kLongSide},
    {"oShooter61", &G::shooter1H, &G::shooter1S, 0,  &G::shooter1V, kAt,   Turn::Aims,  false, 5, "oShooter61D", kKept,     kPts,         true,  {},                {},               kLongSide},
    {"oShooter62", &G::shooter2H, &G::shooter2S, 0,  &G::shooter2V, kAt,   Turn::None,  true,  5, "oShooter62D", kShotKept, kPts,         true,  {},                {},               kLongSide},
    {"oShooter71", &G::shooter1H, &G::shooter1S, 0,  &G::shooter1V, kAt,   Turn::Aims,  false, 5, "oShooter71D", kKept,     kPts,         true,  sShooter71Base,    {},               kLongSide},
};

// A muzzle turned with the turret, firing along its own offset or along a flight of its own.
constexpr Muzzle at(double distance, double offset) { return {true, distance, offset, 0, 0, offset}; }
// Separates where the muzzle sits from where it shoots, both relative to the turret's angle.
// at(133, 240, 270) and at(133, 300, 270) stand on either side of the front, yet their shots fly
// parallel; with the two-argument form they would spread apart.
constexpr Muzzle at(double distance, double offset, double flight) { return {true, distance, offset, 0, 0, flight}; }
// A muzzle fixed to the turret's place, firing in a fixed direction.
constexpr Muzzle fixed(double dx, double dy, double flight) { return {false, 0, 0, dx, dy, flight}; }

// The volleys, in the same order: shot, number of muzzles, the muzzles.
constexpr Volley kVolleys[] = {
    {"oShooter01Bul", 4, {at(114, 0), at(114, 90), at(114, 180), at(114, 270)}},
    {"oShooter02Bul", 4, {at(183, 0), at(183, 90), at(183, 180), at(183, 270)}},
    {"oShooter21Bul", 3, {at(140, 225), at(197, 270), at(140, 315)}},
    {"oShooter22Bul", 2, {at(137, 225), at(137, 315)}},
    {"oShooter31Bul", 2, {at(133, 240, 270), at(133, 300, 270)}},  // parallel, both at the ship
    {"oShooter32Bul", 1, {at(25, 230)}},                            // the missile steers itself
    {"oShooter41Bul", 3, {at(140, 0), at(140, 180), at(130, 270)}},
    {"oShooter42Bul", 1, {at(230, 270)}},
    {"oShooter51Bul", 4, {fixed(-80, 32, 270), fixed(77, 32, 270), fixed(-40, 73, 270), fixed(37, 73, 270)}},
    {"oShooter52Bul", 4, {at(106, 0), at(95, 90), at(106, 180), at(106, 270)}},
    {"oShooter61Bul", 2, {at(142, 216), at(142, 324)}},
    {"oShooter62Bul", 6, {fixed(0, 0, 60), fixed(0, 0, 120), fixed(0, 0, 180), fixed(0, 0, 240), fixed(0, 0, 300), fixed(0, 0, 0)}},
    {"oShooter71Bul", 1, {at(134, 270)}},
};
// The two tables are matched by index alone, here and in turretVolley and registerTurretKinds.
// This checks their lengths, not their order, so a new turret's volley must go in at the same
// position as its row.
static_assert(std::size(kTurrets) == std::size(kVolleys), "one volley row per turret");

// The wrecks, each removed once it is far below the view; the spinning ship-borne one sooner.
struct WreckKind {
    // Has to match the `wreck` column of a turret row, which is how the turret finds it at
    // registration.
    const char* name;
    // Counted from the view's top, not from its lower edge.
    double belowView;
};
constexpr WreckKind kWrecks[] = {
    {"oShooter01D", kLongSide}, {"oShooter02D", kShortSide}, {"oShooter21D", kLongSide}, {"oShooter22D", kLongSide},
    {"oShooter31D", kLongSide}, {"oShooter32D", kLongSide},  {"oShooter41D", kLongSide}, {"oShooter42D", kLongSide},
    {"oShooter51D", kLongSide}, {"oShooter52D", kLongSide},  {"oShooter61D", kLongSide}, {"oShooter62D", kLongSide},
    {"oShooter71D", kLongSide},
};

// The turrets' plain shots. The shots without a behaviour of their own fly like the first family's.
constexpr auto kAlong = ShotFace::AlongFlight;
// name             speed face              margin fixed  direction
constexpr TurretShotKind kShots[] = {
    {"oShooter01Bul", 8,  kAlong,            300, false, 0},
    {"oShooter02Bul", 8,  ShotFace::Spins,   300, false, 0},
    {"oShooter21Bul", 8,  kAlong,            300, false, 0},
    {"oShooter22Bul", 8,  kAlong,            300, false, 0},
    {"oShooter31Bul", 8,  kAlong,            300, false, 0},
    {"oShooter41Bul", 8,  kAlong,            300, false, 0},
    {"oShooter42Bul", 12, kAlong,            124, false, 0},
    {"oShooter51Bul", 8,  kAlong,            300, true,  270},
    {"oShooter52Bul", 8,  kAlong,            300, false, 0},
    {"oShooter61Bul", 8,  kAlong,            300, false, 0},
    {"oShooter62Bul", 8,  ShotFace::Unchanged, 300, false, 0},
    {"oShooter71Bul", 8,  kAlong,            300, false, 0},
};

// Evaluated while compiling, so a misspelt name or a missing picture stops the build instead of
// showing up in a level.
constexpr bool everyMemberHasItsPicture() {
    for (const auto& t : kTurrets)
        if (!pictureOf(t.name)) return false;
    for (const auto& w : kWrecks)
        if (!pictureOf(w.name)) return false;
    for (const auto& s : kShots)
        if (!pictureOf(s.name)) return false;
    return true;
}
static_assert(everyMemberHasItsPicture(), "a turret, wreck or shot oX whose picture sX the art manifests lack");

// Taking string_views makes this compare the text; == on two const char pointers would compare
// addresses.
constexpr bool same(std::string_view a, std::string_view b) { return a == b; }
// Every volley fires a shot of the family (or the missile), and every turret leaves a wreck of it.
constexpr bool rowsInFamily() {
    for (std::size_t i = 0; i < std::size(kTurrets); ++i) {
        // The missile has no row in kShots because it has a class of its own, so its name is
        // accepted before the search begins.
        bool shot = same(kVolleys[i].shot, "oShooter32Bul"), wreck = false;
        for (const TurretShotKind& s : kShots) shot = shot || same(s.name, kVolleys[i].shot);
        for (const WreckKind& w : kWrecks) wreck = wreck || same(w.name, kTurrets[i].wreck);
        if (!shot || !wreck) return false;
    }
    return true;
}
static_assert(rowsInFamily(), "every volley's shot and every wreck is a member of the family");

// fmod keeps the sign of its argument, hence the correction: 725 becomes 5, while -90 stays -90
// and is lifted to 270.
double wrapAngle(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

}  // namespace

// ---- placed values --------------------------------------------------------------------------------------

bool TravelValues::take(std::string_view name, const engine::PropertyValue& value) {
    // get_if gives null when the value holds another type. Such a value, like an unknown name, is
    // refused and changes neither field.
    const double* number = std::get_if<double>(&value);
    if (!number) return false;
    if (name == "pName") pName = *number;
    else if (name == "pSpeed") pSpeed = *number;
    else return false;
    return true;
}

void TravelValues::start(engine::Instance& self, engine::PathEnd end) const {
    const engine::PathLibrary& paths = self.world().paths();
    // A negative `pName` selects the default path; any other is cut to a whole number and looked
    // up by it. If the result is not a valid path, nothing is started and the object keeps the
    // motion it had.
    const engine::PathId path = pName < 0 ? paths.find(kDefaultPath) : paths.find(static_cast<int>(pName));
    if (paths.valid(path)) self.startPath(path, pSpeed, end);
}

// ---- what turrets share ---------------------------------------------------------------------------------

bool TurretBody::setProperty(std::string_view name, const engine::PropertyValue& value) {
    // A turret that does not travel refuses path values without storing them, and describe leaves
    // them out for it as well.
    return travels() && travel.take(name, value);
}

void TurretBody::describe(nlohmann::json& out) const {
    oEnemyL1::describe(out);
    if (travels()) {
        out["pName"] = travel.pName;
        out["pSpeed"] = travel.pSpeed;
    }
}

// `below` is the whole distance from the view's top; unlike Trap::fallenBelow, no screen height is
// added here.
bool TurretBody::fallenBelow(double below) {
    if (y <= view().y + below) return false;
    destroy();
    return true;
}

void TurretBody::onRam(oPlayer&) {
    // A ram costs the ship `enemyPower` and earns nothing. Turret overrides this to leave a wreck
    // and to let the candy carrier pay out.
    hurtShip(g(), g().enemyPower);
    blowUp(false);
}

// `reward` counts only when `rewarded` is true, and it gives either points or candy, not both. The
// explosion comes either way. Anything that still needs the turret's place or angle, such as its
// wreck, has to be made before this call.
void TurretBody::blowUp(bool rewarded, Reward reward) {
    if (rewarded) {
        if (reward == Reward::Points) addScore(kReward);
        else dropCandy();
    }
    create<oExplosion2>(x, y);
    destroy();
}

// ---- the turret family ------------------------------------------------------------------------------------

void Turret::declare(engine::Declare<Turret>& d) { d.touching(&Turret::comesIntoView); }

void Turret::onCreate() {
    TurretBody::onCreate();
    // An object built without a row keeps its defaults and starts no timers; the step and timer
    // handlers make the same test.
    if (!kind_) return;
    // Turrets that wake at creation may fire from their first burst timer; the others wait until
    // comesIntoView sets this.
    canShoot = kind_->wakes == Wake::Creation ? 1 : 0;
    // The row holds a pointer to a member of Globals, so the value is read at this moment. Health
    // and cadence stay as copied even if the global changes later.
    shooterHealth = g().*kind_->health;
    // A row without a cadence global uses its own number: oShooter42 fires every 60 frames.
    shootFrequency = kind_->cadence ? g().*kind_->cadence : kind_->fixedCadence;
    bulletVolume = volleysPerBurst();
    timer[kBurst] = 1;
    if (kind_->moves) timer[kPathStart] = 1;
    if (kind_->base) baseSprite_ = spriteOf(kind_->base);
    if (kind_->light) lightSprite_ = spriteOf(kind_->light);
}

// Read afresh for every burst, so a changed global takes effect at the next refill. Rows with no
// such global, oShooter32 and oShooter42, fire a single volley.
double Turret::volleysPerBurst() const { return kind_->volleys ? g().*kind_->volleys : 1; }

void Turret::comesIntoView(oCollider&) { canShoot = 1; }

double Turret::turnToward(double angle, double target, double most) {
    // Gives the signed shorter way round, from -180 up to 180. From 350 to 10 the difference is
    // -340; adding 540 gives 200, and taking off 180 leaves 20, so the turret turns forward
    // through 0. From 10 to 350 it comes out as -20. Adding 540 keeps the second fmod's argument
    // positive, and an exact half turn goes backward.
    const double d = std::fmod(std::fmod(target - angle, 360.0) + 540.0, 360.0) - 180.0;
    const double turn = std::min(std::abs(d), most);
    return wrapAngle(angle + (d < 0 ? -turn : turn));
}

void Turret::onStep() {
    if (!kind_) return;
    // The front of an aiming turret lies at 270 degrees in its own frame, which is why 90 is added
    // to the ship's direction. A ship at 200 gives an angle of 290, and a muzzle at 270 then fires
    // at 560, which wraps to 200. `turrentRot` limits the turn per frame, so shots follow where
    // the turret points, not where the ship is.
    switch (kind_->turn) {
        case Turn::Aims:
            // With no ship to aim at, the turret holds its angle.
            if (const oPlayer* ship = first<oPlayer>())
                imageAngle = turnToward(imageAngle, 90 + engine::pointDirection(x, y, ship->x, ship->y), g().turrentRot);
            break;
        case Turn::Spins:
            imageAngle += kSpin;
            if (imageAngle >= 360) imageAngle -= 360;
            break;
        case Turn::None: break;
    }
    if (kind_->light) {
        // Flips whenever the count reaches a multiple of kLightEvery, so a full cycle of on and
        // off lasts twice that many frames.
        if (lightFrames_ % kLightEvery == 0) lightOn_ = !lightOn_;
        ++lightFrames_;
    }
    // Kept last because it may destroy the turret; nothing after it needs the result.
    fallenBelow(kind_->belowView);
}

// kBurst opens a burst and kBurstRest fires what remains. With three volleys, a gap of 5 and a
// cadence of 60, shots leave at frames 0, 5 and 10; at 15 nothing is left, so the count is
// refilled, and the next burst opens at 60.
void Turret::onTimer(int n) {
    if (!kind_) return;
    switch (n) {
        case kBurst:
            // A burst still running when the next one falls due is overtaken: this volley fires all the
            // same, and the rest of the burst starts again from it.
            if (canShoot == 1) {
                fireVolley();
                bulletVolume -= 1;
                timer[kBurstRest] = kind_->burstGap;
            }
            // Set again even while the turret may not shoot. A turret that wakes therefore fires
            // at its next tick, up to one cadence later, not at the moment it comes into view.
            timer[kBurst] = static_cast<int>(shootFrequency);
            break;
        case kBurstRest:
            if (bulletVolume > 0) {
                fireVolley();
                bulletVolume -= 1;
                timer[kBurstRest] = kind_->burstGap;
            } else {
                // The refill takes one more gap after the last volley, and that timer is then left
                // unset until another burst starts it.
                bulletVolume = volleysPerBurst();
            }
            break;
        case kPathStart: travel.start(*this); break;
        // Timers this class does not know are passed on, so the base's own keep working.
        default: TurretBody::onTimer(n);
    }
}

void Turret::fireVolley() {
    for (int i = 0; i < volley_->count; ++i) {
        const Muzzle& m = volley_->muzzles[static_cast<std::size_t>(i)];
        // A turned muzzle swings round with the turret: at(114, 90) on a turret at 300 sits 114
        // pixels out at 390, which is 30 degrees. A fixed one is a plain offset that ignores the
        // angle.
        const double px = m.turned ? x + engine::lengthdirX(m.distance, imageAngle + m.offset) : x + m.dx;
        const double py = m.turned ? y + engine::lengthdirY(m.distance, imageAngle + m.offset) : y + m.dy;
        const double flight = wrapAngle(m.turned ? imageAngle + m.flight : m.flight);
        engine::Instance* shot = world().create(shotKind_, px, py);
        // A shot that could not be made is skipped, and the other muzzles still fire.
        if (!shot) continue;
        // Plain shots go through aim, which sets speed and picture together and lets
        // fixed-direction shots ignore the muzzle. The missile is no TurretShot; the direction
        // given to it lasts only until its own step sets its motion from `heading`.
        if (shot->is<TurretShot>()) static_cast<TurretShot*>(shot)->aim(flight);
        else shot->setDirection(flight);
    }
}

// Reads the turret's place and angle, so the callers run it before blowUp. Without `keepAngle` the
// wreck lies at 0, however the turret stood.
void Turret::leaveWreck(bool keepAngle) {
    if (engine::Instance* wreck = world().create(wreckKind_, x, y)) wreck->imageAngle = keepAngle ? imageAngle : 0;
}

void Turret::onBulletHit(oPlayerBullet1& bullet) {
    // The last point of health is not taken off: a hit at 1 or below goes straight to onShotDown.
    if (shooterHealth > 1) takeHit();
    else onShotDown();
    // A turret that does not take the bullet lets it fly on, to strike again while they overlap.
    if (!kind_ || kind_->consumesBullet) consumeBullet(bullet);
}

void Turret::onShotDown() {
    leaveWreck(kind_->keepsAngle != KeepsAngle::Never);
    blowUp(true, kind_->reward);
}

void Turret::onPowerKill() {
    // Stricter than after a bullet: only Always keeps the angle here, so the wrecks of oShooter51
    // and oShooter62, which keep it when shot down, are set to 0.
    leaveWreck(kind_->keepsAngle == KeepsAngle::Always);
    blowUp(true, kind_->reward);
}

void Turret::onRam(oPlayer&) {
    // Follows the same angle rule as a power kill. The ship pays `enemyPower`, as in the base.
    leaveWreck(kind_->keepsAngle == KeepsAngle::Always);
    hurtShip(g(), g().enemyPower);
    // Only the candy-carrying turret gives anything for being rammed.
    blowUp(kind_->reward == Reward::Candy, kind_->reward);
}

void Turret::onDraw(engine::Draw& d) {
    // The order is the layering: the base underneath and never turned, then the turret, then its
    // light at the same angle, and the hit flash over them all.
    if (baseSprite_ != engine::kNoSprite) d.sprite(baseSprite_, 0, x, y);
    drawSelf(d);
    if (lightOn_ && lightSprite_ != engine::kNoSprite) d.sprite(lightSprite_, 0, x, y, {.angle = imageAngle});
    drawHitFlash(d);
}

void Turret::describe(nlohmann::json& out) const {
    TurretBody::describe(out);
    out["canShoot"] = canShoot;
    out["shootFrequency"] = shootFrequency;
    out["bulletVolume"] = bulletVolume;
    // Reported only for a turret whose row has a light, so the others show no such entry.
    if (kind_ && kind_->light) out["light"] = lightOn_;
}

// ---- the walker and the dropper ------------------------------------------------------------------------------

void oShooter72::declare(engine::Declare<oShooter72>& d) {
    d.sprite(sShooter72);
    d.depth(kTurretDepth);
}

void oShooter72::onCreate() {
    TurretBody::onCreate();
    // Shares its health global with the second turret of each family.
    shooterHealth = g().shooter2H;
    imageSpeed = 0.2;
    // Timer 0 starts the path, with the `pName` and `pSpeed` held when it fires.
    timer[0] = 1;
}

void oShooter72::onTimer(int n) {
    if (n == 0) travel.start(*this);
    else TurretBody::onTimer(n);
}

void oShooter72::onStep() {
    // The picture faces 270 when unturned, so the walker faces the way it moves: going straight
    // down gives 360, the picture as drawn.
    imageAngle = direction() + 90;
    fallenBelow(kBelowView);
}

void oShooter72Still::declare(engine::Declare<oShooter72Still>& d) {
    d.sprite(sShooter72Still);
    d.depth(kTurretDepth);
    d.touching(&oShooter72Still::falls);
}

void oShooter72Still::onCreate() {
    TurretBody::onCreate();
    shooterHealth = g().shooter2H;
    imageSpeed = 0.2;
}

// Nothing marks the first contact, so each call draws a speed again and the last one drawn is the
// one it keeps.
void oShooter72Still::falls(oCollider&) { setVspeed(random().choose({3.0, 4.0, 5.0, 6.0})); }

void oShooter72Still::onStep() { fallenBelow(kBelowView); }

void oShooter72Still::onBulletHit(oPlayerBullet1& bullet) {
    if (shooterHealth > 1) {
        // Each hit takes exactly one point, whatever the bullet, and the bullet is used up even by
        // the hit that brings the turret down.
        shooterHealth -= 1;
        flashHit();
    } else {
        onShotDown();
    }
    consumeBullet(bullet);
}

// ---- wrecks -------------------------------------------------------------------------------------------------

void TurretWreck::declare(engine::Declare<TurretWreck>& d) { d.depth(kWreckDepth); }

// The distance comes from the wreck's row, handed over by the factory in registerTurretKinds.
void TurretWreck::onStep() {
    if (y > view().y + belowView_) destroy();
}

// ---- shots --------------------------------------------------------------------------------------------------

void TurretShot::declare(engine::Declare<TurretShot>& d) { d.touching(&TurretShot::hitShip); }

void TurretShot::onCreate() {
    if (!kind_) return;
    // Gives the shot its speed at once. Only oShooter51Bul has a direction of its own, 270; the
    // others keep the one they were created with until fireVolley aims them.
    setMotion(kind_->fixedDirection ? kind_->direction : direction(), kind_->speed);
    if (kind_->face == ShotFace::AlongFlight) imageAngle = direction() + 90;
}

void TurretShot::aim(double flight) {
    // A fixed shot keeps the direction set at creation, so the muzzle's flight has no effect on
    // it.
    if (!kind_ || kind_->fixedDirection) return;
    setMotion(flight, kind_->speed);
    if (kind_->face == ShotFace::AlongFlight) imageAngle = direction() + 90;
}

void TurretShot::onStep() {
    if (!kind_) return;
    // Tested before the picture is turned, and the return keeps a destroyed shot from being
    // updated. The margin is the row's: 124 for oShooter42Bul, 300 for the others.
    if (ShotBox::outside(view(), x, y, kind_->margin)) {
        destroy();
        return;
    }
    switch (kind_->face) {
        case ShotFace::AlongFlight: imageAngle = direction() + 90; break;
        case ShotFace::Spins:
            imageAngle += kSpin;
            if (imageAngle >= 360) imageAngle -= 360;
            break;
        case ShotFace::Unchanged: break;
    }
}

// ---- the homing missile ------------------------------------------------------------------------------------------

void oShooter32Bul::declare(engine::Declare<oShooter32Bul>& d) {
    d.sprite(sShooter32Bul);
    d.touching(&oShooter32Bul::hitByBullet);
    d.touching(&oShooter32Bul::hitShip);
}

void oShooter32Bul::onCreate() {
    // Its maker turns it only after this, so every missile sets off a little up and to the right of
    // straight right, and swings round to the ship from there.
    heading = direction() + random().choose({30.0, 40.0, 50.0, 60.0});
    timer[kLifeTimer] = kLife;
    health = kHealth;
    // The missiles of a room share one trail.
    world().forEach<oShooter32Bul>([this](oShooter32Bul& other) {
        // Takes the trail of the first other missile that has one. The two spark ids come along
        // with it, as they were handed out by that same trail.
        if (&other != this && other.trail_ && !trail_) {
            trail_ = other.trail_;
            redSpark_ = other.redSpark_;
            yellowSpark_ = other.yellowSpark_;
        }
    });
    if (trail_) return;
    // Reached only when no other missile had a trail to share. blowUp leaves it in place, since
    // other missiles may be drawing on it.
    trail_ = &world().createParticles(kTrailDepth);
    engine::ParticleKind spark;
    spark.shape = engine::ParticleShape::Disk;
    spark.sizeMin = 3;
    spark.sizeMax = 6;
    spark.sizeGrow = -0.2;
    spark.speedMin = 0;
    spark.speedMax = 1;
    spark.directionMin = 0;
    spark.directionMax = 360;
    spark.alphaStart = 1;
    spark.alphaEnd = 0;
    spark.lifeMin = 10;
    spark.lifeMax = 18;
    spark.colourStart = spark.colourEnd = 0xFF0000;
    redSpark_ = trail_->addKind(spark);
    // Only the colour changes; size, speed, fading and life carry over from the red spark.
    spark.colourStart = spark.colourEnd = 0xFFFF00;
    yellowSpark_ = trail_->addKind(spark);
}

// Moves the heading one kTurn by plain comparison: from 100 it rises toward 150 and falls toward
// 50, and it stays when equal. A step below 0 comes back in at the top, so -1 becomes 359.
double oShooter32Bul::steer(double heading, double target) {
    if (heading < target) return heading + kTurn;
    if (heading > target) {
        heading -= kTurn;
        if (heading < 0) heading += 360;
    }
    return heading;
}

// Two motions add up: a small shift of kCreep straight at the ship, and flight along `heading`,
// which turns only kTurn a step. With no ship in the room both corrections stop and the missile
// flies on as it was heading.
void oShooter32Bul::onStep() {
    if (const oPlayer* ship = first<oPlayer>()) {
        const double toShip = engine::pointDirection(x, y, ship->x, ship->y);
        x += engine::lengthdirX(kCreep, toShip);
        y += engine::lengthdirY(kCreep, toShip);
        heading = steer(heading, toShip);
    }
    // Set every step, which is what turns a new heading into movement and replaces the direction
    // its maker gave it.
    setMotion(heading, kSpeed);
    if (trail_) {
        trail_->create(random(), x, y, redSpark_, 1);
        trail_->create(random(), x, y, yellowSpark_, 1);
    }
}

void oShooter32Bul::onTimer(int n) {
    // The step has no test for leaving the view, so this timer is what ends a missile that hits
    // nothing.
    if (n == kLifeTimer) blowUp();
}

// The common end for running out of time, being shot down and striking the ship. It gives no
// points and no candy.
void oShooter32Bul::blowUp() {
    create<oExplosion3>(x, y);
    destroy();
}

void oShooter32Bul::hitByBullet(oPlayerBullet1& bullet) {
    // However strong the ship's fire, the missile takes three hits.
    if (health > 1) health -= 1;
    else blowUp();
    // The bullet goes on every hit, the last included, so one bullet cannot take a second point
    // while they overlap.
    bullet.destroy();
}

void oShooter32Bul::hitShip(oPlayer&) {
    // Costs `enemyBulPower`, the price of a shot, not the `enemyPower` of a ram.
    hurtShip(g(), g().enemyBulPower);
    blowUp();
}

void oShooter32Bul::describe(nlohmann::json& out) const {
    out["heading"] = heading;
    out["health"] = health;
}

// ---- the rows and registration ------------------------------------------------------------------------------

const TurretKind* turretKind(std::string_view name) {
    for (const TurretKind& t : kTurrets)
        if (t.name == name) return &t;
    // Callers get null for an unknown name. A row that is found lives in a constant table, so the
    // pointer stays valid for the whole run.
    return nullptr;
}

const Volley* turretVolley(std::string_view name) {
    // Searched by the turret's name, not the shot's: "oShooter31" gives the volley that fires
    // oShooter31Bul.
    for (std::size_t i = 0; i < std::size(kTurrets); ++i)
        if (kTurrets[i].name == name) return &kVolleys[i];
    return nullptr;
}

namespace {

// A member of a family: its own name, its picture, its depth; the family's base itself is never
// placed.
engine::KindId addMember(engine::KindId base, const char* name, double depth,
                         std::function<std::unique_ptr<engine::Instance>()> make) {
    // The factory is moved on into the registry, and the picture is looked up from the member's
    // own name.
    return engine::Kinds::registry().addDrawnMember(name, base, std::move(make), pictureOf(name), depth);
}

}  // namespace

void registerTurretKinds() {
    auto& kinds = engine::Kinds::registry();
    // The first turret's name stands for the whole family: if it is already registered, a second
    // call changes nothing.
    if (kinds.find(kTurrets[0].name) != engine::kNoKind) return;

    // The family's members by name, for the turrets' rows to find their shots and wrecks in.
    std::map<std::string_view, engine::KindId> members;

    const engine::KindId shotBase = engine::kindOf<TurretShot>();
    // Without a factory the base cannot be placed by itself; the wreck and turret bases are
    // treated the same way below.
    kinds.info(shotBase).make = nullptr;
    // Every shot, the missile included, is drawn at the depth of oShooterBullet, so a change there
    // moves them all.
    const double shotDepth = kinds.info(engine::kindOf<oShooterBullet>()).depth;
    for (const TurretShotKind& s : kShots)
        members[s.name] = addMember(shotBase, s.name, shotDepth, [&s] { return std::make_unique<TurretShot>(&s); });
    // The missile is added by hand because it is not in kShots; without this entry the lookup for
    // oShooter32's volley would throw.
    members[oShooter32Bul::kName] = engine::kindOf<oShooter32Bul>();
    kinds.info(engine::kindOf<oShooter32Bul>()).depth = shotDepth;
    // Marks the depth as given, since the missile's own declare sets none.
    kinds.info(engine::kindOf<oShooter32Bul>()).depthSet = true;

    const engine::KindId wreckBase = engine::kindOf<TurretWreck>();
    kinds.info(wreckBase).make = nullptr;
    for (const WreckKind& w : kWrecks)
        members[w.name] =
            addMember(wreckBase, w.name, kWreckDepth, [&w] { return std::make_unique<TurretWreck>(w.belowView); });

    const engine::KindId turretBase = engine::kindOf<Turret>();
    kinds.info(turretBase).make = nullptr;
    kinds.info(engine::kindOf<TurretBody>()).make = nullptr;
    for (std::size_t i = 0; i < std::size(kTurrets); ++i) {
        const TurretKind* t = &kTurrets[i];
        const Volley* v = &kVolleys[i];
        // Shots and wrecks have to be in the map by now, which is why the turrets come last. at
        // throws on a missing name, but rowsInFamily has already ruled that out while compiling.
        const engine::KindId shot = members.at(v->shot), wreck = members.at(t->wreck);
        // The factory keeps pointers to the rows, which outlive this function because the tables
        // are static. The map does not, so the two ids are captured by value.
        addMember(turretBase, t->name, kTurretDepth,
                  [t, v, shot, wreck] { return std::make_unique<Turret>(t, v, shot, wreck); });
    }
    // These two have no table rows; their own declare functions supply picture and depth.
    engine::kindOf<oShooter72>();
    engine::kindOf<oShooter72Still>();
    kinds.markDirty();
}

}  // namespace kestrava

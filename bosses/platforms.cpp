/*
 * Runs two armoured boss platforms from constant tables: a platform row gives bounds, settling
 * delay and side guns, and a gun row gives offset, firing rhythm and wreck. A platform makes its
 * guns when it is created, then waits for its first touch with an oCollider, which starts the side
 * guns' cycles and the arrival timers. After that, timers pick its moves, and the end of each
 * frame turns it at its bounds and looks for defeat. The guns hold a handle to their boss, follow
 * it at frame's end and take damage off the shared `bossHealth`; `midGunActivated` and
 * `gunsCount`, in the same game state, govern when the middle gun may fire. Guns, wrecks and shots
 * are made by name, so registerPlatformKinds must run before a platform is created.
 */
#include "bosses/platforms.h"

#include <array>
#include <memory>
#include <span>

#include "core/links.h"

namespace kestrava {

// ---- the tables ---------------------------------------------------------------------------------

struct PlatformKind {
    double left, right;           // it turns back below x `left` and above x `right`
    int settleFrames;             // from arrival until the view is held
    double middleDx, middleDy;    // where its middle gun is made
    std::span<const SideGunKind> sideGuns;
    bool sideGunsRecoil;          // whether the arrival starts the side guns' recoil as well
};

namespace {

constexpr double kBodyDepth = 3, kGunDepth = 2, kWreckDepth = 2, kShotDepth = 4, kLaserDepth = 1;

// The side guns, in the order each boss makes them.
//                   name               dx    dy   in height fires rests shots at 1  counted wreck
constexpr SideGunKind kBoss2Guns[] = {
    {"oBoss2SideGun",  -133, 108, false, 30, 60,  1, false, false, "oBoss2SideGunBlast"},
    {"oBoss2SideGun2",  133, 108, false, 30, 60,  1, true,  false, "oBoss2SideGunBlast2"},
};
// All three are placed in height, so each frame's end overwrites their kick. The middle one opens
// for 30 frames and rests 300, the outer two keep an even 60 and 60. All three are counted, which
// is what brings `gunsCount` from 3 down to 0.
constexpr SideGunKind kBoss3Guns[] = {
    {"oBoss3SideGun",  -116, 106, true,  60, 60,  3, false, true,  "oBoss3SideGunBlast"},
    {"oBoss3SideGun2",   10, 106, true,  30, 300, 3, true,  true,  "oBoss3SideGunBlast2"},
    {"oBoss3SideGun3",  131, 106, true,  60, 60,  3, true,  true,  "oBoss3SideGunBlast3"},
};

//                               left right settle middle    side guns   recoil
constexpr PlatformKind kBoss2Row{200, 952, 70, 0, 70, kBoss2Guns, true};
// No recoil at arrival: these guns take their height from the boss every frame, so a kick would
// not show.
constexpr PlatformKind kBoss3Row{285, 867, 75, 0, 70, kBoss3Guns, false};

// The shots. Boss 2's centre shot has no rule of its own: it falls like the side shots beside it,
// without their crack, which the two side shots of the same volley already make.
//                                      name            speed spin damage sounds
constexpr PlatformShotKind kShots[] = {
    {"oBoss2SideBul", 25, 0,  9, true},
    {"oBoss2MidBul",  25, 0,  9, false},
    {"oBoss3SideBul", 10, 0,  1, false},
    {"oBoss3MidBul",  10, 20, 9, false},
};

// A side gun's volley: one shot straight down from its muzzle, or a fan of three from its ball.
constexpr double kStraightDown = 270;
// Measured from the gun's own position, not the boss's. Only the single shot uses it.
constexpr double kMuzzleDx = 5, kMuzzleDy = 200;
constexpr std::array<double, 3> kFan = {240, 270, 300};
constexpr std::array<double, 8> kEightWays = {0, 45, 90, 135, 180, 225, 270, 315};

// An unregistered name gives kNoKind, so the names in the tables must match the registered ones
// letter for letter.
engine::KindId kindNamed(std::string_view name) { return engine::Kinds::registry().find(name); }

// The cast is unchecked: `name` must be one of the kShots rows. The shot gets its motion only
// after creation, through aim, because its onCreate cannot know the direction. Returns null if
// nothing was made.
PlatformShot* fireShot(engine::World& w, std::string_view name, double x, double y, double direction) {
    auto* shot = static_cast<PlatformShot*>(w.create(kindNamed(name), x, y));
    if (shot) shot->aim(direction);
    return shot;
}

// The kinds of a boss's side guns and their wrecks, for its defeat.
void addGunsOf(const PlatformKind& row, BossParts& parts) {
    // Both kinds are listed for each gun, because at the defeat some guns may still stand while
    // others are already wrecks.
    for (const SideGunKind& gun : row.sideGuns) {
        parts.removed.push_back(kindNamed(gun.name));
        parts.removed.push_back(kindNamed(gun.wreck));
    }
}

}  // namespace

// ---- the shared frame ---------------------------------------------------------------------------

void GunPlatform::declare(engine::Declare<GunPlatform>& d) {
    d.depth(kBodyDepth);
    d.touching(&GunPlatform::comesIntoView);
}

// A boss's own onCreate calls this first, so its guns exist before it adds parts of its own. The
// flag in the game state is cleared here as well, or a middle gun could start out awake from an
// earlier fight.
void GunPlatform::onCreate() {
    arrived = 0;
    healthTemp = g().bossHealth;
    if (!kind_) return;
    // The guns before anything else of the boss: touching runs in the order things were made, and a
    // bullet that reaches a gun and the hull in one frame must strike the gun.
    auto& middle = static_cast<PlatformGun&>(*world().create(middleGunKind(), x + row().middleDx, y + row().middleDy));
    // The gun finds its boss through this handle for its place and for the defeat; until it is
    // set, platform() has nothing to return.
    middle.owner = handle();
    middle_ = middle.handle();
    for (const SideGunKind& gun : row().sideGuns) {
        auto* made = static_cast<SideGun*>(world().create(kindNamed(gun.name), x + gun.dx, y + gun.dy));
        if (!made) continue;
        made->owner = handle();
        // The handles stay in the list after a gun dies, so every user of `sides_` must allow for
        // a lookup that finds nothing.
        sides_.push_back(made->handle());
    }
    g().midGunActivated = 0;
}

void GunPlatform::comesIntoView(oCollider&) {
    // The touch can repeat while the two overlap. Without this guard each repeat would set the
    // timers back and the platform would never settle.
    if (arrived == 1) return;
    for (const engine::Handle h : sides_)
        if (auto* gun = world().get<SideGun>(h)) gun->startCycle(row().sideGunsRecoil);
    // Counted from arrival, the darkening comes at 25 frames, the bar at 50 and the settling at 70
    // or 75. The first move follows 60 frames after settling, so boss 2 first picks one at frame
    // 130.
    timer[kSettle] = row().settleFrames;
    timer[kDarken] = kDarkenFrames;
    timer[kBar] = kBarFrames;
    arrived = 1;
    bossArrives(world());
    audio().play(sndBossAlarm);
    arrives();
}

void GunPlatform::holdOverGround() {
    holdView(world(), kGroundSpeed);
    g().BG2speed = kUpperSpeed;
}

// A boss with timers of its own handles those first and passes the rest here; otherwise the shared
// ones would stop.
void GunPlatform::onTimer(int n) {
    switch (n) {
        case kSettle:
            holdOverGround();
            setSpeed(0);
            // A timer of 1 that sets itself again runs every frame, so the hold is renewed for as
            // long as the platform lives.
            timer[kHold] = 1;
            timer[kWander] = kFirstWander;
            return;
        case kHold:
            holdOverGround();
            timer[kHold] = 1;
            return;
        case kWander:
            // It stands three times in five.
            setHspeed(random().choose({kWanderSpeed, -kWanderSpeed, 0.0, 0.0, 0.0}));
            // Called after the new speed is set and before the next pick is timed, so an override
            // can read the pick from hspeed().
            wanders();
            timer[kWander] = kWanderEvery;
            return;
        case kBar: createBossBar(world(), healthTemp); return;
        case kDarken: darkenForBoss(world()); return;
        default: return;
    }
}

// The bounds set the speed and leave x alone, so the platform may overshoot by a step: boss 2
// going left at 4 from x 200 reaches 196, then turns right. A platform standing outside its bounds
// is sent back in too. The defeat comes last, after the boss's own work for the frame.
void GunPlatform::onEndStep() {
    if (x < row().left) setHspeed(kWanderSpeed);
    if (x > row().right) setHspeed(-kWanderSpeed);
    endsFrame();
    if (bossBeaten(g())) defeat();
}

// The middle guns run the same defeat from their onStep with the same parts list, so whichever
// notices the beaten boss first clears everything.
void GunPlatform::defeat() { runBossDefeat(*this, parts()); }

// Lets the hull leave a shot to the gun it overlaps. A gun that does not count hits is passed
// over, so a bullet on boss 2's shuttered middle gun is stopped by the hull instead.
bool GunPlatform::aGunTakes(const engine::Instance& shot) const {
    auto lies = [&](engine::Handle h) {
        const auto* gun = world().get<PlatformGun>(h);
        return gun && gun->countsHits() && engine::overlaps(gun->shape(), shot.shape());
    };
    if (lies(middle_)) return true;
    for (const engine::Handle h : sides_)
        if (lies(h)) return true;
    return false;
}

void GunPlatform::describe(nlohmann::json& out) const {
    out["arrived"] = arrived;
    out["healthTemp"] = healthTemp;
}

// ---- boss 2 -------------------------------------------------------------------------------------

oBoss2::oBoss2() : GunPlatform(&kBoss2Row) {}

void oBoss2::declare(engine::Declare<oBoss2>& d) {
    d.sprite(sBoss2);
    d.touching(&oBoss2::stopsBullet);
}

void oBoss2::onCreate() {
    GunPlatform::onCreate();
    imageSpeed = 0.25;
    timer[kLight] = kFirstLight;
}

void oBoss2::onTimer(int n) {
    if (n != kLight) {
        GunPlatform::onTimer(n);
        return;
    }
    // The lamps are lit for 10 frames and dark for 10, from frame 30 after creation, whether or
    // not the boss has arrived.
    light = light == 1 ? 0 : 1;
    timer[kLight] = kLightEvery;
}

void oBoss2::wanders() {
    // The middle gun fires only while the barge stands: each stand starts its cycle afresh.
    auto* gun = world().get<oBoss2MiddleGun>(middle_);
    // Before the gun wakes its cycle must not start, or it would fire from behind its shutter.
    if (!gun || g().midGunActivated != 1) return;
    // Picks come every 120 frames. A stand rests the gun for 60, opens it for 30 and closes it at
    // 90; it would open again at 150, but the pick at 120 starts it over or stops it. So each
    // stand gives one burst.
    if (hspeed() == 0) gun->startCycle(true);
    else gun->stopCycle();
}

void oBoss2::stopsBullet(oPlayerBullet1& bullet) {
    if (aGunTakes(bullet)) return;
    armourStopsBullet(world(), bullet);
}

void oBoss2::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (light == 1) d.sprite(spriteOf(sBoss2Color), 0, x, y + kLightDy);
}

engine::KindId oBoss2::middleGunKind() const { return engine::kindOf<oBoss2MiddleGun>(); }

// Names the body, the middle gun and both kinds of shot; the side guns and wrecks come from the
// row, so a gun added to the table is cleared without a change here.
BossParts oBoss2::parts() const {
    BossParts p{.removed = {engine::kindOf<oBoss2>(), engine::kindOf<oBoss2MiddleGun>(), kindNamed("oBoss2SideBul"),
                            kindNamed("oBoss2MidBul")},
                .exploded = {}};
    addGunsOf(row(), p);
    return p;
}

// ---- boss 3 -------------------------------------------------------------------------------------

oBoss3::oBoss3() : GunPlatform(&kBoss3Row) {}

void oBoss3::declare(engine::Declare<oBoss3>& d) { d.sprite(sBoss3); }

void oBoss3::onCreate() {
    GunPlatform::onCreate();
    imageSpeed = 0.25;
    // Each side gun's death takes one off, and endsFrame wakes the core at zero. A row that is not
    // `counted` would leave the count above zero and the core asleep.
    g().gunsCount = static_cast<double>(row().sideGuns.size());
    // Made after the guns, so that a bullet touching both a side gun and the hull meets the gun
    // first; the hull makes no check for side guns itself.
    col_ = create<oBoss3Col>(x, y).handle();
}

void oBoss3::arrives() { timer[kLaser] = kLaserEvery; }

void oBoss3::onTimer(int n) {
    if (n != kLaser) {
        GunPlatform::onTimer(n);
        return;
    }
    // The lens is placed once and does not follow the boss, so the boss must stop on the same
    // frame or the beam would come away from it.
    setHspeed(0);
    create<oBoss3Lazer>(x + kLaserDx, y + kLaserDy);
    // The lens lasts 180 of these 600 frames, which leaves the boss 420 to move freely before the
    // next.
    timer[kLaser] = kLaserEvery;
}

void oBoss3::endsFrame() {
    // The hull is a separate object with no motion of its own; it is carried along here after the
    // platform has moved.
    if (auto* c = world().get(col_)) {
        c->x = x;
        c->y = y;
    }
    // With its side guns gone the core fires in its cycle for good, moving or not.
    auto* core = world().get<oBoss3MiddleGun>(middle_);
    // The flag lets this run only once. Without it the timers would be set back every frame and
    // never run out. Unlike boss 2's gun, this one is not restarted or stopped by the moves.
    if (core && g().gunsCount <= 0 && g().midGunActivated != 1) {
        core->timer[PlatformGun::kVolley] = PlatformGun::kFirstVolley;
        core->timer[PlatformGun::kCycle] = PlatformGun::kFirstCycle;
        g().midGunActivated = 1;
    }
}

void oBoss3::onDestroy() {
    // The hull would otherwise stay behind and go on stopping bullets. The lookup covers a hull
    // that is already gone.
    if (auto* c = world().get(col_)) c->destroy();
}

engine::KindId oBoss3::middleGunKind() const { return engine::kindOf<oBoss3MiddleGun>(); }

BossParts oBoss3::parts() const {
    BossParts p{.removed = {engine::kindOf<oBoss3>(), engine::kindOf<oBoss3Col>(), engine::kindOf<oBoss3MiddleGun>(),
                            kindNamed("oBoss3SideBul"), kindNamed("oBoss3MidBul"), engine::kindOf<oBoss3Lazer>(),
                            engine::kindOf<oBoss3LazerBul>()},
                .exploded = {}};
    addGunsOf(row(), p);
    return p;
}

void oBoss3Col::declare(engine::Declare<oBoss3Col>& d) {
    d.sprite(sBoss3Col);
    d.touching(&oBoss3Col::stopsBullet);
}

void oBoss3Col::stopsBullet(oPlayerBullet1& bullet) {
    // The core is never shielded: a bullet in its column flies on through the hull to strike it.
    if (const auto* core = first<oBoss3MiddleGun>()) {
        const engine::Rect reach = core->shape().bounds();
        // Y grows downward, so this lets through a bullet within the core's width and still below
        // its top edge. If the core spanned x 500 to 540 with its top at 100, a bullet at (520,
        // 150) would pass, while (560, 150) and (520, 90) would be stopped.
        if (bullet.x >= reach.left && bullet.x <= reach.right && bullet.y > reach.top) return;
    }
    armourStopsBullet(world(), bullet);
}

// ---- the guns -----------------------------------------------------------------------------------

void PlatformGun::declare(engine::Declare<PlatformGun>& d) { d.touching(&PlatformGun::struckByPower); }

void PlatformGun::onCreate() {
    canShoot = 0;
    // Taken from the height at creation; the recoil always returns to it.
    restY = y;
}

GunPlatform* PlatformGun::platform() const { return world().get<GunPlatform>(owner); }

// The gun starts closed, so the first recoil only puts it back at its rest height, ending any kick
// left over. The first volley timers pass without a shot until the cycle opens at 60.
void PlatformGun::startCycle(bool withRecoil) {
    canShoot = 0;
    if (withRecoil) timer[kRecoil] = 1;
    timer[kVolley] = kFirstVolley;
    timer[kCycle] = kFirstCycle;
}

void PlatformGun::stopCycle() {
    canShoot = 0;
    timer[kRecoil] = timer[kVolley] = timer[kCycle] = -1;
}

void PlatformGun::onTimer(int n) {
    switch (n) {
        case kCycle:
            canShoot = canShoot == 1 ? 0 : 1;
            // The length is chosen by the state just entered. Boss 2's side gun rests 60 frames,
            // then opens for 30, which at a volley every 10 gives three shots. The recoil is
            // called for at both changes: to kick on opening, to settle on closing.
            timer[kCycle] = canShoot == 1 ? firesFor() : restsFor();
            timer[kRecoil] = 1;
            return;
        case kVolley:
            if (canShoot == 1) volley();
            // The timer runs on while the gun is closed; only `canShoot` holds the shots back.
            timer[kVolley] = kVolleyEvery;
            return;
        case kRecoil:
            if (canShoot == 1) {
                // The kick of the shot: up 15 pixels, settling back a pixel a frame.
                y = restY - kKick;
                // Fifteen frames at one pixel bring the gun back to `restY` just as the next kick
                // is due. The kicks keep their own beat, apart from the volleys: a 30-frame window
                // has three volleys but two kicks, 1 and 16 frames after it opens.
                setVspeed(kSettleBack);
                timer[kRecoil] = kRecoilEvery;
            } else {
                y = restY;
                setSpeed(0);
            }
            return;
        default: oEnemyL1::onTimer(n); return;
    }
}

// All damage to the boss passes through here, whichever gun was hit, since the guns share one
// `bossHealth`.
void PlatformGun::takes(double damage, double sparkX, double sparkY) {
    g().bossHealth -= damage;
    world().create(kindRef<oSparkRed>(), sparkX, sparkY);
}

void PlatformGun::onBulletHit(oPlayerBullet1& bullet) {
    // The damage goes first, so that stands() judges the gun after the hit and a gun just killed
    // does not flash. The bullet goes last because its position places the spark.
    takes(g().playerBulStrength, bullet.x, bullet.y);
    if (stands()) flashHit();
    bullet.destroy();
}

void PlatformGun::struckByPower(oPowerProjectile& projectile) {
    // A shuttered gun leaves the projectile whole, to fly on or strike something else.
    if (!countsHits()) return;
    takes(g().powerStrength, projectile.x, projectile.y);
    world().create(kindRef<oExplosion2>(), projectile.x, projectile.y);
    projectile.destroy();
}

void PlatformGun::describe(nlohmann::json& out) const {
    oEnemyL1::describe(out);
    out["canShoot"] = canShoot;
    out["restY"] = restY;
}

// ---- the side guns ------------------------------------------------------------------------------

void SideGun::onCreate() {
    PlatformGun::onCreate();
    gunHealth = g().sideGunHealth;
}

int SideGun::firesFor() const { return kind_->firesFor; }
int SideGun::restsFor() const { return kind_->restsFor; }

// With hits of 1, a gun at 2 health drops to 1: a `diesAtOne` gun is gone, while the other kind
// needs one more hit.
bool SideGun::dead() const { return kind_->diesAtOne ? gunHealth <= 1 : gunHealth < 1; }

// Death is looked for here and not in takes, so several hits in one frame still give one wreck and
// one count. The wreck gets the owner so that it can follow the boss in the gun's place.
void SideGun::onStep() {
    if (!dead()) return;
    world().create(kindRef<oExplosion2>(), x, y);
    auto* wreck = static_cast<GunWreck*>(world().create(kindNamed(kind_->wreck), x, y));
    if (wreck) wreck->owner = owner;
    if (kind_->counted) g().gunsCount -= 1;
    destroy();
}

void SideGun::onEndStep() {
    const GunPlatform* boss = platform();
    if (!boss) return;
    x = boss->x + kind_->dx;
    // Boss 2's guns skip this and keep their own height, which is what lets their recoil show.
    if (kind_->placedInHeight) y = boss->y + kind_->dy;
}

void SideGun::volley() {
    if (kind_->shots == 1) {
        fireShot(world(), "oBoss2SideBul", x + kMuzzleDx, y + kMuzzleDy, kStraightDown);
        return;
    }
    // The fan leaves from the gun's own position, one shot straight down at 270 and one 30 degrees
    // to each side.
    for (const double direction : kFan) fireShot(world(), "oBoss3SideBul", x, y, direction);
}

void SideGun::takes(double damage, double sparkX, double sparkY) {
    // The gun's own health falls as well as the boss's, so shooting the side guns away also wears
    // down the bar.
    gunHealth -= damage;
    PlatformGun::takes(damage, sparkX, sparkY);
}

void SideGun::describe(nlohmann::json& out) const {
    PlatformGun::describe(out);
    out["gunHealth"] = gunHealth;
}

void GunWreck::onEndStep() {
    const auto* boss = world().get<GunPlatform>(owner);
    if (!boss || !gun_) return;
    x = boss->x + gun_->dx;
    // When the height is not followed, the wreck stays where the gun died, which may be up to 15
    // pixels above its rest if it was in mid-kick.
    if (gun_->placedInHeight) y = boss->y + gun_->dy;
}

// ---- boss 2's middle gun ------------------------------------------------------------------------

void oBoss2MiddleGun::declare(engine::Declare<oBoss2MiddleGun>& d) {
    d.sprite(sBoss2MiddleGun);
    d.depth(kGunDepth);
}

void oBoss2MiddleGun::onStep() {
    if (const GunPlatform* boss = platform(); boss && bossBeaten(g())) runBossDefeat(*this, boss->parts());
}

void oBoss2MiddleGun::onEndStep() {
    // Only x is followed; copying y as well would wipe out the recoil.
    if (const GunPlatform* boss = platform()) x = boss->x;
    // A pause makes the side guns absent too; the gun wakes only in play.
    if (g().midGunActivated != 1 && g().paused == 0 && !world().exists(kindNamed("oBoss2SideGun")) &&
        !world().exists(kindNamed("oBoss2SideGun2")))
        g().midGunActivated = 1;
}

void oBoss2MiddleGun::onBulletHit(oPlayerBullet1& bullet) {
    // Shuttered, it lets bullets by.
    if (!countsHits()) return;
    PlatformGun::onBulletHit(bullet);
}

void oBoss2MiddleGun::volley() {
    fireShot(world(), "oBoss2MidBul", x, y + kCentreDy, kStraightDown);
    fireShot(world(), "oBoss2SideBul", x - kTwinDx, y + kTwinDy, kStraightDown);
    fireShot(world(), "oBoss2SideBul", x + kTwinDx, y + kTwinDy, kStraightDown);
}

// ---- boss 3's middle gun ------------------------------------------------------------------------

void oBoss3MiddleGun::declare(engine::Declare<oBoss3MiddleGun>& d) {
    d.sprite(sBoss3MiddleGun);
    d.depth(kGunDepth);
}

void oBoss3MiddleGun::onCreate() {
    PlatformGun::onCreate();
    imageSpeed = 0.2;
}

void oBoss3MiddleGun::onStep() {
    if (const GunPlatform* boss = platform(); boss && bossBeaten(g())) runBossDefeat(*this, boss->parts());
}

void oBoss3MiddleGun::onEndStep() {
    // Both coordinates are copied, so the kick of the shared cycle never shows on the core.
    if (const GunPlatform* boss = platform()) {
        x = boss->x;
        y = boss->y;
    }
}

void oBoss3MiddleGun::volley() {
    for (const double direction : kEightWays) fireShot(world(), "oBoss3MidBul", x, y, direction);
}

// ---- the shots ----------------------------------------------------------------------------------

void PlatformShot::declare(engine::Declare<PlatformShot>& d) { d.touching(&PlatformShot::hitShip); }

void PlatformShot::onCreate() {
    if (kind_ && kind_->sounds) audio().play(sndCarShoot);
}

void PlatformShot::aim(double direction) { setMotion(direction, kind_ ? kind_->speed : 0); }

// The limits are taken from the view as it is now, so they move with it.
void PlatformShot::onStep() {
    const engine::View& v = view();
    // Shots that fly up or aside out of the view never come back: they go once well out of it.
    if (y > v.y + kBelowView || y < v.y - kOutside || x < v.x - kOutside || x > v.x + v.w + kOutside) {
        destroy();
        return;
    }
    // At 20 degrees a frame, boss 3's core shot makes a full turn in 18 frames.
    if (kind_) imageAngle += kind_->spin;
}

// ---- boss 3's laser -----------------------------------------------------------------------------

void oBoss3Lazer::declare(engine::Declare<oBoss3Lazer>& d) {
    d.sprite(sBoss3Lazer);
    d.depth(kLaserDepth);
}

// Beam and hum start together at frame 60 and the end comes at 180, so the beam pours for about
// 120 frames.
void oBoss3Lazer::onCreate() {
    imageSpeed = 0.5;
    timer[kBeam] = kWarm;
    timer[kEnd] = kLasts;
    timer[kHum] = kWarm;
}

void oBoss3Lazer::onStep() {
    // Repeated every step because the boss's move timer keeps running and may pick a new speed
    // while the laser burns.
    world().forEach<oBoss3>([](oBoss3& boss) { boss.setHspeed(0); });
}

void oBoss3Lazer::onTimer(int n) {
    switch (n) {
        case kBeam:
            create<oBoss3LazerBul>(x, y);
            // One segment a frame, each falling 40 pixels a frame, puts them 40 pixels apart down
            // the screen.
            timer[kBeam] = 1;
            return;
        case kEnd: destroy(); return;
        case kHum:
            hum_ = audio().play(sndChimneyLaser, true);
            humming_ = true;
            return;
        default: return;
    }
}

void oBoss3Lazer::onDestroy() {
    // The hum must not outlast the lens. One destroyed before frame 60 has no hum yet, and the
    // flag keeps the unset handle from being used.
    if (humming_) audio().stop(hum_);
    humming_ = false;
}

void oBoss3LazerBul::declare(engine::Declare<oBoss3LazerBul>& d) {
    d.sprite(sBoss3LazerBul);
    d.depth(kLaserDepth);
    d.touching(&oBoss3LazerBul::burns);
}

void oBoss3LazerBul::onCreate() {
    setVspeed(kFall);
    imageYscale = kTall;
}

void oBoss3LazerBul::onStep() {
    if (y > view().y + kBelowView) destroy();
}

// The segment is not spent by the hit, so it burns again on the next frame if the ship is still in
// it.
void oBoss3LazerBul::burns(oPlayer&) { hurtShip(g(), kDamage); }

KESTRAVA_BIND_KIND(oBoss3Lazer)
KESTRAVA_BIND_KIND(oBoss3LazerBul)

// ---- registration -------------------------------------------------------------------------------

namespace {

// A member of a family: its own name, its picture, its depth; the family's base itself is never placed.
engine::KindId addMember(engine::KindId base, const char* name, double depth,
                         std::function<std::unique_ptr<engine::Instance>()> make) {
    // The picture is looked up by the member's own name, so a new table row needs a picture that
    // goes by the same name.
    return engine::Kinds::registry().addDrawnMember(name, base, std::move(make), pictureOf(name), depth);
}

}  // namespace

void registerPlatformKinds() {
    auto& kinds = engine::Kinds::registry();
    // Boss 2's first gun stands for the whole set: if its name is known, everything here has been
    // registered and a second call does nothing.
    if (kinds.find(kBoss2Guns[0].name) != engine::kNoKind) return;
    engine::kindOf<oBoss2>();
    engine::kindOf<oBoss3>();
    // The bases have no table row, so they lose their maker and serve only as parents.
    kinds.info(engine::kindOf<GunPlatform>()).make = nullptr;
    engine::kindOf<oBoss3Col>();
    engine::kindOf<oBoss2MiddleGun>();
    engine::kindOf<oBoss3MiddleGun>();
    kinds.info(engine::kindOf<PlatformGun>()).make = nullptr;

    const engine::KindId gunBase = engine::kindOf<SideGun>(), wreckBase = engine::kindOf<GunWreck>();
    kinds.info(gunBase).make = nullptr;
    kinds.info(wreckBase).make = nullptr;
    for (const auto guns : {std::span<const SideGunKind>(kBoss2Guns), std::span<const SideGunKind>(kBoss3Guns)})
        for (const SideGunKind& gun : guns) {
            // The maker keeps a reference to the row. That holds because the tables are constants
            // that live as long as the program; rows from a temporary list would leave it
            // dangling.
            addMember(gunBase, gun.name, kGunDepth, [&gun] { return std::make_unique<SideGun>(&gun); });
            addMember(wreckBase, gun.wreck, kWreckDepth, [&gun] { return std::make_unique<GunWreck>(&gun); });
        }

    const engine::KindId shotBase = engine::kindOf<PlatformShot>();
    kinds.info(shotBase).make = nullptr;
    for (const PlatformShotKind& s : kShots)
        addMember(shotBase, s.name, kShotDepth, [&s] { return std::make_unique<PlatformShot>(&s); });

    engine::kindOf<oBoss3Lazer>();
    engine::kindOf<oBoss3LazerBul>();
    kinds.markDirty();
}

}  // namespace kestrava

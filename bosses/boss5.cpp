#include "bosses/boss5.h"

#include <span>

#include "core/links.h"

namespace kestrava {

namespace {

constexpr double kBodyDepth = 3, kEyesDepth = 2, kBroodDepth = 2, kShotDepth = 4;
constexpr double kAnimation = 0.4, kDartAnimation = 1.0 / 3;
constexpr std::string_view kBroodPath = "pBoss5Child";
//                          left right armour eyes
constexpr BeastKind kBoss5Row{300, 852, 0, 123};

// What falls with the queen: she herself (her armour and eyes go with her), crouching or not, her
// darts and the child creator; her children and what is left of the brood burst. Their shots fly on.
BossParts boss5Parts() {
    return {.removed = {engine::kindOf<oBoss5Idle>(), engine::kindOf<oBoss5>(), engine::kindOf<oBoss5Bul>(),
                        engine::kindOf<oBoss5ChildCreator>()},
            .exploded = {engine::kindOf<oBoss5Child>(), engine::kindOf<oBoss5ChildRot>()}};
}

}  // namespace

// ---- the queen ----------------------------------------------------------------------------------

oBoss5::oBoss5() : Beast(&kBoss5Row) {}

void oBoss5::declare(engine::Declare<oBoss5>& d) {
    d.sprite(sBoss5);
    d.depth(kBodyDepth);
    d.touching(&oBoss5::comesIntoView);
}

void oBoss5::onCreate() { makeBeast(engine::kindOf<oBoss5Eyes>(), engine::kindOf<oBoss5Collision>()); }

void oBoss5::resumeFight() {
    Beast::resumeFight();
    sprite = spriteOf(sBoss5Walk);
}

void oBoss5::comesIntoView(oCollider&) {
    if (arrived == 1) return;
    setSpeed(0);
    arrives(kWithdrawFrames);
}

void oBoss5::stops() {
    holdView(world());
    timer[kHold] = 1;
    createBossBar(world(), healthTemp);
    create<oBoss5Idle>(x, y).timer[oBoss5Idle::kHold] = 1;
    sprite = spriteOf(sBoss5Walk);
    // The brood that circles her now is given its rhythm; one made later never shoots.
    world().forEach<oBoss5ChildRot>([](oBoss5ChildRot& c) {
        c.canShoot = 1;
        c.timer[oBoss5ChildRot::kShot] = kBroodFirstShot;
        c.timer[oBoss5ChildRot::kWindow] = kBroodFirstWindow;
    });
    // Asleep, her other timers wait for her return: 260 frames to her first shot, 480 to her charge.
    world().deactivate(*this);
}

void oBoss5::fire() {
    for (const double direction : kFan) create<oBoss5Bul>(x, y).setMotion(direction, kShotSpeed);
}

void oBoss5::charges() { create<oBoss5Attack>(x, y); }

// ---- the eyes -----------------------------------------------------------------------------------

void oBoss5Eyes::declare(engine::Declare<oBoss5Eyes>& d) {
    d.sprite(sBoss5Eyes);
    d.depth(kEyesDepth);
}

void oBoss5Eyes::defeat() {
    // Crouching, she is asleep and out of every query: woken first, she goes with the rest, and the
    // defeat runs once.
    world().activateKind(engine::kindOf<oBoss5>());
    runBossDefeat(*this, boss5Parts());
}

// ---- the crouching queen ------------------------------------------------------------------------

void oBoss5Idle::declare(engine::Declare<oBoss5Idle>& d) {
    d.sprite(sBoss5Idle);
    d.depth(kBodyDepth);
    d.touching(&oBoss5Idle::stopsBullet);
}

void oBoss5Idle::onCreate() {
    imageSpeed = kAnimation;
    skitter_ = audio().play(sndChildSpider, true);
    skittering_ = true;
}

void oBoss5Idle::onTimer(int n) {
    if (n != kHold) return;
    holdView(world());
    timer[kHold] = 1;
}

void oBoss5Idle::onStep() {
    world().deactivateKind(engine::kindOf<oBoss5>());
    if (!exists<oBoss5ChildRot>() && g().paused == 0) destroy();
}

void oBoss5Idle::onDestroy() {
    if (skittering_) audio().stop(skitter_);
    skittering_ = false;
    world().activateKind(engine::kindOf<oBoss5>());
}

// ---- the brood ----------------------------------------------------------------------------------

void oBoss5ChildRot::declare(engine::Declare<oBoss5ChildRot>& d) {
    d.sprite(sBoss5ChildRot);
    d.depth(kBroodDepth);
}

void oBoss5ChildRot::onCreate() {
    imageSpeed = kAnimation;
    shooterHealth = kHealth;
    canShoot = 0;
    const engine::PathId path = world().paths().find(kBroodPath);
    if (world().paths().valid(path)) startPath(path, kPathSpeed, engine::PathEnd::Continue);
}

void oBoss5ChildRot::onStep() { imageAngle = direction() + kFace; }

void oBoss5ChildRot::shoot() { create<oBoss5ChildBul>(x, y); }

int oBoss5ChildRot::closedFor() { return random().choose(std::span<const int>(kClosed)); }

// ---- the darts ----------------------------------------------------------------------------------

void oBoss5Bul::declare(engine::Declare<oBoss5Bul>& d) {
    d.sprite(sBoss5Bul);
    d.depth(kShotDepth);
    d.touching(&oBoss5Bul::hitShip);
}

void oBoss5Bul::onCreate() {
    imageSpeed = kDartAnimation;
    setMotion(270, oBoss5::kShotSpeed);
}

void oBoss5Bul::onStep() {
    if (y > view().y + kBelowView) {
        destroy();
        return;
    }
    imageAngle = direction() + kFace;
}

// ---- the charge ---------------------------------------------------------------------------------

void oBoss5Attack::declare(engine::Declare<oBoss5Attack>& d) {
    d.sprite(sBoss5Attack);
    d.depth(kBodyDepth);
    d.touching(&oBoss5Attack::stopsBullet);
}

void oBoss5Attack::onCreate() {
    imageSpeed = kAnimation;
    setVspeed(oBoss1Attack::kSpeed);
    timer[kBottom] = oBoss1Attack::kChargeFrames;
}

void oBoss5Attack::onTimer(int n) {
    switch (n) {
        case kBottom:
            setSpeed(0);
            timer[kClimb] = oBoss1Attack::kRest;
            return;
        case kClimb:
            setVspeed(-oBoss1Attack::kSpeed);
            timer[kBack] = oBoss1Attack::kChargeFrames;
            return;
        case kBack:
            create<oBoss5>(x, y).resumeFight();
            destroy();
            return;
        default: return;
    }
}

void registerBoss5Kinds() {
    engine::kindOf<oBoss5>();
    engine::kindOf<oBoss5Collision>();
    engine::kindOf<oBoss5Eyes>();
    engine::kindOf<oBoss5Idle>();
    engine::kindOf<oBoss5ChildRot>();
    engine::kindOf<oBoss5Bul>();
    engine::kindOf<oBoss5ChildCreator>();
    engine::kindOf<oBoss5Child>();
    engine::kindOf<oBoss5ChildBul>();
    engine::kindOf<oBoss5Attack>();
}

}  // namespace kestrava

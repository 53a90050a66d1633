#include "level/surface.h"

#include <algorithm>

#include "core/links.h"
#include "core/shared_kinds.h"

namespace kestrava {

namespace {

constexpr double kCreatedAt = 30;  // where the candy bar and the power buttons are first made
// The power buttons sit 100 px in from the view's sides, 100 px above the bottom of a 1440-high view.
constexpr double kPowerButtonInset = 100, kPowerButtonY = 1340;
// A shake of s tilts the view by up to ±s/20 degrees.
constexpr double kShakeTilt = 0.1;

void resetRun(Globals& g) {
    const int level = static_cast<int>(g.currentLevel);
    if (level >= 1 && level < static_cast<int>(g.levelScore.size())) g.levelScore[static_cast<std::size_t>(level)] = 0;
    g.tempCandies = 0;
}

void createPowerButtons(engine::World& w) {
    for (const engine::KindId button : {kindRef<oPowerChange>(), kindRef<oPower>()}) w.create(button, kCreatedAt, kCreatedAt);
}

void placePowerButtons(engine::World& w) {
    const engine::View& v = w.view();
    auto place = [&](engine::KindId button, double px) {
        w.forEach(button, [&](engine::Instance& i) {
            i.x = px;
            i.y = v.y + kPowerButtonY;
        });
    };
    place(kindRef<oPowerChange>(), v.x + kPowerButtonInset);
    place(kindRef<oPower>(), v.x + v.w - kPowerButtonInset);
}

// The tilt of this frame comes from the shake as it stands; then the shake runs down by one. A shake
// below 0 counts as none and is put back to 0. A player who asked for fewer flashes and shakes keeps
// a still view while the shake runs down as ever; the chance it would have drawn is drawn all the
// same, so the rest of the level plays out alike.
void shakeView(engine::World& w) {
    double& shake = g(w).shake;
    const double s = std::max(shake, 0.0);
    const double tilt = s > 0 ? kShakeTilt * (w.random().real(s) - s / 2) : 0;
    w.view().angle = g(w).reduceFlashes ? 0 : tilt;
    if (shake > 0) shake -= 1;
    if (shake < 0) shake = 0;
}

void setUpperLayers(engine::World& w, double vspeed) {
    auto& layers = w.backgrounds();
    for (std::size_t i = 1; i <= 2 && i < layers.size(); ++i) layers[i].vspeed = vspeed;
}

double groundSpeed(engine::World& w) {
    const auto& layers = w.backgrounds();
    return layers.empty() ? 0 : layers.front().vspeed;
}

double distanceToFinish(const engine::Instance& ship, const engine::Instance& finish) {
    return engine::pointDistance(ship.x, ship.y, finish.x, finish.y);
}

}  // namespace

void scrFlush(engine::World& w) { w.releaseTextures(); }

// ---- the ordinary level's surface ---------------------------------------------------------------

void oSurfaceResize::onCreate() {
    resetRun(g());
    world().create(kindRef<oCloudSpawn>(), 0, 0);
    world().create(kindRef<oCandyBar>(), kCreatedAt, kCreatedAt);
    createPowerButtons(world());
    const auto* ship = first<oPlayer>();
    const auto* finish = world().first(kindRef<oFinish>());
    initDistance = actualDistance = ship && finish ? distanceToFinish(*ship, *finish) : 0;
    // The room's music starts after this, with the room's start-up code.
    audio().stopAll();
}

void oSurfaceResize::onStep() {
    shakeView(world());
    placePowerButtons(world());
    const auto* ship = first<oPlayer>();
    const auto* finish = world().first(kindRef<oFinish>());
    if (ship && finish && ship->y > finish->y) actualDistance = distanceToFinish(*ship, *finish);
    setUpperLayers(world(), 2 * groundSpeed(world()));
}

double oSurfaceResize::pointerOffset() const {
    // A level whose ship starts on the finish line (or has none) shows the pointer at the top.
    const double share = initDistance > 0 ? std::clamp(actualDistance / initDistance, 0.0, 1.0) : 0;
    return kPointerTop + kPointerRange * share;
}

void oSurfaceResize::onDrawAfter(engine::Draw& d) {
    const engine::View& v = view();
    d.sprite(spriteOf(sWay), 0, v.x + kWayX, v.y + kWayY);
    d.sprite(spriteOf(sPointer), 0, v.x + kWayX, v.y + pointerOffset());
}

void oSurfaceResize::describe(nlohmann::json& out) const {
    out["initDistance"] = initDistance;
    out["actualDistance"] = actualDistance;
}

// ---- the boss level's surface -------------------------------------------------------------------

void oSurfaceResizeBoss::onCreate() {
    resetRun(g());
    g().BG2speed = kStartBG2speed;
    world().create(kindRef<oCandyBar>(), kCreatedAt, kCreatedAt);
    audio().stopAll();
}

void oSurfaceResizeBoss::onStep() {
    shakeView(world());
    placePowerButtons(world());
    setUpperLayers(world(), g().BG2speed);
}

// ---- the stop marker, the parallax keeper, the texture releaser ---------------------------------

void oEmptyCollider::declare(engine::Declare<oEmptyCollider>& d) {
    // The view-top collider's own bar: wherever the marker stands across the room, the two meet.
    d.sprite(sCollider);
    d.touching(&oEmptyCollider::comesIntoView);
}

void oEmptyCollider::comesIntoView(oCollider&) {
    if (!world().backgrounds().empty()) world().backgrounds().front().vspeed = g().viewMovement - 1;
    g().viewMovement = 0;
    world().forEach<oPlayer>([](oPlayer& p) { p.setVspeed(0); });
    speedUpClouds(world());
    destroy();
}

void oBG2Control::onStep() { setUpperLayers(world(), 2 * groundSpeed(world())); }

void oFlusher::onStep() {
    x = view().x + kCorner;
    y = view().y + kCorner;
}

KESTRAVA_BIND_KIND(oSurfaceResize)
KESTRAVA_BIND_KIND(oBG2Control)
KESTRAVA_BIND_KIND(oFlusher)

void registerSurfaceKinds() {
    engine::kindOf<oSurfaceResize>();
    engine::kindOf<oSurfaceResizeBoss>();
    engine::kindOf<oEmptyCollider>();
    engine::kindOf<oBG2Control>();
    engine::kindOf<oFlusher>();
}

}  // namespace kestrava

#include "player/ship.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/links.h"
#include "core/shared_kinds.h"
#include "player/finish.h"
#include "player/fire.h"

namespace kestrava {

namespace {

// The ship flies in from 640 pixels below where the room places it, rising at 10 pixels a frame
// faster than the view and slowing under gravity until the entry ends.
constexpr double kEntryDrop = 640, kEntryGravity = 0.1, kEntryBoost = 10;
constexpr int kEntryFrames = 150, kFireStartFrames = 90, kHurtFrames = 60;

constexpr double kShadowStartX = -110, kShadowStartY = 60;
// The shadow sits one eighth of the way from the ship towards this point of the view.
constexpr double kShadowFocusX = 576, kShadowFocusBelowTop = 864;
constexpr double kFaceX = 2, kFaceY = -72;
// The arrow keys and a gamepad's stick fly the ship this many room pixels a frame, diagonals as
// fast as the straight ways, so the keyboard crosses the 960-pixel view in under a second and a half.
constexpr double kKeySpeed = 12;

// A hit shows for this many frames: the first ones lit near white, the rest tinted red. A player who
// asked for fewer flashes gets a softer red, held without the white.
constexpr int kHitFrames = 10, kHitLitFrames = 2;
constexpr engine::Colour kHitRed = 0xFF7070, kHitRedSoft = 0xFFB0B0;
// The flash at the guns stays two frames after each volley, where the volley leaves the ship.
constexpr int kMuzzleFrames = 2;
constexpr double kMuzzleY = -112, kMuzzleScale = 0.9;
constexpr int kMuzzlePicture = 1;  // the spark's widest frame

// Character 1..6 chooses the ship's picture and nothing else; any other character flies ship 1.
constexpr std::array<engine::SpriteRef, 6> kShipPictures = {sPlayer1, sPlayer2, sPlayer3,
                                                           sPlayer4, sPlayer5, sPlayer6};

}  // namespace

void oPlayer::declare(engine::Declare<oPlayer>& d) {
    d.sprite(sPlayer1);
    d.touching(&oPlayer::hitByEnemy);
    d.touching(&oPlayer::hitByShot);
}

void oPlayer::onCreate() {
    y += kEntryDrop;
    gravity = kEntryGravity;
    gravityDirection = 270;
    timer[kEntryEnd] = kEntryFrames;
    timer[kFireOn] = kFireStartFrames;

    dragged = 0;
    clampPos = 0;
    canDrag = 1;
    canPlayerShoot = 0;
    shootFrequency = 7;
    bulletVolume = 1;
    bulletGap = 7;
    g().dirVar = 1;
    g().expression = sFaceNormal;
    takeUpBasePattern();

    // Falls due while the fire is still off, so it does nothing and the loop waits for timer 8.
    timer[kVolley] = 1;

    fire_ = create<oFire>(x, y).handle();
    collector_ = create<oStarCollector>(x, y).handle();
    shadow_ = create<oPlayerShadow>(x + kShadowStartX, y + kShadowStartY).handle();

    const double type = g().playerType;
    const bool known = type >= 1 && type <= 6 && type == static_cast<int>(type);
    sprite = spriteOf(known ? kShipPictures[static_cast<std::size_t>(type) - 1] : kShipPictures[0]);
    if (type == 3) g().bullet3Angle = 75;

    setVspeed(-(g().viewMovement + kEntryBoost));
    lastHealth_ = g().playerHealth;
}

void oPlayer::onStep() {
    if (canDrag == 1 && dragged == 1) {
        x = world().touchX() - xpart;
        y = world().touchY() - ypart;
    } else if (canDrag == 1) {
        steerByKeys();
    }
    // Limits apply whether dragged or not, so the entry starts at the bottom edge of the allowed area.
    const engine::View& v = view();
    x = std::min(std::max(x, kShipSideMargin), world().roomWidth() - kShipSideMargin);
    y = std::min(std::max(y, v.y + kShipEdgeMargin - clampPos), v.y + v.h - kShipEdgeMargin);
}

void oPlayer::steerByKeys() {
    const engine::World& w = world();
    const double dx = (w.keyHeld(engine::Key::Right) ? 1 : 0) - (w.keyHeld(engine::Key::Left) ? 1 : 0);
    const double dy = (w.keyHeld(engine::Key::Down) ? 1 : 0) - (w.keyHeld(engine::Key::Up) ? 1 : 0);
    if (dx == 0 && dy == 0) return;
    const double scale = kKeySpeed / std::hypot(dx, dy);
    x += dx * scale;
    y += dy * scale;
}

void oPlayer::onEndStep() {
    engine::World& w = world();
    // Whatever took the health (a shot, a ram, a trap), the ship shows it and cries out.
    if (g().playerHealth < lastHealth_) {
        audio().play(sndShipHurt);
        hitUntil_ = w.frame() + kHitFrames;
    }
    lastHealth_ = g().playerHealth;
    if (auto* f = w.get<oFire>(fire_)) {
        f->x = x;
        f->y = y + kFlameBelow;
    }
    if (auto* c = w.get<oStarCollector>(collector_)) {
        c->x = x;
        c->y = y;
    }
    if (auto* s = w.get<oPlayerShadow>(shadow_)) {
        s->x = x - (x - kShadowFocusX) / 8;
        s->y = y - (y - view().y - kShadowFocusBelowTop) / 8;
    }
}

void oPlayer::fire() {
    runFirePattern(*this, bulletType);
    muzzleUntil_ = world().frame() + kMuzzleFrames;
}

// Pattern 1 in every run but a practice's, which flies the pattern chosen for it.
void oPlayer::takeUpBasePattern() {
    bulletType = baseFirePattern(g());
    g().playerBulStrength = patternStrength(bulletType);
    if (bulletType == 3) {
        g().bullet3Angle = kPairSweepStart;
        g().dirVar = 1;
    }
}

void oPlayer::onTimer(int n) {
    switch (n) {
        case kVolley:
            // With the fire off the loop stops; whoever turns it back on sets this timer again.
            if (canPlayerShoot != 1) return;
            fire();
            bulletVolume -= 1;
            timer[kBurst] = static_cast<int>(bulletGap);
            timer[kVolley] = static_cast<int>(shootFrequency);
            return;
        case kBurst:
            // A burst in progress goes on even after the fire is turned off.
            if (bulletVolume > 0) {
                fire();
                bulletVolume -= 1;
                timer[kBurst] = static_cast<int>(bulletGap);
            } else {
                bulletVolume = 1;
            }
            return;
        case kLeave: {
            // The ship is long out of sight: stop the view and let the ground run on beneath it.
            world().background(0).vspeed = g().viewMovement - 1;
            g().viewMovement = 0;
            speedUpClouds(world());
            explode();
            return;
        }
        case kHurtFace: g().expression = sFaceNormal; return;
        case kCheerFace:
            g().expression = sFaceCheer;
            timer[kCheerFace] = 1;
            return;
        case kPickupEnd: takeUpBasePattern(); return;
        case kEntryEnd:
            gravity = 0;
            setVspeed(-g().viewMovement);
            canDrag = 1;
            return;
        case kFireOn:
            canPlayerShoot = 1;
            if (auto* s = world().get<oPlayerShadow>(shadow_)) s->visible = true;
            timer[kVolley] = 1;
            return;
        case kLoss:
            world().background(0).vspeed = 0;
            g().viewMovement = 0;
            explode();
            return;
        default: return;
    }
}

void oPlayer::explode() {
    create<oHeroBlast>(x, y);
    destroy();
}

void oPlayer::hurt() {
    g().expression = sFaceHurt;
    timer[kHurtFace] = kHurtFrames;
}

void oPlayer::onPressAnywhere() {
    if (canDrag != 1) return;
    dragged = 1;
    xpart = world().touchX() - x;
    ypart = world().touchY() - y;
}

void oPlayer::onReleaseAnywhere() { dragged = 0; }

void oPlayer::onDraw(engine::Draw& d) {
    drawHitTint(d);
    const engine::SpriteId face = spriteOf(g().expression);
    if (world().sprites().valid(face)) d.sprite(face, 0, x + kFaceX, y + kFaceY);
    drawMuzzleFlash(d);
}

void oPlayer::drawHitTint(engine::Draw& d) const {
    const long long left = hitUntil_ - world().frame();
    if (left <= 0) {
        drawSelf(d);
        return;
    }
    const bool calm = g().reduceFlashes == 1;
    engine::SpriteLook hit = look();
    hit.tint = calm ? kHitRedSoft : kHitRed;
    drawSelf(d, hit);
    if (!calm && left > kHitFrames - kHitLitFrames) drawLit(d, 0.8);
}

// The ship's fire makes no sound; a short star at its guns shows each volley. Spared with the flashes.
void oPlayer::drawMuzzleFlash(engine::Draw& d) const {
    if (g().reduceFlashes == 1 || muzzleUntil_ - world().frame() <= 0) return;
    d.setBlend(engine::Blend::Add);
    d.sprite(spriteOf(sSpark), kMuzzlePicture, x, y + kMuzzleY, {.xscale = kMuzzleScale, .yscale = kMuzzleScale, .alpha = 0.85});
    d.setBlend(engine::Blend::Normal);
}

void oPlayer::describe(nlohmann::json& out) const {
    out["dragged"] = dragged;
    out["xpart"] = xpart;
    out["ypart"] = ypart;
    out["canDrag"] = canDrag;
    out["clampPos"] = clampPos;
    out["canPlayerShoot"] = canPlayerShoot;
    out["bulletType"] = bulletType;
    out["shootFrequency"] = shootFrequency;
    out["bulletVolume"] = bulletVolume;
    out["bulletGap"] = bulletGap;
}

void oFire::declare(engine::Declare<oFire>& d) {
    d.sprite(sFire);
    d.depth(-1);
}

void oFire::onCreate() { imageSpeed = 1.0 / 3; }

void oStarCollector::declare(engine::Declare<oStarCollector>& d) {
    d.sprite(sStarCollector);
    d.depth(1);
}

void oStarCollector::onCreate() {
    imageXscale = kScale;
    imageYscale = kScale;
}

void oPlayerShadow::declare(engine::Declare<oPlayerShadow>& d) {
    d.sprite(sPlayerShadow);
    d.depth(10);  // on the ground, beneath the ship and its shots
}

void oHeroBlast::declare(engine::Declare<oHeroBlast>& d) {
    d.sprite(sHeroBlast);
    d.depth(-1);
}

void oHeroBlast::onCreate() {
    imageSpeed = 1.0 / 3;
    imageXscale = 2;
    imageYscale = 2;
}

KESTRAVA_BIND_KIND(oFire)

void registerPlayerKinds() {
    engine::kindOf<oPlayer>();
    engine::kindOf<oFire>();
    engine::kindOf<oStarCollector>();
    engine::kindOf<oPlayerShadow>();
    engine::kindOf<oHeroBlast>();
    engine::kindOf<oPlayerBullet1>();
    engine::kindOf<oPlayerBullet8>();
    engine::kindOf<oFinish>();
    engine::kindOf<oFin>();
}

}  // namespace kestrava

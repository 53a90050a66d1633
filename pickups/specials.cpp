#include "pickups/specials.h"

#include "core/links.h"
#include "core/shared_kinds.h"
#include "pickups/candies.h"

namespace kestrava {

namespace {

void stopSpecialSound(GameObject& self) {
    self.audio().stop(static_cast<engine::SoundHandle>(self.g().soundSpecialPickup));
}

// Normal fire on again, with the fire loop started now: it stopped re-arming itself while it was off.
void resumeFire(oPlayer& ship) {
    ship.canPlayerShoot = 1;
    ship.timer[oPlayer::kVolley] = 1;
}

template <typename T>
void destroyEvery(engine::World& w) {
    w.forEach<T>([](T& part) { part.destroy(); });
}

}  // namespace

void endCutters(engine::World& w) {
    destroyEvery<oCutterBase>(w);
    destroyEvery<oSpecialCutter1>(w);
    destroyEvery<oSpecialCutter2>(w);
    destroyEvery<oSpecialCutter3>(w);
    destroyEvery<oSpecialCutter4>(w);
}

void endLaser(engine::World& w) { destroyEvery<oLazerGun>(w); }

void endFireGun(engine::World& w) {
    w.forEach<oGunFire>([](oGunFire& flame) { flame.startEnding(); });
}

// ---- the pickups -------------------------------------------------------------------------------

template <typename T>
void SpecialPickup::declareSpecial(engine::Declare<T>& d, engine::SpriteRef picture) {
    d.sprite(picture);
    d.depth(10);
    d.template touching<oPlayer>(&SpecialPickup::taken);
}

void SpecialPickup::taken(oPlayer& ship) {
    engine::World& w = world();
    create<oPickupAnim>(x, y);
    stopSpecialSound(*this);
    g().soundSpecialPickup = static_cast<double>(audio().play(kind_.sound, true));
    // Each weapon ends the other two, never one of its own kind: a second pickup arms a second set.
    if (kind_.weapon != Special::Cutters) endCutters(w);
    if (kind_.weapon != Special::FireGun) endFireGun(w);
    if (kind_.weapon != Special::Laser) endLaser(w);
    switch (kind_.weapon) {
        case Special::Cutters:
            resumeFire(ship);
            create<oCutterBase>(ship.x, ship.y);
            create<oSpecialCutter1>(ship.x, ship.y);
            create<oSpecialCutter2>(ship.x, ship.y);
            create<oSpecialCutter3>(ship.x, ship.y);
            create<oSpecialCutter4>(ship.x, ship.y);
            break;
        case Special::FireGun: {
            ship.canPlayerShoot = 0;
            const engine::Handle gun = create<oFireGun>(ship.x, ship.y).handle();
            create<oGunFire>(ship.x, ship.y).gun = gun;
            break;
        }
        case Special::Laser:
            ship.canPlayerShoot = 0;
            create<oLazerGun>(ship.x, ship.y);
            break;
    }
    destroy();
}

void oPickupCutter::declare(engine::Declare<oPickupCutter>& d) { declareSpecial(d, sPickupCutter); }
void oPickupFireGun::declare(engine::Declare<oPickupFireGun>& d) { declareSpecial(d, sPickupFireGun); }
void oPickupLazer::declare(engine::Declare<oPickupLazer>& d) { declareSpecial(d, sPickupLazer); }

KESTRAVA_BIND_KIND(oPickupCutter)
KESTRAVA_BIND_KIND(oPickupFireGun)
KESTRAVA_BIND_KIND(oPickupLazer)

void oSpecialPickupEnd::declare(engine::Declare<oSpecialPickupEnd>& d) {
    d.sprite(sSpecialPickupEnd);
    d.touching(&oSpecialPickupEnd::reached);
}

void oSpecialPickupEnd::reached(oCollider&) {
    engine::World& w = world();
    endCutters(w);
    endLaser(w);
    endFireGun(w);
    stopSpecialSound(*this);
    // Even with no weapon armed the fire loop is started again, so a stopped loop never stays stopped.
    w.forEach<oPlayer>([](oPlayer& ship) { resumeFire(ship); });
    destroy();
}

// ---- the weapons -------------------------------------------------------------------------------

void ShipMounted::onEndStep() {
    const oPlayer* ship = first<oPlayer>();
    if (!ship) {
        destroy();
        return;
    }
    x = ship->x + dx_;
    y = ship->y + dy_;
}

void oCutterBase::declare(engine::Declare<oCutterBase>& d) {
    d.sprite(sCutterBase);
    d.depth(1);  // under the ship, which the frame is strapped to
}

template <typename T>
void SpecialCutter::declareBlade(engine::Declare<T>& d) {
    d.sprite(sSpecialCutter);
    d.depth(-1);  // over the ship's wings
    d.template touching<oEnemyL1>(&SpecialCutter::cut);
}

void SpecialCutter::onStep() {
    imageAngle += kind_.spin;
    if (imageAngle >= 360 || imageAngle <= -360) imageAngle = 0;
}

void SpecialCutter::cut(oEnemyL1& enemy) { enemy.startPowerKill(); }

void oSpecialCutter1::declare(engine::Declare<oSpecialCutter1>& d) { declareBlade(d); }
void oSpecialCutter2::declare(engine::Declare<oSpecialCutter2>& d) { declareBlade(d); }
void oSpecialCutter3::declare(engine::Declare<oSpecialCutter3>& d) { declareBlade(d); }
void oSpecialCutter4::declare(engine::Declare<oSpecialCutter4>& d) { declareBlade(d); }

void oFireGun::declare(engine::Declare<oFireGun>& d) {
    d.sprite(sFireGun);
    d.depth(-1);  // on the ship's nose
}

void oGunFire::declare(engine::Declare<oGunFire>& d) {
    d.sprite(sFireAnim);
    d.depth(-0.5);  // over the ship, under the gun's muzzle that covers the flame's root
    d.touching(&oGunFire::burn);
}

void oGunFire::onCreate() {
    imageSpeed = kStartSpeed;
    imageXscale = 1.5;
    imageYscale = 3;
}

void oGunFire::onAnimationEnd() {
    // An ending flame holds its last picture rather than flaring up into the loop again.
    if (ending_) {
        imageSpeed = 0;
        return;
    }
    sprite = spriteOf(sFireAnimLoop);
    imageSpeed = kLoopSpeed;
}

void oGunFire::startEnding() {
    ending_ = true;
    sprite = spriteOf(sFireEnd);
    imageIndex = 0;
    imageSpeed = kEndSpeed;
    timer[0] = kEndFrames;
}

void oGunFire::onTimer(int n) {
    if (n != 0) return;
    if (engine::Instance* g = world().get(gun)) g->destroy();
    destroy();
}

void oGunFire::burn(oEnemyL1& enemy) { enemy.startPowerKill(); }

void oGunFire::describe(nlohmann::json& out) const { out["ending"] = ending_; }

void oLazerGun::declare(engine::Declare<oLazerGun>& d) {
    d.sprite(sLazerGun);
    d.depth(-1);  // on the ship's nose
}

void oLazerGun::onTimer(int n) {
    if (n != 0) return;
    create<oLazerBul>(x, y);
    timer[0] = kEveryFrames;
}

void oLazerBul::declare(engine::Declare<oLazerBul>& d) {
    d.sprite(sLazerBul);
    d.depth(1);  // leaves from under the gun and the ship, as the ship's own bullets do
    d.touching(&oLazerBul::hit);
}

void oLazerBul::onStep() {
    if (y < view().y - kPastTop) destroy();
}

void oLazerBul::hit(oEnemyL1& enemy) { enemy.startPowerKill(); }

}  // namespace kestrava

/*
 * Pulls candies and stars to the collector, pays out what the ship touches, and removes pulled
 * pickups that are out of reach. The declare functions tie each kind to its touch handlers:
 * `pulled` sets the motion, while `taken` changes the globals and destroys the pickup. The
 * registration at the end also covers the bars, weapon pickups and specials.
 */
#include "pickups/candies.h"

#include <algorithm>

#include "core/links.h"
#include "core/shared_kinds.h"
#include "pickups/hud.h"
#include "pickups/specials.h"
#include "pickups/weapons.h"

namespace kestrava {

namespace {
// A pickup this far beyond the room's sides or below the view can never be reached again: the ship
// stays inside the room, and the view never goes back down.
constexpr double kLostMargin = 300;
}  // namespace

void oPickupAnim::declare(engine::Declare<oPickupAnim>& d) { d.sprite(sPickupAnim); }

// ---- the pull ----------------------------------------------------------------------------------

template <typename T>
void PulledPickup::declarePull(engine::Declare<T>& d) {
    // This template's body is in the source file, so a pickup declared in another source file
    // could not link against it without an explicit instantiation.
    d.template touching<oStarCollector>(&PulledPickup::pulled);
}

void PulledPickup::pulled(oStarCollector& collector) {
    // The speed is used before it is raised: 8 in the first frame of overlap, then 9, then 10. It
    // is never reset, so a candy that slips away and is caught again carries on from its last
    // speed.
    setMotion(engine::pointDirection(x, y, collector.x, collector.y), spd);
    spd += 1;
}

void PulledPickup::onStep() {
    const engine::View& v = view();
    const bool beyondSides = x < -kLostMargin || x > world().roomWidth() + kLostMargin;
    const bool fallenBehind = y > v.y + v.h + kLostMargin;
    // Up is negative. With a viewMovement of 2, a candy far above the view at -9 pulls away and is
    // removed, but one at rest is kept, because the view will still come to it.
    const bool outrunsView = y < v.y - kLostMargin && vspeed() < -g().viewMovement;
    if (beyondSides || fallenBehind || outrunsView) destroy();
}

void PulledPickup::describe(nlohmann::json& out) const { out["spd"] = spd; }

// ---- candies -----------------------------------------------------------------------------------

template <typename T>
void Candy::declareCandy(engine::Declare<T>& d, engine::SpriteRef picture) {
    d.sprite(picture);
    declarePull(d);
    d.template touching<oPlayer>(&Candy::taken);
}

void oCandy1::declare(engine::Declare<oCandy1>& d) { declareCandy(d, sCandy1); }
void oCandy2::declare(engine::Declare<oCandy2>& d) { declareCandy(d, sCandy2); }
void oCandy3::declare(engine::Declare<oCandy3>& d) { declareCandy(d, sCandy3); }

void Candy::onStep() {
    imageAngle += rotSpd;
    if (imageAngle >= 360) imageAngle -= 360;
    // The base step does the out-of-reach check; without this call lost candies would stay in the
    // room.
    PulledPickup::onStep();
}

void Candy::taken(oPlayer&) {
    audio().play(kind_.sound);
    create<oPickupAnim>(x, y);
    // Goes to tempCandies, not to the totalCandies that the menu's bar shows.
    g().tempCandies += kind_.value;
    destroy();
}

void Candy::describe(nlohmann::json& out) const {
    PulledPickup::describe(out);
    out["rotSpd"] = rotSpd;
}

// ---- the star and the health pickup ----------------------------------------------------------

void oStar::declare(engine::Declare<oStar>& d) {
    d.sprite(sStar);
    declarePull(d);
    d.touching(&oStar::taken);
}

void oStar::taken(oPlayer&) { destroy(); }

void oPickupHealth::declare(engine::Declare<oPickupHealth>& d) {
    d.sprite(sPickupHealth);
    // There is no declarePull here, so the collector does not move it, and PulledPickup's
    // out-of-reach check does not apply to it either.
    d.touching(&oPickupHealth::taken);
}

void oPickupHealth::taken(oPlayer&) {
    create<oPickupAnim>(x, y);
    audio().play(sndHealthPickup);
    // The sum is limited before it is stored: at 90 health it would be 115.
    g().playerHealth = clampHealth(g().playerHealth + kHeal);
    destroy();
}

// Kinds from the other pickup headers are listed here too, so a new weapon pickup or special needs
// its line in this function.
void registerPickupKinds() {
    engine::kindOf<oPickupAnim>();
    engine::kindOf<oCandy1>();
    engine::kindOf<oCandy2>();
    engine::kindOf<oCandy3>();
    engine::kindOf<oStar>();
    engine::kindOf<oPickupHealth>();
    engine::kindOf<oHealth>();
    engine::kindOf<oCandyBar>();
    engine::kindOf<oPickupBullet>();
    engine::kindOf<oPickupBul1>();
    engine::kindOf<oPickupBul2>();
    engine::kindOf<oPickupBul3>();
    engine::kindOf<oPickupBul4>();
    engine::kindOf<oPickupBul5>();
    engine::kindOf<oPickupBullet1>();
    engine::kindOf<oPickupBullet2>();
    engine::kindOf<oPickupBullet3>();
    engine::kindOf<oPickupBullet4>();
    engine::kindOf<oPickupBullet5>();
    engine::kindOf<oPickupBullet6>();
    engine::kindOf<oPickupBullet7>();
    engine::kindOf<oPickupBullet8>();
    engine::kindOf<oPickupBullet9>();
    engine::kindOf<oPickupCutter>();
    engine::kindOf<oPickupFireGun>();
    engine::kindOf<oPickupLazer>();
    engine::kindOf<oSpecialPickupEnd>();
    engine::kindOf<oCutterBase>();
    engine::kindOf<oSpecialCutter1>();
    engine::kindOf<oSpecialCutter2>();
    engine::kindOf<oSpecialCutter3>();
    engine::kindOf<oSpecialCutter4>();
    engine::kindOf<oFireGun>();
    engine::kindOf<oGunFire>();
    engine::kindOf<oLazerGun>();
    engine::kindOf<oLazerBul>();
}

KESTRAVA_BIND_KIND(oCandy1)
KESTRAVA_BIND_KIND(oCandy2)
KESTRAVA_BIND_KIND(oCandy3)
KESTRAVA_BIND_KIND(oStar)
KESTRAVA_BIND_KIND(oPickupHealth)

}  // namespace kestrava

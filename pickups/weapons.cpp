/*
 * Runs the flashing boxes and the weapon pickups that change the ship's fire. FlashingBox keeps
 * one timer going that flips its light, and the classes built on it either draw more on top or use
 * it as it is. A weapon pickup writes its pattern and time to the ship, but the bullet strength
 * and the sweep state to the shared g(), and then removes itself.
 */
#include "pickups/weapons.h"

#include "core/links.h"
#include "core/rules.h"
#include "core/shared_kinds.h"
#include "pickups/candies.h"

namespace kestrava {

// ---- the flashing box --------------------------------------------------------------------------

void FlashingBox::onCreate() {
    light = 0;
    timer[0] = 1;
}

void FlashingBox::onTimer(int n) {
    if (n != 0) return;
    light = light == 0 ? 1 : 0;
    // The timer has to be set again on each call; without this the light would stay as its first
    // change left it.
    timer[0] = kFlashFrames;
}

void FlashingBox::onDraw(engine::Draw& d) {
    drawSelf(d);
    if (light == 1) d.sprite(spriteOf(sPickupBulletLight), 0, x, y);
}

void FlashingBox::describe(nlohmann::json& out) const { out["light"] = light; }

void oPickupBullet::declare(engine::Declare<oPickupBullet>& d) {
    d.sprite(sPickupBullet);
    d.depth(10);
}

// ---- the small boxes ---------------------------------------------------------------------------

template <typename T>
void SmallBulletBox::declareSmall(engine::Declare<T>& d) {
    d.template touching<oPlayer>(&SmallBulletBox::taken);
}

void SmallBulletBox::onDraw(engine::Draw& d) {
    // The base draws first, so the bullet lies over both the box and its light.
    FlashingBox::onDraw(d);
    d.sprite(spriteOf(kind_.bullet), 0, x + kind_.dx, y + kind_.dy);
}

void oPickupBul1::declare(engine::Declare<oPickupBul1>& d) { declareSmall(d); }
void oPickupBul2::declare(engine::Declare<oPickupBul2>& d) { declareSmall(d); }
void oPickupBul3::declare(engine::Declare<oPickupBul3>& d) { declareSmall(d); }
void oPickupBul4::declare(engine::Declare<oPickupBul4>& d) { declareSmall(d); }
void oPickupBul5::declare(engine::Declare<oPickupBul5>& d) { declareSmall(d); }

// ---- the weapon pickups ------------------------------------------------------------------------

template <typename T>
void WeaponPickup::declareWeapon(engine::Declare<T>& d, const WeaponPickupKind& kind) {
    // The row comes as an argument because a static function has no kind_ to read. It must be the
    // row that the class hands its constructor, or the picture would show another pattern than the
    // pickup gives.
    d.sprite(kind.picture);
    d.depth(10);
    d.template touching<oPlayer>(&WeaponPickup::taken);
}

void WeaponPickup::taken(oPlayer& ship) {
    create<oPickupAnim>(x, y);
    audio().play(sndBulletPickup);
    ship.bulletType = kind_.pattern;
    g().playerBulStrength = patternStrength(kind_.pattern);
    if (kind_.pattern == 3) {
        // Both sweep values are reset, so a second pattern 3 pickup taken in mid-sweep starts over
        // instead of carrying on.
        g().bullet3Angle = kSweepStart;
        g().dirVar = 1;
    }
    // kind_ is still read after this call, so the code relies on destroy() leaving the object
    // readable until the handler returns.
    destroy();
    // A new timed pattern gets the whole time again, whatever was left of the last one.
    if (kind_.timed) ship.timer[oPlayer::kPickupEnd] = static_cast<int>(g().bulletPickupTime);
}

void oPickupBullet1::declare(engine::Declare<oPickupBullet1>& d) { declareWeapon(d, kPickupBullet1); }
void oPickupBullet2::declare(engine::Declare<oPickupBullet2>& d) { declareWeapon(d, kPickupBullet2); }
void oPickupBullet3::declare(engine::Declare<oPickupBullet3>& d) { declareWeapon(d, kPickupBullet3); }
void oPickupBullet4::declare(engine::Declare<oPickupBullet4>& d) { declareWeapon(d, kPickupBullet4); }
void oPickupBullet5::declare(engine::Declare<oPickupBullet5>& d) { declareWeapon(d, kPickupBullet5); }
void oPickupBullet6::declare(engine::Declare<oPickupBullet6>& d) { declareWeapon(d, kPickupBullet6); }
void oPickupBullet7::declare(engine::Declare<oPickupBullet7>& d) { declareWeapon(d, kPickupBullet7); }
void oPickupBullet8::declare(engine::Declare<oPickupBullet8>& d) { declareWeapon(d, kPickupBullet8); }
void oPickupBullet9::declare(engine::Declare<oPickupBullet9>& d) { declareWeapon(d, kPickupBullet9); }

KESTRAVA_BIND_KIND(oPickupBullet1)
KESTRAVA_BIND_KIND(oPickupBullet2)
KESTRAVA_BIND_KIND(oPickupBullet3)
KESTRAVA_BIND_KIND(oPickupBullet4)
KESTRAVA_BIND_KIND(oPickupBullet5)
KESTRAVA_BIND_KIND(oPickupBullet6)
KESTRAVA_BIND_KIND(oPickupBullet7)
KESTRAVA_BIND_KIND(oPickupBullet8)
KESTRAVA_BIND_KIND(oPickupBullet9)

}  // namespace kestrava

// The bullet pickups that stand in the level rooms: the nine weapon pickups that change the ship's
// fire pattern and the strength of its bullets, the flashing pickup box, and the five small boxes
// that only show a bullet and vanish when taken.
//
// Every pattern but the basic one is timed: the ship's timer 5 runs `bulletPickupTime` frames, and
// each timed pickup starts it again from the full time, so the times never add up. When it runs out
// the ship goes back to the basic pattern by itself.
#pragma once

#include "core/object.h"

namespace kestrava {

class oPlayer;

// The flashing box: its light comes on one frame after it appears, then every 20 frames it turns on
// or off, and it draws the light over its picture while on.
class FlashingBox : public GameObject {
public:
    static constexpr int kFlashFrames = 20;
    double light = 0;

    void onCreate() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;
};

class oPickupBullet : public FlashingBox {
    KIND(oPickupBullet, FlashingBox)
public:
    static void declare(engine::Declare<oPickupBullet>& d);
};

// One row per small box: the bullet picture it shows, and where, from the box's own place.
struct SmallBoxKind {
    engine::SpriteRef bullet;
    double dx, dy;
};

// A flashing box with a bullet on top. Taking it only makes it vanish: no pattern, no sound, no flash.
class SmallBulletBox : public oPickupBullet {
public:
    void onDraw(engine::Draw& d) override;
    [[nodiscard]] const SmallBoxKind& box() const { return kind_; }

protected:
    explicit SmallBulletBox(const SmallBoxKind& kind) : kind_(kind) {}
    template <typename T>
    static void declareSmall(engine::Declare<T>& d);
    void taken(oPlayer&) { destroy(); }

private:
    const SmallBoxKind& kind_;
};

// clang-format off
inline constexpr SmallBoxKind kPickupBul1{sPlayerBullet1,  0, -10};
inline constexpr SmallBoxKind kPickupBul2{sPlayerBullet2, -2,  -5};
inline constexpr SmallBoxKind kPickupBul3{sPlayerBullet3,  0,  -5};
inline constexpr SmallBoxKind kPickupBul4{sPlayerBullet4,  0,  -5};
inline constexpr SmallBoxKind kPickupBul5{sPlayerBullet5, -1, -10};
// clang-format on

#define KESTRAVA_SMALL_BOX(Name, Row)                            \
    class Name : public SmallBulletBox {                         \
        KIND(Name, oPickupBullet)                                \
    public:                                                      \
        Name() : SmallBulletBox(Row) {}                          \
        static void declare(engine::Declare<Name>& d);           \
    };
KESTRAVA_SMALL_BOX(oPickupBul1, kPickupBul1)
KESTRAVA_SMALL_BOX(oPickupBul2, kPickupBul2)
KESTRAVA_SMALL_BOX(oPickupBul3, kPickupBul3)
KESTRAVA_SMALL_BOX(oPickupBul4, kPickupBul4)
KESTRAVA_SMALL_BOX(oPickupBul5, kPickupBul5)
#undef KESTRAVA_SMALL_BOX

// One row per weapon pickup: the fire pattern it gives (its strength comes with the pattern),
// whether it starts the ship's pickup timer, and its picture (the box with the pattern's fan).
struct WeaponPickupKind {
    int pattern;
    bool timed;
    engine::SpriteRef picture;
};

// clang-format off
inline constexpr WeaponPickupKind kPickupBullet1{1, false, sPickupBullet1};  // the basic pattern; a running time runs on
inline constexpr WeaponPickupKind kPickupBullet2{2, true,  sPickupBullet2};
inline constexpr WeaponPickupKind kPickupBullet3{3, true,  sPickupBullet3};  // the sweep starts again from 75 degrees
inline constexpr WeaponPickupKind kPickupBullet4{4, true,  sPickupBullet4};
inline constexpr WeaponPickupKind kPickupBullet5{5, true,  sPickupBullet5};
inline constexpr WeaponPickupKind kPickupBullet6{6, true,  sPickupBullet6};
inline constexpr WeaponPickupKind kPickupBullet7{7, true,  sPickupBullet7};
inline constexpr WeaponPickupKind kPickupBullet8{8, true,  sPickupBullet8};
inline constexpr WeaponPickupKind kPickupBullet9{9, true,  sPickupBullet9};
// clang-format on

// A weapon pickup flashes like the box; its picture shows the fan of bullets that it gives.
class WeaponPickup : public FlashingBox {
public:
    // Where pattern 3's pair starts sweeping from after its pickup.
    static constexpr double kSweepStart = kPairSweepStart;

    [[nodiscard]] const WeaponPickupKind& weapon() const { return kind_; }

protected:
    explicit WeaponPickup(const WeaponPickupKind& kind) : kind_(kind) {}
    template <typename T>
    static void declareWeapon(engine::Declare<T>& d, const WeaponPickupKind& kind);
    void taken(oPlayer& ship);

private:
    const WeaponPickupKind& kind_;
};

#define KESTRAVA_WEAPON_PICKUP(Name, Row)                        \
    class Name : public WeaponPickup {                           \
        KIND(Name, WeaponPickup)                                 \
    public:                                                      \
        Name() : WeaponPickup(Row) {}                            \
        static void declare(engine::Declare<Name>& d);           \
    };
KESTRAVA_WEAPON_PICKUP(oPickupBullet1, kPickupBullet1)
KESTRAVA_WEAPON_PICKUP(oPickupBullet2, kPickupBullet2)
KESTRAVA_WEAPON_PICKUP(oPickupBullet3, kPickupBullet3)
KESTRAVA_WEAPON_PICKUP(oPickupBullet4, kPickupBullet4)
KESTRAVA_WEAPON_PICKUP(oPickupBullet5, kPickupBullet5)
KESTRAVA_WEAPON_PICKUP(oPickupBullet6, kPickupBullet6)
KESTRAVA_WEAPON_PICKUP(oPickupBullet7, kPickupBullet7)
KESTRAVA_WEAPON_PICKUP(oPickupBullet8, kPickupBullet8)
KESTRAVA_WEAPON_PICKUP(oPickupBullet9, kPickupBullet9)
#undef KESTRAVA_WEAPON_PICKUP

}  // namespace kestrava

// The three special weapons and the marker that ends them. Taking a special pickup arms the ship
// with cutters, a fire gun or a laser, which kill every enemy body they touch, until the level
// scrolls up to an end marker further on in the room. The cutters spin beside the ship's own fire;
// the fire gun and the laser take its place. Taking one special pickup ends the other two weapons;
// taking the same one again arms a second set on top of the first. A looping sound plays while a
// weapon is armed.
//
// Every part of a weapon follows the ship at the end of each frame, after it has moved, and goes
// when the ship is gone, so the ship's death ends every weapon.
#pragma once

#include "core/object.h"

namespace kestrava {

class oPlayer;
class oEnemyL1;
class oCollider;

// Ending a weapon, as the pickups and the end marker do it. The cutters and the laser gun vanish at
// once (laser bullets already fired fly on); the fire gun's flame first shows its ending.
void endCutters(engine::World& w);
void endLaser(engine::World& w);
void endFireGun(engine::World& w);

// ---- the pickups -------------------------------------------------------------------------------

enum class Special { Cutters, FireGun, Laser };

// One row per special pickup: the weapon it arms and the sound that loops while it is armed.
struct SpecialPickupKind {
    Special weapon;
    engine::SoundRef sound;
};

// clang-format off
inline constexpr SpecialPickupKind kPickupCutter {Special::Cutters, sndPickupCutter};
inline constexpr SpecialPickupKind kPickupFireGun{Special::FireGun, sndPickupFire};
inline constexpr SpecialPickupKind kPickupLazer  {Special::Laser,   sndPickupLaser};
// clang-format on

class SpecialPickup : public GameObject {
public:
    [[nodiscard]] const SpecialPickupKind& special() const { return kind_; }

protected:
    explicit SpecialPickup(const SpecialPickupKind& kind) : kind_(kind) {}
    template <typename T>
    static void declareSpecial(engine::Declare<T>& d, engine::SpriteRef picture);
    void taken(oPlayer& ship);

private:
    const SpecialPickupKind& kind_;
};

#define KESTRAVA_SPECIAL_PICKUP(Name, Row)                       \
    class Name : public SpecialPickup {                          \
        KIND(Name, SpecialPickup)                                \
    public:                                                      \
        Name() : SpecialPickup(Row) {}                           \
        static void declare(engine::Declare<Name>& d);           \
    };
KESTRAVA_SPECIAL_PICKUP(oPickupCutter, kPickupCutter)
KESTRAVA_SPECIAL_PICKUP(oPickupFireGun, kPickupFireGun)
KESTRAVA_SPECIAL_PICKUP(oPickupLazer, kPickupLazer)
#undef KESTRAVA_SPECIAL_PICKUP

// Stands further on in the room than a special pickup and ends every special weapon just before it
// scrolls into view at the top; the ship's own fire starts again at once. Never drawn.
class oSpecialPickupEnd : public GameObject {
    KIND(oSpecialPickupEnd, GameObject)
public:
    static void declare(engine::Declare<oSpecialPickupEnd>& d);
    void onCreate() override { visible = false; }

private:
    void reached(oCollider&);
};

// ---- the weapons -------------------------------------------------------------------------------

// A part of a weapon: kept at an offset from the ship's centre, gone with the ship.
class ShipMounted : public GameObject {
public:
    void onEndStep() override;

protected:
    ShipMounted(double dx, double dy) : dx_(dx), dy_(dy) {}

private:
    double dx_, dy_;
};

// The frame that holds the four blades, strapped under the ship: its rails run round the ship.
class oCutterBase : public ShipMounted {
    KIND(oCutterBase, ShipMounted)
public:
    oCutterBase() : ShipMounted(0, -49) {}
    static void declare(engine::Declare<oCutterBase>& d);
};

// One row per blade: its place from the ship's centre, and which way it spins.
struct CutterKind {
    double dx, dy;
    double spin;  // degrees per frame; the angle starts again from 0 after a whole turn either way
};

// clang-format off
inline constexpr CutterKind kSpecialCutter1{-61, -126, +10};
inline constexpr CutterKind kSpecialCutter2{+62, -126, -10};
inline constexpr CutterKind kSpecialCutter3{-88,  +15, +10};
inline constexpr CutterKind kSpecialCutter4{+88,  +15, -10};
// clang-format on

// A spinning blade: kills every enemy it touches and stays.
class SpecialCutter : public ShipMounted {
public:
    void onStep() override;
    [[nodiscard]] const CutterKind& blade() const { return kind_; }

protected:
    explicit SpecialCutter(const CutterKind& kind) : ShipMounted(kind.dx, kind.dy), kind_(kind) {}
    template <typename T>
    static void declareBlade(engine::Declare<T>& d);
    void cut(oEnemyL1& enemy);

private:
    const CutterKind& kind_;
};

#define KESTRAVA_CUTTER(Name, Row)                               \
    class Name : public SpecialCutter {                          \
        KIND(Name, SpecialCutter)                                \
    public:                                                      \
        Name() : SpecialCutter(Row) {}                           \
        static void declare(engine::Declare<Name>& d);           \
    };
KESTRAVA_CUTTER(oSpecialCutter1, kSpecialCutter1)
KESTRAVA_CUTTER(oSpecialCutter2, kSpecialCutter2)
KESTRAVA_CUTTER(oSpecialCutter3, kSpecialCutter3)
KESTRAVA_CUTTER(oSpecialCutter4, kSpecialCutter4)
#undef KESTRAVA_CUTTER

class oFireGun : public ShipMounted {
    KIND(oFireGun, ShipMounted)
public:
    oFireGun() : ShipMounted(0, -131) {}
    static void declare(engine::Declare<oFireGun>& d);
};

// The fire gun's flame: its starting picture plays once, then the loop runs until the flame is
// ended; its ending picture shows for 13 frames before the flame and its gun are gone. It kills
// every enemy it touches and stays.
class oGunFire : public ShipMounted {
    KIND(oGunFire, ShipMounted)
public:
    static constexpr double kStartSpeed = 0.2, kLoopSpeed = 0.4, kEndSpeed = 0.2;
    static constexpr int kEndFrames = 13;

    oGunFire() : ShipMounted(0, -148) {}
    static void declare(engine::Declare<oGunFire>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onAnimationEnd() override;
    void describe(nlohmann::json& out) const override;

    void startEnding();
    [[nodiscard]] bool ending() const { return ending_; }
    // The gun this flame came out of.
    engine::Handle gun;

private:
    void burn(oEnemyL1& enemy);
    bool ending_ = false;
};

// The laser gun: one bullet every 2 frames from where it stands.
class oLazerGun : public ShipMounted {
    KIND(oLazerGun, ShipMounted)
public:
    static constexpr int kEveryFrames = 2;
    oLazerGun() : ShipMounted(0, -131) {}
    static void declare(engine::Declare<oLazerGun>& d);
    void onCreate() override { timer[0] = 1; }
    void onTimer(int n) override;
};

// Flies straight up at 30 px a frame through everything it kills, until it has left the view.
class oLazerBul : public GameObject {
    KIND(oLazerBul, GameObject)
public:
    static constexpr double kSpeed = 30, kPastTop = 24;
    static void declare(engine::Declare<oLazerBul>& d);
    void onCreate() override { setVspeed(-kSpeed); }
    void onStep() override;

private:
    void hit(oEnemyL1& enemy);
};

}  // namespace kestrava

// What the ship picks up on its way: the three candies (the game's currency), the star, the health
// pickup, and the short flash that every pickup leaves where it was taken.
//
// Candies and stars are pulled in by the ship's collector `oStarCollector`: in every frame of
// overlap they fly straight at it, one pixel per frame faster each frame; once out of its reach they
// keep their last speed and direction. Touching the ship itself takes them.
#pragma once

#include <string>
#include <string_view>

#include "core/object.h"

namespace kestrava {

class oPlayer;
class oStarCollector;

// The flash a pickup leaves behind: one animation frame every two game frames, then gone.
class oPickupAnim : public GameObject {
    KIND(oPickupAnim, GameObject)
public:
    static constexpr double kAnimationSpeed = 0.5;
    static void declare(engine::Declare<oPickupAnim>& d);
    void onCreate() override { imageSpeed = kAnimationSpeed; }
    void onAnimationEnd() override { destroy(); }
};

// Common ground of everything the collector pulls in.
class PulledPickup : public GameObject {
public:
    static constexpr double kStartPull = 8;
    double spd = kStartPull;  // the pull speed of the next frame of overlap, px per frame

    void onStep() override;
    void describe(nlohmann::json& out) const override;

protected:
    // Called from the members' declarations, where the collector's class is known.
    template <typename T>
    static void declarePull(engine::Declare<T>& d);
    void pulled(oStarCollector& collector);
};

// One row per candy: what taking it is worth, what it sounds like, and how fast it spins.
struct CandyKind {
    double value;
    engine::SoundRef sound;
    double rotSpd;  // degrees per frame
};

// clang-format off
inline constexpr CandyKind kCandy1{ 1, sndCandyPickup,        1};  // dropped by killed enemies
inline constexpr CandyKind kCandy2{40, sndCandySpecialPickup, 0};  // placed in the level rooms
inline constexpr CandyKind kCandy3{40, sndCandySpecialPickup, 1};  // placed in the level rooms
// clang-format on

class Candy : public PulledPickup {
public:
    double rotSpd = 0;

    void onStep() override;
    void describe(nlohmann::json& out) const override;
    [[nodiscard]] const CandyKind& candy() const { return kind_; }

protected:
    explicit Candy(const CandyKind& kind) : rotSpd(kind.rotSpd), kind_(kind) {}
    template <typename T>
    static void declareCandy(engine::Declare<T>& d, engine::SpriteRef picture);
    void taken(oPlayer& ship);

private:
    const CandyKind& kind_;
};

class oCandy1 : public Candy {
    KIND(oCandy1, Candy)
public:
    oCandy1() : Candy(kCandy1) {}
    static void declare(engine::Declare<oCandy1>& d);
};

class oCandy2 : public Candy {
    KIND(oCandy2, Candy)
public:
    oCandy2() : Candy(kCandy2) {}
    static void declare(engine::Declare<oCandy2>& d);
};

class oCandy3 : public Candy {
    KIND(oCandy3, Candy)
public:
    oCandy3() : Candy(kCandy3) {}
    static void declare(engine::Declare<oCandy3>& d);
};

// Pulled in like a candy; taking it gives nothing.
class oStar : public PulledPickup {
    KIND(oStar, PulledPickup)
public:
    static void declare(engine::Declare<oStar>& d);

private:
    void taken(oPlayer& ship);
};

// A quarter of the ship's health back, never above full.
class oPickupHealth : public GameObject {
    KIND(oPickupHealth, GameObject)
public:
    static constexpr double kHeal = 25;
    static void declare(engine::Declare<oPickupHealth>& d);

private:
    void taken(oPlayer& ship);
};

// Registers the candies, health, stars and the heads-up bars (the game's assembly calls it before any room loads).
void registerPickupKinds();

}  // namespace kestrava

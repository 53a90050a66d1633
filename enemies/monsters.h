// The ground monsters `oMonster1` … `oMonster72`: creatures that stand still in the room, watch the
// ship with eyes of their own, and die under the ship's fire; and the ring shooter
// `oMonster2Shooting`, a ground monster that throws rings of shots once it has come into view.
//
// The fourteen monsters and their eleven eye objects are two families, each one class driven by a
// table row per member (monsters.cpp) and registered under every member's name.
#pragma once

#include <array>
#include <vector>

#include "core/shared_kinds.h"

namespace kestrava {

class oCollider;
class oCollider2;

// How an eye follows the ship.
enum class EyeLook {
    LowerHalf,  // toward the ship, but never outside 200..340 degrees
    Ship,       // toward the ship, whatever the direction
};

struct EyeKind {
    const char* name;  // oMonster1Eye …
    engine::SpriteRef picture;
    EyeLook look;
};

struct EyePlace {
    const char* eye;  // the eye object
    double dx, dy;    // from the monster's position, y downward
};

struct MonsterKind {
    const char* name;          // oMonster1 …
    engine::SpriteRef picture;
    double Globals::*health;   // the level's health for this monster; nullptr for a fixed health
    double fixedHealth;
    int eyeCount;
    std::array<EyePlace, 2> eyes;
};

// An eye of a ground monster. It never moves; each frame it turns toward the ship, and keeps its last
// angle while there is no ship.
class MonsterEye : public GameObject {
    KIND(MonsterEye, GameObject)
public:
    static constexpr double kLowest = 200, kHighest = 340;
    explicit MonsterEye(const EyeKind* kind = nullptr) : kind_(kind) {}
    void onStep() override;

    // The angle that an eye of the given look shows for a direction to the ship.
    [[nodiscard]] static double angleFor(EyeLook look, double direction);

private:
    const EyeKind* kind_;
};

class GroundMonster : public oEnemyL1 {
    KIND(GroundMonster, oEnemyL1)
public:
    // The kinds of its eyes, in the order of its row's places, as their registration made them.
    using EyeKinds = std::array<engine::KindId, 2>;
    explicit GroundMonster(const MonsterKind* kind = nullptr, EyeKinds eyeKinds = {engine::kNoKind, engine::kNoKind})
        : kind_(kind), eyeKinds_(eyeKinds) {}
    static void declare(engine::Declare<GroundMonster>& d);
    void onCreate() override;
    void onDestroy() override;

    // Fallen out of play below the view: gone with its eyes, without blast, sound, score or candy.
    virtual void onFallBehind(oCollider2&);

    [[nodiscard]] const std::vector<engine::Handle>& eyes() const { return eyes_; }

protected:
    const MonsterKind* kind_;
    EyeKinds eyeKinds_;
    std::vector<engine::Handle> eyes_;
};

// The ring shooter: disarmed until it first comes into view at the top, then every 60 frames a ring
// of eight shots in the eight main directions.
class oMonster2Shooting : public GroundMonster {
    KIND(oMonster2Shooting, GroundMonster)
public:
    static constexpr int kRingTimer = 9, kRingEvery = 60, kRingShots = 8;
    static constexpr double kHealth = 20;
    oMonster2Shooting();
    static void declare(engine::Declare<oMonster2Shooting>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onFallBehind(oCollider2&) override;
    void describe(nlohmann::json& out) const override;

    [[nodiscard]] bool armed() const { return armed_; }
    [[nodiscard]] const std::vector<engine::Handle>& lastRing() const { return lastRing_; }

private:
    void comesIntoView(oCollider&);

    bool armed_ = false;
    std::vector<engine::Handle> lastRing_;
};

void registerMonsterKinds();

}  // namespace kestrava

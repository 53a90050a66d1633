// The turret shooters `oShooter01` … `oShooter71`: armed enemies that stand in the level (or glide
// along a path), wake when they come into view at the top, and fire bursts of volleys while they
// spin on the spot or turn toward the ship; each leaves a wreck when it falls. Also the walker
// `oShooter72`, the dropper `oShooter72Still`, the turrets' shots and the homing missile.
//
// The thirteen turrets are one family, one class driven by a member row and a volley row each
// (turrets.cpp), registered under every member's name; so are their wrecks and their plain shots.
#pragma once

#include <array>
#include <string_view>

#include "core/rules.h"
#include "core/shared_kinds.h"
#include "enemies/shots.h"

namespace engine {
class ParticleSystem;
}

namespace kestrava {

// The path that a travelling enemy follows when its room or spawner gives it none.
inline constexpr std::string_view kDefaultPath = "pDefault";
inline constexpr double kDefaultPathSpeed = 5;

// A travelling enemy's placed values: the number of its path (`pName`, below 0 for the common
// default path) and its speed along it (`pSpeed`). The room gives them right after creation.
struct TravelValues {
    double pName = -1;
    double pSpeed = kDefaultPathSpeed;
    // Takes `pName` or `pSpeed` from a room; false for any other value.
    bool take(std::string_view name, const engine::PropertyValue& value);
    // Starts the path from where the instance stands, carrying on from its end each time it ends
    // (or stopping there). A path that does not exist (rooms and schedules are checked at load)
    // leaves the enemy standing.
    void start(engine::Instance& self, engine::PathEnd end = engine::PathEnd::Continue) const;
};

// How far below the view's top an enemy is gone from play: a screen and a half-margin, or for a few
// the logical screen's height and the same margin.
inline constexpr double kBelowView = kMenuRoomHeight + 150, kBelowShortView = kBaseViewHeight + 150;

// ---- the member rows --------------------------------------------------------------------------------

enum class Wake { ViewTop, Creation };          // when it may first fire
enum class Turn { Spins, Aims, None };
enum class KeepsAngle { Always, Never, OnBulletDeath };  // whether its wreck shows its drawing angle
enum class Reward { Points, Candy };             // 70 points, or a candy on every death and no points

struct TurretKind {
    const char* name;            // oShooter01 …; its picture is the same name with `s` for `o`
    double Globals::*health;
    double Globals::*cadence;    // nullptr: `fixedCadence`
    double fixedCadence;
    double Globals::*volleys;    // nullptr: one volley a burst
    Wake wakes;
    Turn turn;
    bool moves;
    int burstGap;
    const char* wreck;
    KeepsAngle keepsAngle;
    Reward reward;
    bool consumesBullet;
    engine::SpriteRef base;      // picture drawn under it, unrotated (empty for none)
    engine::SpriteRef light;     // picture drawn over it while its light is on (empty for none)
    double belowView;            // gone below view top + this
};

// One muzzle of a volley. A turned muzzle stands `distance` from the turret in the direction
// (drawing angle + `offset`) and fires toward (drawing angle + `flight`); a fixed muzzle stands at
// (dx, dy) from the turret and fires toward `flight` whatever the turret's angle.
struct Muzzle {
    bool turned;
    double distance, offset;     // turned muzzles
    double dx, dy;               // fixed muzzles
    double flight;
};

struct Volley {
    const char* shot;
    int count;
    std::array<Muzzle, 6> muzzles;
};

// ---- the turrets -------------------------------------------------------------------------------------

// What the turrets, the walker and the dropper share: a travelling enemy's placed values, the fall
// below the view, and the big blast of a falling turret.
class TurretBody : public oEnemyL1 {
    KIND(TurretBody, oEnemyL1)
public:
    static constexpr double kReward = 70;
    TravelValues travel;

    bool setProperty(std::string_view name, const engine::PropertyValue& value) override;
    void describe(nlohmann::json& out) const override;
    // Shot down or killed by a power: 70 points and the big blast. Rammed: the ship takes
    // `enemyPower` and there is no reward.
    void onShotDown() override { blowUp(true); }
    void onPowerKill() override { blowUp(true); }
    void onRam(oPlayer& ship) override;

protected:
    // Whether it takes a path and speed from its room.
    [[nodiscard]] virtual bool travels() const { return false; }
    // Gone below view top + `below`, without blast or reward. Says whether it went.
    bool fallenBelow(double below);
    // The blast; the reward, when there is one; the turret is removed.
    void blowUp(bool rewarded, Reward reward = Reward::Points);
};

class Turret : public TurretBody {
    KIND(Turret, TurretBody)
public:
    // Timers: the burst (every `shootFrequency`), the rest of the burst (every burst gap), the start
    // of the path one frame after creation, and the light of a turret that has one.
    enum Timer : int { kBurst = 0, kBurstRest = 1, kPathStart = 3 };
    static constexpr double kSpin = 3;
    static constexpr int kLightEvery = 30;

    // The kinds of its shot and wreck come with the row, found once when the family registers.
    explicit Turret(const TurretKind* kind = nullptr, const Volley* volley = nullptr, engine::KindId shot = engine::kNoKind,
                    engine::KindId wreck = engine::kNoKind)
        : kind_(kind), volley_(volley), shotKind_(shot), wreckKind_(wreck) {}
    static void declare(engine::Declare<Turret>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;
    void describe(nlohmann::json& out) const override;

    void onBulletHit(oPlayerBullet1& bullet) override;
    void onShotDown() override;
    void onPowerKill() override;
    void onRam(oPlayer& ship) override;

    // The aiming turn: from `angle` toward `target` along the shorter arc, at most `most` degrees.
    [[nodiscard]] static double turnToward(double angle, double target, double most);

    double canShoot = 0;
    double shootFrequency = 0;
    double bulletVolume = 0;
    [[nodiscard]] const TurretKind& row() const { return *kind_; }
    [[nodiscard]] bool lightOn() const { return lightOn_; }

private:
    void comesIntoView(oCollider&);
    void fireVolley();
    void leaveWreck(bool keepAngle);
    [[nodiscard]] double volleysPerBurst() const;
    [[nodiscard]] bool travels() const override { return kind_ && kind_->moves; }

    const TurretKind* kind_;
    const Volley* volley_;
    engine::KindId shotKind_, wreckKind_;
    engine::SpriteId baseSprite_ = engine::kNoSprite, lightSprite_ = engine::kNoSprite;
    bool lightOn_ = false;
    int lightFrames_ = 0;
};

// The walker: no gun; it walks its path, facing the way it goes.
class oShooter72 : public TurretBody {
    KIND(oShooter72, TurretBody)
public:
    static void declare(engine::Declare<oShooter72>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;

protected:
    [[nodiscard]] bool travels() const override { return true; }
};

// The dropper: stands until it comes into view, then falls toward the ship; every player bullet
// costs it 1 health, however strong.
class oShooter72Still : public TurretBody {
    KIND(oShooter72Still, TurretBody)
public:
    static void declare(engine::Declare<oShooter72Still>& d);
    void onCreate() override;
    void onStep() override;
    void onBulletHit(oPlayerBullet1& bullet) override;

private:
    void falls(oCollider&);
};

// What a fallen turret leaves: it keeps the turret's place (and, where its row says so, its angle).
class TurretWreck : public GameObject {
    KIND(TurretWreck, GameObject)
public:
    explicit TurretWreck(double belowView = kBelowView) : belowView_(belowView) {}
    static void declare(engine::Declare<TurretWreck>& d);
    void onStep() override;

private:
    double belowView_;
};

// ---- the shots ---------------------------------------------------------------------------------------

enum class ShotFace { AlongFlight, Spins, Unchanged };

struct TurretShotKind {
    const char* name;
    double speed;
    ShotFace face;
    double margin;  // the shot box's right and bottom margin (300 for the common box)
    bool fixedDirection;
    double direction;  // the direction it sets itself, when fixed
};

// A turret's plain shot: its maker gives it a place and a flight direction; it flies at its speed,
// hurts the ship by `enemyBulPower` and is gone outside its shot box.
class TurretShot : public oShooterBullet {
    KIND(TurretShot, oShooterBullet)
public:
    static constexpr double kSpin = 10;
    explicit TurretShot(const TurretShotKind* kind = nullptr) : kind_(kind) {}
    static void declare(engine::Declare<TurretShot>& d);
    void onCreate() override;
    void onStep() override;
    // The maker's flight direction; the shot sets its own speed and face.
    void aim(double direction);

private:
    void hitShip(oPlayer&) { strike(g().enemyBulPower); }
    const TurretShotKind* kind_;
};

// The homing missile: it sets off on a heading of its own, turns 4 degrees a frame toward the ship
// by a plain comparison of the two directions (so not always the short way round), leaves a trail of
// red and yellow sparks, takes three hits of any strength and blows up after 180 frames.
class oShooter32Bul : public oShooterBullet {
    KIND(oShooter32Bul, oShooterBullet)
public:
    static constexpr double kSpeed = 7, kTurn = 4, kCreep = 0.1, kHealth = 3;
    static constexpr int kLifeTimer = 1, kLife = 180;
    static void declare(engine::Declare<oShooter32Bul>& d);
    void onCreate() override;
    void onStep() override;
    void onEndStep() override { imageAngle = heading + 90; }
    void onTimer(int n) override;
    void describe(nlohmann::json& out) const override;

    double heading = 0;
    double health = kHealth;

    // The plain numeric turn: a heading below the target grows, one above it shrinks (wrapping below
    // 0 to 360 up).
    [[nodiscard]] static double steer(double heading, double target);
    [[nodiscard]] engine::ParticleSystem* trail() const { return trail_; }

private:
    void hitByBullet(oPlayerBullet1&);
    void hitShip(oPlayer&);
    void blowUp();

    engine::ParticleSystem* trail_ = nullptr;
    int redSpark_ = 0, yellowSpark_ = 0;
};

// The member rows, for tests and tools.
[[nodiscard]] const TurretKind* turretKind(std::string_view name);
[[nodiscard]] const Volley* turretVolley(std::string_view name);

void registerTurretKinds();

}  // namespace kestrava

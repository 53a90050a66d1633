// The flying monsters that the level schedules release from the edges of the view: the winged eye
// `oMon11` with its eye and wings, its tougher cousin `oMon112` and the standing `oMon11Static`; the
// bomber `oMon2` and its bomb; the spinning bubble `oMon3` and the rider that falls out of it.
#pragma once

#include <string_view>

#include "enemies/shots.h"
#include "enemies/turrets.h"

namespace kestrava {

class oCollider2;

// What a spawner gives a flyer or a snake head between its creation and its first frame: the path,
// the speed along it (15 unless told) and `ang`, the angle the bomber takes off its flight direction.
struct SpawnValues {
    static constexpr double kDefaultSpeed = 15;
    TravelValues travel{-1, kDefaultSpeed};
    double ang = 0;

    // Takes `ang`, `pName` or `pSpeed`; false for any other value.
    bool take(std::string_view name, const engine::PropertyValue& value);
    void describe(nlohmann::json& out) const;
};

// What every flyer shares: the spawn values, the path that starts one frame after creation, and
// leaving play below the view or at the path's end without reward.
class Flyer : public oEnemyL1 {
    KIND(Flyer, oEnemyL1)
public:
    static constexpr int kPathStartTimer = 0;
    SpawnValues spawn;

    static void declare(engine::Declare<Flyer>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onPathEnd() override;
    bool setProperty(std::string_view name, const engine::PropertyValue& value) override;
    void describe(nlohmann::json& out) const override;

protected:
    // Whether it winds along its path again from the end point instead of leaving there.
    [[nodiscard]] virtual bool repeatsPath() const { return false; }
    // Whether it flies a path at all (the standing winged eye does not).
    [[nodiscard]] virtual bool flies() const { return true; }

private:
    void fallsBehind(oCollider2&) { destroy(); }
};

// ---- the winged eyes -------------------------------------------------------------------------------

// The eye and the flapping wings of a winged eye: drawn at their owner's place, nothing else.
class oMon11Eye : public GameObject {
    KIND(oMon11Eye, GameObject)
public:
    static void declare(engine::Declare<oMon11Eye>& d);
};

class oMon11Wings : public GameObject {
    KIND(oMon11Wings, GameObject)
public:
    static constexpr double kFlap = 0.4;
    static void declare(engine::Declare<oMon11Wings>& d);
    void onCreate() override { imageSpeed = kFlap; }
};

// How a winged eye is rewarded and how it flies.
struct WingedEyeKind {
    const char* name;
    engine::SpriteRef picture;
    double Globals::*health;          // nullptr: the common 3
    double Globals::*shootFrequency;  // nullptr: never shoots
    bool flies;
    bool repeatsPath;
    bool shootsRarely;                // only one in four ever opens fire
    bool tollPerHit;                  // every hit costs 34, the kill nets 16 and a candy
};

class WingedEye : public Flyer {
    KIND(WingedEye, Flyer)
public:
    static constexpr int kShotTimer = 1;
    static constexpr double kReward = 16, kToll = 34;
    static constexpr double kEyeBelow = 10, kWingsAbove = 80;  // eye at (x, y - 10), wings at (x, y - 80)

    explicit WingedEye(const WingedEyeKind* kind = nullptr) : kind_(kind) {}
    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onTimer(int n) override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void onBulletHit(oPlayerBullet1& bullet) override;
    void onPowerKill() override;
    void onRam(oPlayer& ship) override;

    // Whether a point is in view by the winged eyes' rule: strictly inside the view across, or
    // strictly inside it down; either is enough.
    [[nodiscard]] static bool inViewRule(const engine::View& v, double px, double py);

    double canShoot = 0;
    double shootFrequency = 0;
    [[nodiscard]] engine::Handle eye() const { return eye_; }
    [[nodiscard]] engine::Handle wings() const { return wings_; }
    [[nodiscard]] const WingedEyeKind& row() const { return *kind_; }

protected:
    [[nodiscard]] bool repeatsPath() const override { return kind_ && kind_->repeatsPath; }
    [[nodiscard]] bool flies() const override { return kind_ && kind_->flies; }

private:
    void blast();
    const WingedEyeKind* kind_;
    engine::Handle eye_, wings_;
};

// ---- the bomber and its bomb ------------------------------------------------------------------------

class oMon2 : public Flyer {
    KIND(oMon2, Flyer)
public:
    static constexpr int kBombTimer = 3, kFirstBomb = 30, kBombEvery = 65;
    static constexpr double kReward = 36;
    static void declare(engine::Declare<oMon2>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void onShotDown() override;
    void onPowerKill() override;
};

// The bomb: it drops fast and falls faster, pointing down, and costs the ship 5 where it lands.
class oMon2Bul : public oShooterBullet {
    KIND(oMon2Bul, oShooterBullet)
public:
    static constexpr double kDrop = 10, kGravity = 0.1, kDamage = 5, kBelowView = kBaseViewHeight + 80;
    static void declare(engine::Declare<oMon2Bul>& d);
    void onCreate() override;
    void onStep() override;

private:
    void hitShip(oPlayer&) { strike(kDamage); }
};

// ---- the bubble and its rider ------------------------------------------------------------------------

class oMon3 : public Flyer {
    KIND(oMon3, Flyer)
public:
    static constexpr double kReward = 27, kSpin = 3;
    static void declare(engine::Declare<oMon3>& d);
    void onCreate() override;
    void onStep() override;
    void onShotDown() override;
    void onPowerKill() override { onShotDown(); }
    void onRam(oPlayer& ship) override;

private:
    void burst();
};

// The rider of a burst bubble: it hops up and falls out of the picture; it touches nothing.
class oMon3Falling : public GameObject {
    KIND(oMon3Falling, GameObject)
public:
    static constexpr double kHop = 10, kGravity = 0.5;
    static constexpr int kLife = 240;
    static void declare(engine::Declare<oMon3Falling>& d);
    void onCreate() override;
    void onTimer(int n) override {
        if (n == 0) destroy();
    }
};

[[nodiscard]] const WingedEyeKind* wingedEyeKind(std::string_view name);

void registerFlyerKinds();

}  // namespace kestrava

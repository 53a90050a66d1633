// Bosses 2 and 3, the gun platforms of chapters 2 and 3: armoured barges that hover over a ground
// that keeps scrolling slowly. Their side guns must go first, and what the guns take counts against
// the boss as well; once the side guns are gone the middle gun wakes. Boss 3 also burns a laser down
// the screen every 600 frames. The two share one frame (GunPlatform) and one side gun (SideGun); each
// boss, gun, wreck and shot is a row of the tables in platforms.cpp.
#pragma once

#include <vector>

#include "bosses/arena.h"

namespace kestrava {

struct PlatformKind;
struct SideGunKind;
struct PlatformShotKind;

// ---- the platforms ------------------------------------------------------------------------------

class GunPlatform : public BossBody {
    KIND(GunPlatform, BossBody)
public:
    enum Timer : int {
        kLight = 4,    // boss 2: its warning lamps blink
        kLaser = 5,    // boss 3: every 600 frames, the laser
        kHold = 3,     // every frame once settled: the view held over the scrolling ground
        kWander = 6,   // every 120 frames (the first 60 after settling): move or stand
        kSettle = 7,   // 70 (75) frames after arrival: the view is held
        kBar = 9,      // 50 frames after arrival: the boss bar
        kDarken = 11,  // 25 frames after arrival: the darkening
    };
    static constexpr int kBarFrames = 50, kDarkenFrames = 25, kFirstWander = 60, kWanderEvery = 120;
    static constexpr double kWanderSpeed = 4;
    // Once settled the ground goes on scrolling under the platform, and the upper scenery with it.
    static constexpr double kGroundSpeed = 2, kUpperSpeed = 1;

    explicit GunPlatform(const PlatformKind* kind = nullptr) : kind_(kind) {}
    static void declare(engine::Declare<GunPlatform>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onEndStep() override;
    void describe(nlohmann::json& out) const override;

    double arrived = 0;
    double healthTemp = 0;  // `bossHealth` when the fight began: the bar's full length

    [[nodiscard]] engine::Handle middleGun() const { return middle_; }
    [[nodiscard]] const std::vector<engine::Handle>& sideGuns() const { return sides_; }
    [[nodiscard]] const PlatformKind& row() const { return *kind_; }
    // The boss's parts and shots, all gone at its defeat, whichever part runs it.
    [[nodiscard]] virtual BossParts parts() const = 0;

protected:
    // What it does besides the shared frame, at arrival, at each pick of timer 6 and at each frame's end.
    virtual void arrives() {}
    virtual void wanders() {}
    virtual void endsFrame() {}
    [[nodiscard]] virtual engine::KindId middleGunKind() const = 0;
    void defeat();
    // Whether a bullet or projectile lying there is one of its guns' to take.
    [[nodiscard]] bool aGunTakes(const engine::Instance& shot) const;
    [[nodiscard]] bool partTakes(const engine::Instance& projectile) const override { return aGunTakes(projectile); }

    engine::Handle middle_;
    std::vector<engine::Handle> sides_;

private:
    void comesIntoView(oCollider&);
    void holdOverGround();

    const PlatformKind* kind_;
};

// Boss 2, the steel war-barge: bullets that strike its hull stop with a small spark; its lamps
// blink; its middle gun fires only while the barge stands.
class oBoss2 : public GunPlatform {
    KIND(oBoss2, GunPlatform)
public:
    static constexpr int kFirstLight = 30, kLightEvery = 10;
    static constexpr double kLightDy = -49;
    oBoss2();
    static void declare(engine::Declare<oBoss2>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onDraw(engine::Draw& d) override;

    double light = 0;

protected:
    void wanders() override;
    [[nodiscard]] engine::KindId middleGunKind() const override;

public:
    [[nodiscard]] BossParts parts() const override;

private:
    void stopsBullet(oPlayerBullet1& bullet);
};

// Boss 3, the red fortress: three side guns, a reactor core that is never shielded, a laser.
class oBoss3 : public GunPlatform {
    KIND(oBoss3, GunPlatform)
public:
    static constexpr int kLaserEvery = 600;
    static constexpr double kLaserDx = 20, kLaserDy = 141;
    oBoss3();
    static void declare(engine::Declare<oBoss3>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onDestroy() override;

    [[nodiscard]] engine::Handle collision() const { return col_; }

protected:
    void arrives() override;
    void endsFrame() override;
    [[nodiscard]] engine::KindId middleGunKind() const override;

public:
    [[nodiscard]] BossParts parts() const override;

private:
    engine::Handle col_;
};

// Boss 3's hull: player bullets stop on it with a small spark and do no harm.
class oBoss3Col : public GameObject {
    KIND(oBoss3Col, GameObject)
public:
    static void declare(engine::Declare<oBoss3Col>& d);
    void onCreate() override { visible = false; }

private:
    void stopsBullet(oPlayerBullet1& bullet);
};

// ---- the guns -----------------------------------------------------------------------------------

// What every platform gun shares: a firing cycle (timer 2) that opens and closes its volleys (timer 1,
// every 10 frames) and a recoil (timer 0). The guns are enemy bodies, so the bot lines up under them
// and powers reach them through their projectiles; a power's kill and the ship's touch do nothing to
// them (the hull does the ship's harm).
class PlatformGun : public oEnemyL1 {
    KIND(PlatformGun, oEnemyL1)
public:
    enum Timer : int { kRecoil = 0, kVolley = 1, kCycle = 2 };
    static constexpr int kVolleyEvery = 10, kFirstVolley = 10, kFirstCycle = 60, kRecoilEvery = 15;
    static constexpr double kKick = 15, kSettleBack = 1;

    static void declare(engine::Declare<PlatformGun>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void onPowerKill() override {}
    void onRam(oPlayer&) override {}
    // A bullet's hit: `playerBulStrength` off, the bullet spent.
    void onBulletHit(oPlayerBullet1& bullet) override;
    void describe(nlohmann::json& out) const override;

    // A firing cycle from its start: the gun rests first, then fires.
    void startCycle(bool withRecoil);
    // The cycle stopped, its timers off.
    void stopCycle();

    double canShoot = 0;
    double restY = 0;      // its height at rest, where the recoil settles
    engine::Handle owner;  // the boss it hangs from

protected:
    [[nodiscard]] virtual int firesFor() const = 0;
    [[nodiscard]] virtual int restsFor() const = 0;
    virtual void volley() = 0;
    // The boss it hangs from.
    [[nodiscard]] GunPlatform* platform() const;
    // `bossHealth` (and the gun's own, for side guns) less the damage, with its red spark.
    virtual void takes(double damage, double sparkX, double sparkY);
    // Whether it still stands after a hit (a gun that does shines white a moment).
    [[nodiscard]] virtual bool stands() const { return !bossBeaten(g()); }
    void struckByPower(oPowerProjectile& projectile);
};

struct SideGunKind {
    const char* name;
    double dx, dy;           // from the boss
    bool placedInHeight;     // placed at the boss's height as well every frame (so no recoil shows)
    int firesFor, restsFor;  // the firing cycle
    int shots;               // a volley: one shot straight down, or three in a fan
    bool diesAtOne;          // dies at `gunHealth` 1 (else only below 1)
    bool counted;            // its death lowers `gunsCount`
    const char* wreck;
};

class SideGun : public PlatformGun {
    KIND(SideGun, PlatformGun)
public:
    explicit SideGun(const SideGunKind* kind = nullptr) : kind_(kind) {}
    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void describe(nlohmann::json& out) const override;

    double gunHealth = 0;
    [[nodiscard]] const SideGunKind& row() const { return *kind_; }
    [[nodiscard]] bool dead() const;

protected:
    [[nodiscard]] int firesFor() const override;
    [[nodiscard]] int restsFor() const override;
    void volley() override;
    void takes(double damage, double sparkX, double sparkY) override;
    [[nodiscard]] bool stands() const override { return !dead() && PlatformGun::stands(); }

private:
    const SideGunKind* kind_;
};

// Boss 2's middle gun: shuttered until both side guns are gone (bullets pass it by), then it takes
// hits and fires its three barrels while the barge stands.
class oBoss2MiddleGun : public PlatformGun {
    KIND(oBoss2MiddleGun, PlatformGun)
public:
    static constexpr double kCentreDy = 80, kTwinDx = 24, kTwinDy = 194;
    static void declare(engine::Declare<oBoss2MiddleGun>& d);
    void onStep() override;
    void onEndStep() override;
    void onBulletHit(oPlayerBullet1& bullet) override;
    [[nodiscard]] bool countsHits() const override { return g().midGunActivated == 1; }

protected:
    [[nodiscard]] int firesFor() const override { return 30; }
    [[nodiscard]] int restsFor() const override { return 60; }
    void volley() override;
};

// Boss 3's reactor core: always open to hits; once the side guns are gone it fires eight ways in
// its cycle for good.
class oBoss3MiddleGun : public PlatformGun {
    KIND(oBoss3MiddleGun, PlatformGun)
public:
    static void declare(engine::Declare<oBoss3MiddleGun>& d);
    void onCreate() override;
    void onStep() override;
    void onEndStep() override;

protected:
    [[nodiscard]] int firesFor() const override { return 60; }
    [[nodiscard]] int restsFor() const override { return 60; }
    void volley() override;
};

// What a side gun leaves: it keeps to its gun's place beside the boss.
class GunWreck : public GameObject {
    KIND(GunWreck, GameObject)
public:
    explicit GunWreck(const SideGunKind* gun = nullptr) : gun_(gun) {}
    void onEndStep() override;

    engine::Handle owner;  // the boss its gun hung from

private:
    const SideGunKind* gun_;
};

// ---- the shots ----------------------------------------------------------------------------------

struct PlatformShotKind {
    const char* name;
    double speed;
    double spin;    // degrees a frame its picture turns
    double damage;  // off the ship's health
    bool sounds;    // plays the gun's crack as it leaves
};

class PlatformShot : public oShooterBullet {
    KIND(PlatformShot, oShooterBullet)
public:
    static constexpr double kBelowView = kMenuRoomHeight + 100, kOutside = 200;
    explicit PlatformShot(const PlatformShotKind* kind = nullptr) : kind_(kind) {}
    static void declare(engine::Declare<PlatformShot>& d);
    void onCreate() override;
    void onStep() override;
    // Sets off in its maker's direction at its own speed.
    void aim(double direction);

private:
    void hitShip(oPlayer&) { strike(kind_->damage); }
    const PlatformShotKind* kind_;
};

// ---- boss 3's laser -----------------------------------------------------------------------------

// The laser's lens under the core: after 60 frames the beam pours out, a segment every frame, with
// its hum; after 180 it is gone. The boss stands while it burns.
class oBoss3Lazer : public GameObject {
    KIND(oBoss3Lazer, GameObject)
public:
    enum Timer : int { kBeam = 0, kEnd = 1, kHum = 2 };
    static constexpr int kWarm = 60, kLasts = 180;
    static void declare(engine::Declare<oBoss3Lazer>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    void onDestroy() override;

private:
    engine::SoundHandle hum_ = 0;
    bool humming_ = false;
};

// A segment of the beam: it falls 40 pixels a frame and burns 50 health off the ship in every frame
// they touch; the shield does not stop it.
class oBoss3LazerBul : public GameObject {
    KIND(oBoss3LazerBul, GameObject)
public:
    static constexpr double kFall = 40, kTall = 2, kDamage = 50, kBelowView = kMenuRoomHeight + 100;
    static void declare(engine::Declare<oBoss3LazerBul>& d);
    void onCreate() override;
    void onStep() override;

private:
    void burns(oPlayer&);
};

void registerPlatformKinds();

}  // namespace kestrava

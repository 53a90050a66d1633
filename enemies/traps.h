// The traps: hazards placed in the levels that no shot brings down. Most kill the ship outright on
// contact; they wake as they come into view at the top, and leave, with their sounds, once they have
// sunk far below it. The snowball `oSnowBall` rolls down at the ship; the gear cutter `oGearCutter`
// and the spike sphere `oSpikeSphere` spin along their paths; the flame pipes `oPipeL` and `oPipeR`
// burn and pause by turns through their flames `oFireAnimLoop` and `oFireAnimLoop2`; the crushing
// studs `oStudsL` and `oStudsR` slam together across the level; the swarm trigger `oShake` shakes the
// ground while a swarm buzzes past.
//
// Traps are not enemy bodies: the powers strike enemy bodies, and a hazard that cannot be shot is not
// cleared by a power either. Members that differ only by numbers are one class and a row each.
#pragma once

#include <string_view>

#include "core/shared_kinds.h"
#include "engine/audio.h"
#include "enemies/turrets.h"

namespace kestrava {

// What every trap shares: the looping sound it may keep (stopped, by its own handle, whenever the
// trap goes, so that one trap falling silent leaves the others of its kind playing) and the fall out
// of play far below the view.
class Trap : public GameObject {
    KIND(Trap, GameObject)
public:
    void onDestroy() override { stopLoop(); }
    void onRoomEnd() override { stopLoop(); }
    [[nodiscard]] engine::SoundHandle loop() const { return loop_; }

protected:
    void startLoop(engine::SoundRef sound);
    void stopLoop();
    // Gone once below view top + one screen (1728) + `margin`. Says whether it went.
    bool fallenBelow(double margin);

private:
    engine::SoundHandle loop_ = engine::kNoSound;
};

// A trap that kills the ship that touches it, whatever its health.
class DeadlyTrap : public Trap {
    KIND(DeadlyTrap, Trap)
public:
    static void declare(engine::Declare<DeadlyTrap>& d) { d.touching(&DeadlyTrap::kills); }

private:
    void kills(oPlayer&) { g().playerHealth = 0; }
};

// ---- the snowball ------------------------------------------------------------------------------------

// Lies still until it comes into view, then rolls down at 20 pixels a frame and shakes the screen for
// as long as it touches the view's top. The ship's bullets pass through it.
class oSnowBall : public DeadlyTrap {
    KIND(oSnowBall, DeadlyTrap)
public:
    static constexpr double kRoll = 20, kShake = 50, kGoneBelow = 250;
    static void declare(engine::Declare<oSnowBall>& d);
    void onCreate() override;
    void onStep() override;
    void describe(nlohmann::json& out) const override;
    bool triggered = false;

private:
    void rolls(oCollider&);
};

// ---- the spinning traps ------------------------------------------------------------------------------

struct SpinnerKind {
    const char* name;
    double scale;
    double spin;                 // degrees a frame, clockwise
    engine::SoundRef sound;      // looped from its first sight (empty for none)
    double goneBelow;            // margin below the screen where it leaves
};

// Spins on the spot while it follows its path (placed `pName`, `pSpeed`, carrying on from each end),
// catches the ship's bullets with a spark and takes no harm from them.
class SpinningTrap : public DeadlyTrap {
    KIND(SpinningTrap, DeadlyTrap)
public:
    enum Timer : int { kPathStart = 0 };
    explicit SpinningTrap(const SpinnerKind* kind = nullptr) : kind_(kind) {}
    static void declare(engine::Declare<SpinningTrap>& d);
    void onCreate() override;
    void onStep() override;
    void onTimer(int n) override;
    bool setProperty(std::string_view name, const engine::PropertyValue& value) override;
    void describe(nlohmann::json& out) const override;

    TravelValues travel;
    bool triggered = false;
    [[nodiscard]] const SpinnerKind& row() const { return *kind_; }

private:
    void seen(oCollider&);
    void catches(oPlayerBullet1& bullet);
    const SpinnerKind* kind_;
};

class oGearCutter : public SpinningTrap {
    KIND(oGearCutter, SpinningTrap)
public:
    oGearCutter();
    static void declare(engine::Declare<oGearCutter>& d);
};

class oSpikeSphere : public SpinningTrap {
    KIND(oSpikeSphere, SpinningTrap)
public:
    oSpikeSphere();
    static void declare(engine::Declare<oSpikeSphere>& d);
};

// ---- the flame pipes and their flames ------------------------------------------------------------------

// A pipe's flame: it burns looping its roar, and it is the part of the pipe that kills.
struct FlameKind {
    const char* name;
    double angle;  // the two pipes' flames point opposite ways across the level
};

class Flame : public DeadlyTrap {
    KIND(Flame, DeadlyTrap)
public:
    static constexpr double kAnimation = 0.4, kXscale = 1.5, kYscale = 3;
    explicit Flame(const FlameKind* kind = nullptr) : kind_(kind) {}
    static void declare(engine::Declare<Flame>& d);
    void onCreate() override;

private:
    const FlameKind* kind_;
};

class oFireAnimLoop : public Flame {
    KIND(oFireAnimLoop, Flame)
public:
    oFireAnimLoop();
};

class oFireAnimLoop2 : public Flame {
    KIND(oFireAnimLoop2, Flame)
public:
    oFireAnimLoop2();
};

struct PipeKind {
    const char* name;
    engine::KindId (*flame)();
    double flameDx;  // where its flame stands, from the pipe's origin
};

// From its first sight it burns `gap` frames and pauses `gap` frames by turns (placed `gap`, 60 by
// default), for as long as it lives. The pipe itself is harmless; it stops the ship's bullets.
class FlamePipe : public Trap {
    KIND(FlamePipe, Trap)
public:
    static constexpr double kGap = 60, kGoneBelow = 150;
    enum Timer : int { kFlameOut = 0, kFlameOn = 1 };
    explicit FlamePipe(const PipeKind* kind = nullptr) : kind_(kind) {}
    static void declare(engine::Declare<FlamePipe>& d);
    void onStep() override;
    void onTimer(int n) override;
    bool setProperty(std::string_view name, const engine::PropertyValue& value) override;
    void describe(nlohmann::json& out) const override;

    double gap = kGap;
    bool triggered = false;
    [[nodiscard]] engine::Handle flame() const { return flame_; }

private:
    void seen(oCollider&);
    void catches(oPlayerBullet1& bullet);
    void light();
    void putOut();
    const PipeKind* kind_;
    engine::Handle flame_;
};

class oPipeL : public FlamePipe {
    KIND(oPipeL, FlamePipe)
public:
    oPipeL();
    static void declare(engine::Declare<oPipeL>& d);
};

class oPipeR : public FlamePipe {
    KIND(oPipeR, FlamePipe)
public:
    oPipeR();
    static void declare(engine::Declare<oPipeR>& d);
};

// ---- the crushing studs --------------------------------------------------------------------------------

// How a stud comes back: past `turnAt` (inward) it heads home at `back`; past `edge` (outward) it is
// at rest, set down at `rest`. The left stud's inward is to the right, the right stud's to the left.
struct StudKind {
    const char* name;
    double inward;  // +1 to the right, -1 to the left
    double edge, rest, turnAt, back;
};

class Stud : public DeadlyTrap {
    KIND(Stud, DeadlyTrap)
public:
    static constexpr double kLaunch = 20, kGoneBelow = 250;
    explicit Stud(const StudKind* kind = nullptr) : kind_(kind) {}
    void onStep() override;
    // Off toward the middle of the level.
    void launch() { setHspeed(kLaunch * kind_->inward); }

private:
    const StudKind* kind_;
};

// The right stud, made by its left partner.
class oStudsR : public Stud {
    KIND(oStudsR, Stud)
public:
    oStudsR();
    static void declare(engine::Declare<oStudsR>& d);
};

// The left stud leads the pair: `gap` + 1 frames after its creation (placed `gap`, 1 by default) it
// launches and makes its partner 768 pixels to its right, launched too; then both launch every 150
// frames, and from the second launch on the crash sounds 15 frames after each, once the pair has
// been seen.
class oStudsL : public Stud {
    KIND(oStudsL, Stud)
public:
    static constexpr double kGap = 1, kPartnerDx = 768;
    static constexpr int kEvery = 150, kCrashAfter = 15;
    enum Timer : int { kRelaunch = 0, kFirstLaunch = 1, kWait = 2, kCrash = 3 };
    oStudsL();
    static void declare(engine::Declare<oStudsL>& d);
    void onCreate() override;
    void onTimer(int n) override;
    bool setProperty(std::string_view name, const engine::PropertyValue& value) override;
    void describe(nlohmann::json& out) const override;

    double gap = kGap;
    bool seen = false;
    [[nodiscard]] engine::Handle partner() const { return partner_; }

private:
    void comesIntoView(oCollider&) { seen = true; }
    engine::Handle partner_;
};

// ---- the swarm trigger ---------------------------------------------------------------------------------

// An unseen marker: while it touches the view's top it shakes the screen hard, and from its first
// sight a swarm buzzes for 1140 frames. It stays in the room.
class oShake : public Trap {
    KIND(oShake, Trap)
public:
    static constexpr double kShake = 70;
    static constexpr int kDuration = 1140;
    enum Timer : int { kSwarmEnd = 0 };
    static void declare(engine::Declare<oShake>& d);
    void onCreate() override;
    void onTimer(int n) override;
    void describe(nlohmann::json& out) const override;
    bool triggered = false;

private:
    void shakes(oCollider&);
};

void registerTrapKinds();

}  // namespace kestrava

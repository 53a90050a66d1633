/*
 * Runs the level's hazards from constant rows: each named class hands its own row to a shared
 * base, which reads its scale, angles, edges or sounds there. Contact with oCollider sets off the
 * snowball, the pipes and the swarm, and starts a spinning trap's sound; a `triggered` flag holds
 * such one-time starts to the first contact. The studs launch on their own timers instead, seen or
 * not. Pipes and left studs create their flames and partners themselves and keep only handles to
 * them, looking each one up again before use.
 */
#include "enemies/traps.h"

#include <cmath>

#include "core/links.h"
#include "core/rules.h"
#include "enemies/effects.h"

namespace kestrava {

KESTRAVA_BIND_KIND(oSnowBall)
KESTRAVA_BIND_KIND(oGearCutter)
KESTRAVA_BIND_KIND(oSpikeSphere)
KESTRAVA_BIND_KIND(oFireAnimLoop)
KESTRAVA_BIND_KIND(oFireAnimLoop2)
KESTRAVA_BIND_KIND(oStudsL)
KESTRAVA_BIND_KIND(oStudsR)

namespace {

// Traps lie on the ground under the ship and everything that flies, over the ground monsters and
// turrets. A flame starts inside its pipe's nozzle, so the pipe is drawn over it.
constexpr double kStudDepth = 15, kSpinnerDepth = 14, kSnowDepth = 13, kFlameDepth = 17, kPipeDepth = 16;

// The spinning traps.
// name            scale spin sound          gone below
constexpr SpinnerKind kSpinners[] = {
    {"oGearCutter",  2,    5,   sndTrapCutter, 500},
    {"oSpikeSphere", 1,    2,   {},            300},
};

// The flames: the left pipe's points one way across the level, the right pipe's the other.
constexpr FlameKind kFlames[] = {
    {"oFireAnimLoop", -90},
    {"oFireAnimLoop2", 90},
};

// The pipes and where each lights its flame.
constexpr PipeKind kPipes[] = {
    {"oPipeL", &engine::kindOf<oFireAnimLoop>, -10},
    {"oPipeR", &engine::kindOf<oFireAnimLoop2>, 10},
};

// The studs: which way is inward, the outer edge and the rest point, the turn and the way home.
// name       inward edge rest turn back
constexpr StudKind kStuds[] = {
    {"oStudsL", +1,    192, 193, 520, -10},
    {"oStudsR", -1,    960, 959, 637, 10},
};

// A bullet that a trap stops leaves a spark where it ended.
void consume(oPlayerBullet1& bullet) {
    // The spark is placed from the bullet's own position, so it is made while the bullet still
    // exists.
    bullet.create<oSparkCreator>(bullet.x, bullet.y);
    bullet.destroy();
}

// Shared by the pipes and the left stud. A name other than "gap", or a value that does not hold a
// double, is refused and leaves `gap` as it was.
bool takeGap(double& gap, std::string_view name, const engine::PropertyValue& value) {
    const double* number = std::get_if<double>(&value);
    if (name != "gap" || !number) return false;
    gap = *number;
    return true;
}

}  // namespace

// ---- what traps share -------------------------------------------------------------------------------------

void Trap::startLoop(engine::SoundRef sound) {
    // Only one handle is remembered, so an older loop is stopped first; overwritten, it could no
    // longer be stopped.
    stopLoop();
    loop_ = audio().play(sound, true);
}

void Trap::stopLoop() {
    // Clearing the handle below makes a second call do nothing, so onDestroy and onRoomEnd may
    // both come here.
    if (loop_ == engine::kNoSound) return;
    audio().stop(loop_);
    loop_ = engine::kNoSound;
}

// With the view's top at 0 and a margin of 250, a trap at 1978 stays and one at 1979 goes. After a
// true result the trap is already destroyed, and callers with more to do in their step return at
// once.
bool Trap::fallenBelow(double margin) {
    if (y <= view().y + kMenuRoomHeight + margin) return false;
    destroy();
    return true;
}

// ---- the snowball ------------------------------------------------------------------------------------------

void oSnowBall::declare(engine::Declare<oSnowBall>& d) {
    d.sprite(sSnowBall);
    d.depth(kSnowDepth);
    d.touching(&oSnowBall::rolls);
}

void oSnowBall::onCreate() { imageSpeed = 0.25; }

void oSnowBall::rolls(oCollider&) {
    // Speed and shake are set again on every contact, ahead of the `triggered` test; only the
    // sound is held to the first one.
    setVspeed(kRoll);
    g().shake = kShake;
    if (triggered) return;
    triggered = true;
    startLoop(sndTrapSnowball);
}

void oSnowBall::onStep() { fallenBelow(kGoneBelow); }

void oSnowBall::describe(nlohmann::json& out) const { out["triggered"] = triggered; }

// ---- the spinning traps -------------------------------------------------------------------------------------

oGearCutter::oGearCutter() : SpinningTrap(&kSpinners[0]) {}
// Rows are picked by position, not by their `name`, so reordering kSpinners would swap the two
// traps' numbers. The flames, pipes and studs pick theirs the same way.
oSpikeSphere::oSpikeSphere() : SpinningTrap(&kSpinners[1]) {}

void oGearCutter::declare(engine::Declare<oGearCutter>& d) { d.sprite(sGearCutter); }
void oSpikeSphere::declare(engine::Declare<oSpikeSphere>& d) { d.sprite(sSpikeSphere); }

void SpinningTrap::declare(engine::Declare<SpinningTrap>& d) {
    d.depth(kSpinnerDepth);
    d.touching(&SpinningTrap::seen);
    d.touching(&SpinningTrap::catches);
}

void SpinningTrap::onCreate() {
    imageXscale = imageYscale = kind_->scale;
    // The path starts when this timer fires rather than here, so it uses the `pName` and `pSpeed`
    // held at that moment.
    timer[kPathStart] = 1;
}

void SpinningTrap::onTimer(int n) {
    if (n == kPathStart) travel.start(*this);
}

void SpinningTrap::onStep() {
    if (fallenBelow(kind_->goneBelow)) return;
    imageAngle -= kind_->spin;
    // The exact comparison works because both spins divide 360: from 0, steps of 5 land on -360
    // after 72 frames and steps of 2 after 180. A spin such as 7 would step over it and the angle
    // would go on falling.
    if (imageAngle == -360) imageAngle = 0;
}

void SpinningTrap::seen(oCollider&) {
    if (triggered) return;
    triggered = true;
    // The spike sphere's row has an empty sound, so it is marked as triggered but stays silent.
    if (kind_->sound) startLoop(kind_->sound);
}

void SpinningTrap::catches(oPlayerBullet1& bullet) { consume(bullet); }

bool SpinningTrap::setProperty(std::string_view name, const engine::PropertyValue& value) {
    return travel.take(name, value);
}

void SpinningTrap::describe(nlohmann::json& out) const {
    out["pName"] = travel.pName;
    out["pSpeed"] = travel.pSpeed;
    out["triggered"] = triggered;
}

// ---- the flames and their pipes -----------------------------------------------------------------------------

oFireAnimLoop::oFireAnimLoop() : Flame(&kFlames[0]) {}
oFireAnimLoop2::oFireAnimLoop2() : Flame(&kFlames[1]) {}

void Flame::declare(engine::Declare<Flame>& d) {
    d.sprite(sPipeFire);
    d.depth(kFlameDepth);
}

void Flame::onCreate() {
    imageSpeed = kAnimation;
    imageXscale = kXscale;
    imageYscale = kYscale;
    imageAngle = kind_->angle;
    // The roar belongs to the flame, not the pipe: each relighting starts it, and destroying the
    // flame stops it through Trap::onDestroy.
    startLoop(sndTrapFire);
}

oPipeL::oPipeL() : FlamePipe(&kPipes[0]) {}
oPipeR::oPipeR() : FlamePipe(&kPipes[1]) {}

void oPipeL::declare(engine::Declare<oPipeL>& d) { d.sprite(sPipeL); }
void oPipeR::declare(engine::Declare<oPipeR>& d) { d.sprite(sPipeR); }

void FlamePipe::declare(engine::Declare<FlamePipe>& d) {
    d.depth(kPipeDepth);
    d.touching(&FlamePipe::seen);
    d.touching(&FlamePipe::catches);
}

void FlamePipe::seen(oCollider&) {
    if (triggered) return;
    triggered = true;
    light();
    // Starts the alternation that onTimer carries on. The cast drops any fraction, so a gap of
    // 45.9 counts as 45.
    timer[kFlameOut] = static_cast<int>(gap);
}

// Each case arms the other one's timer, so one of the two is pending at a time. With a gap of 60,
// a pipe lit at frame 0 goes out at 60, burns again at 120 and goes out at 180.
void FlamePipe::onTimer(int n) {
    switch (n) {
        case kFlameOut:
            putOut();
            timer[kFlameOn] = static_cast<int>(gap);
            break;
        case kFlameOn:
            light();
            timer[kFlameOut] = static_cast<int>(gap);
            break;
        default: break;
    }
}

void FlamePipe::light() {
    // Any earlier flame goes first, so a pipe has at most one. If the creation then fails, the
    // handle is left empty and the pipe simply shows no flame.
    putOut();
    if (engine::Instance* f = world().create(kind_->flame(), x + kind_->flameDx, y)) flame_ = f->handle();
}

void FlamePipe::putOut() {
    // The lookup gives null for a flame that is already gone, so this can be called in a pause
    // too.
    if (engine::Instance* f = world().get(flame_)) f->destroy();
    flame_ = {};
}

void FlamePipe::onStep() {
    // The flame has no check of its own for falling out of play, so the pipe has to take it along;
    // left behind, it would burn and roar on.
    if (y <= view().y + kMenuRoomHeight + kGoneBelow) return;
    // Only its own flame goes with it; in a pause between flames there is none.
    putOut();
    destroy();
}

void FlamePipe::catches(oPlayerBullet1& bullet) { consume(bullet); }

bool FlamePipe::setProperty(std::string_view name, const engine::PropertyValue& value) {
    return takeGap(gap, name, value);
}

void FlamePipe::describe(nlohmann::json& out) const {
    out["gap"] = gap;
    out["triggered"] = triggered;
    // Read from the world rather than from a flag, so it is false during a pause and also if the
    // flame went some other way.
    out["burning"] = world().get(flame_) != nullptr;
}

// ---- the crushing studs -------------------------------------------------------------------------------------

oStudsL::oStudsL() : Stud(&kStuds[0]) {}
oStudsR::oStudsR() : Stud(&kStuds[1]) {}

void oStudsR::declare(engine::Declare<oStudsR>& d) {
    d.sprite(sStudsR);
    d.depth(kStudDepth);
}

void oStudsL::declare(engine::Declare<oStudsL>& d) {
    d.sprite(sStudsL);
    d.depth(kStudDepth);
    d.touching(&oStudsL::comesIntoView);
}

void Stud::onStep() {
    if (fallenBelow(kGoneBelow)) return;
    const double s = kind_->inward;
    // Past its outer edge it is home: at rest, just inside the edge.
    if (s * x < s * kind_->edge) {
        setHspeed(0);
        x = kind_->rest;
    }
    // Multiplying by `inward` lets one comparison serve both sides. From rest at 193 and 20 pixels
    // a frame, the left stud reaches 533, past 520, and heads back at 10; at 183 it is beyond the
    // edge and is set to 193. The right one mirrors this from 959, turning at 619. The rest point
    // lies inside the edge, so the test above does not cancel the next launch.
    if (s * x > s * kind_->turnAt) setHspeed(kind_->back);
}

void oStudsL::onCreate() { timer[kWait] = 1; }

void oStudsL::onTimer(int n) {
    switch (n) {
        // `gap` is read a frame after creation, so a value set in between still counts.
        case kWait: timer[kFirstLaunch] = static_cast<int>(gap); break;
        case kFirstLaunch: {
            launch();
            auto& right = create<oStudsR>(x + kPartnerDx, y);
            right.launch();
            partner_ = right.handle();
            timer[kRelaunch] = kEvery;
            break;
        }
        case kRelaunch:
            launch();
            // The right stud leaves play by its own check, so it may be gone before the left one;
            // then only the left launches.
            if (auto* right = world().get<oStudsR>(partner_)) right->launch();
            timer[kRelaunch] = kEvery;
            timer[kCrash] = kCrashAfter;
            break;
        case kCrash:
            if (seen) audio().play(sndTrapStuds);
            break;
        default: break;
    }
}

bool oStudsL::setProperty(std::string_view name, const engine::PropertyValue& value) {
    return takeGap(gap, name, value);
}

void oStudsL::describe(nlohmann::json& out) const {
    out["gap"] = gap;
    out["seen"] = seen;
}

// ---- the swarm trigger --------------------------------------------------------------------------------------

void oShake::declare(engine::Declare<oShake>& d) {
    d.sprite(sShake);
    d.touching(&oShake::shakes);
}

// It is hidden but still takes contacts, which are what set it off.
void oShake::onCreate() { visible = false; }

void oShake::shakes(oCollider&) {
    g().shake = kShake;
    if (triggered) return;
    triggered = true;
    startLoop(sndEgyptBugs);
    timer[kSwarmEnd] = kDuration;
}

void oShake::onTimer(int n) {
    // Ends the sound only; the marker stays, and since `triggered` remains set the swarm does not
    // buzz again.
    if (n == kSwarmEnd) stopLoop();
}

void oShake::describe(nlohmann::json& out) const { out["triggered"] = triggered; }

// ---- registration ---------------------------------------------------------------------------------------------

namespace {

// Clears the factory of each listed kind. A base built without a row has a null `kind_`, which
// methods such as SpinningTrap::onCreate read without a test.
template <typename... T>
void unplaceable() {
    auto& kinds = engine::Kinds::registry();
    ((kinds.info(engine::kindOf<T>()).make = nullptr), ...);
}

}  // namespace

// The ids returned by kindOf are not needed here; the calls are made for their effect on the
// registry, and markDirty comes last, after every change to it.
void registerTrapKinds() {
    engine::kindOf<oSnowBall>();
    engine::kindOf<oGearCutter>();
    engine::kindOf<oSpikeSphere>();
    engine::kindOf<oFireAnimLoop>();
    engine::kindOf<oFireAnimLoop2>();
    engine::kindOf<oPipeL>();
    engine::kindOf<oPipeR>();
    engine::kindOf<oStudsL>();
    engine::kindOf<oStudsR>();
    engine::kindOf<oShake>();
    // The family's bases are never placed by themselves.
    unplaceable<Trap, DeadlyTrap, SpinningTrap, Flame, FlamePipe, Stud>();
    engine::Kinds::registry().markDirty();
}

}  // namespace kestrava

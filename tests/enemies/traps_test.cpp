// Traps: instant death on touching a deadly part, which traps stop the ship's bullets, the spinners,
// the snowball, the flame pipes' burning and pausing, the studs' launches and crash sound, the swarm
// trigger, the looping sounds kept by handle, the powers that pass traps by, and the placed gaps
// checked at load.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "enemies/traps.h"
#include "game/registry.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/game_fixture.h"

namespace {

using enemytest::EnemyFixture;
using kestrava::FlamePipe;
using kestrava::oStudsL;
using kestrava::oStudsR;

// Both position helpers read view() at the moment of the call, so a value kept over several frames
// goes stale while the view scrolls. A test that leaves a trap at the view's top for a long watch
// calls holdStill() first. farBelow() lies 600 under the view's 1728, past the widest margin tried
// in these tests, the cutter's 500.
struct TrapFixture : EnemyFixture {
    // Where a trap touches the view-top collider (which rides 64 above the view).
    double atViewTop() { return view().y - 64; }
    // Far below the view's top: out of play for every trap.
    double farBelow() { return view().y + 1728 + 600; }
    // The view holds still, so a trap at its top keeps touching the collider; and no ship stands in
    // the way of a long watch.
    void holdStill() {
        g().viewMovement = 0;
        ship()->destroy();
    }
    // Counts running sounds by name, one entry for each loop, so two cutters in sight give 2. It
    // tells how many loops run now, where audio.timesPlayed() counts starts, including those
    // already over.
    int playing(const std::string& sound) {
        const auto all = audio.playing();
        return static_cast<int>(std::count(all.begin(), all.end(), sound));
    }
};

// ---- touching the ship ------------------------------------------------------------------------------

struct TouchCase {
    const char* trap;
    bool kills;
};

class TrapOnShip : public TrapFixture, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TrapOnShip, KillsOutrightOrDoesNoHarm) {
    const TouchCase& c = GetParam();
    play();
    stepTo(20);
    // A trap that took away a fixed amount could pass at one health and fail at another: 100, 37
    // and 0.5 must all end at exactly 0. For the harmless kinds the same three values must come
    // through unchanged, the half point included, so rounding would show too.
    for (double health : {100.0, 37.0, 0.5}) {
        g().playerHealth = health;
        engine::Instance& trap = place(c.trap, ship()->x, ship()->y);
        steps(1);
        EXPECT_EQ(g().playerHealth, c.kills ? 0 : health) << "health " << health;
        trap.destroy();
        if (g().playerHealth == 0) {
            // The run is lost; a fresh one for the next case.
            play();
            stepTo(20);
        }
    }
    // Powers strike enemy bodies; a trap is none, so no power clears it.
    EXPECT_FALSE(place(c.trap).is<kestrava::oEnemyL1>());
}

// The pipes' own bodies do no harm; it is the flames they make, oFireAnimLoop and oFireAnimLoop2,
// that kill. Each test takes its name from the trap, so a kind can stand in this list once only.
INSTANTIATE_TEST_SUITE_P(Traps, TrapOnShip,
                         ::testing::Values(TouchCase{"oSnowBall", true}, TouchCase{"oGearCutter", true},
                                           TouchCase{"oSpikeSphere", true}, TouchCase{"oFireAnimLoop", true},
                                           TouchCase{"oFireAnimLoop2", true}, TouchCase{"oStudsL", true},
                                           TouchCase{"oStudsR", true}, TouchCase{"oPipeL", false},
                                           TouchCase{"oPipeR", false}, TouchCase{"oShake", false}),
                         [](const auto& info) { return std::string(info.param.trap); });

// ---- the ship's bullets ---------------------------------------------------------------------------------

struct BulletCase {
    const char* trap;
    bool consumes;
};

class BulletOnTrap : public TrapFixture, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(BulletOnTrap, IsStoppedWithASparkOrFliesOnAndTheTrapTakesNoHarm) {
    const BulletCase& c = GetParam();
    play();
    engine::Instance& trap = place(c.trap);
    const engine::Handle h = trap.handle();
    // Each round puts a new bullet on the same trap and gives it one frame. A trap with a small
    // health would be gone before the twelfth, and the handle h would then give null at the end.
    for (int i = 0; i < 12; ++i) {
        const engine::Handle bullet = bulletOn(trap).handle();
        steps(1);
        EXPECT_EQ(world->get(bullet) == nullptr, c.consumes) << "hit " << i;
        if (!c.consumes) world->get(bullet)->destroy();
    }
    EXPECT_EQ(count("oSparkCreator") > 0, c.consumes);
    EXPECT_TRUE(world->get(h)) << "no number of hits brings a trap down";
}

INSTANTIATE_TEST_SUITE_P(Traps, BulletOnTrap,
                         ::testing::Values(BulletCase{"oGearCutter", true}, BulletCase{"oSpikeSphere", true},
                                           BulletCase{"oPipeL", true}, BulletCase{"oPipeR", true},
                                           BulletCase{"oSnowBall", false}, BulletCase{"oStudsL", false},
                                           BulletCase{"oStudsR", false}, BulletCase{"oFireAnimLoop", false},
                                           BulletCase{"oFireAnimLoop2", false}),
                         [](const auto& info) { return std::string(info.param.trap); });

// ---- the powers ---------------------------------------------------------------------------------------------

// A power clears enemy bodies, not the hazards no shot brings down: every effect meets every trap
// and both go on, the effects that vanish at their first kill included.
class PowerOnTrap : public TrapFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PowerOnTrap, LeavesTheTrapAndGoesOn) {
    play();
    stepTo(20);
    const char* effect = GetParam();
    for (const char* trap : {"oSnowBall", "oGearCutter", "oSpikeSphere", "oPipeL", "oPipeR", "oFireAnimLoop",
                             "oFireAnimLoop2", "oStudsL", "oStudsR", "oShake"}) {
        const double x = view().x + 480, y = view().y + 500;
        engine::Instance& t = place(trap, x, y);
        const engine::Handle h = t.handle();
        const engine::Handle e = place(effect, x, y).handle();
        steps(1);
        EXPECT_TRUE(world->get(h)) << effect << " on " << trap;
        EXPECT_TRUE(world->get(e)) << effect << " spent on " << trap;
        // A power kills an enemy body through this timer, so a trap that outlives the one frame
        // could still be marked to die later. Zero here shows that no such mark was made.
        EXPECT_EQ(t.timer[kestrava::oEnemyL1::kPowerKillTimer], 0) << trap;
        if (auto* left = world->get(h)) left->destroy();
        if (auto* left = world->get(e)) left->destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(Powers, PowerOnTrap,
                         ::testing::Values("oShield", "oShuriken", "oRocket", "o301Attack", "oTripleWarrior", "oGrenade",
                                           "oMassiveBul"));

// ---- the spinners -----------------------------------------------------------------------------------------

struct SpinCase {
    const char* trap;
    double scale, spin;
    const char* sound;  // "" for none
    double goneBelow;
};

class Spinner : public TrapFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spinner, SpinsClockwiseFollowsItsPathSoundsFromFirstSightAndLeavesFarBelow) {
    const SpinCase& c = GetParam();
    play();
    holdStill();
    auto& t = static_cast<kestrava::SpinningTrap&>(place(c.trap, kAsideX, atViewTop()));
    t.setProperty("pName", 907.0);
    t.setProperty("pSpeed", 4.0);
    EXPECT_EQ(t.imageXscale, c.scale);
    EXPECT_EQ(t.imageYscale, c.scale);
    EXPECT_FALSE(t.onPath()) << "the path starts one frame after creation";
    steps(1);
    EXPECT_EQ(t.imageAngle, -c.spin);
    EXPECT_TRUE(t.onPath());
    EXPECT_EQ(t.pathSpeed(), 4);
    EXPECT_GT(t.x, kAsideX) << "path 907 runs to the right";
    // One frame has been run already, so this completes a full turn: for the cutter 360 / 5 = 72
    // frames, 1 + 71, and for the sphere 360 / 2 = 180, 1 + 179. At -360 the angle is put back to
    // 0, so it does not grow without end.
    steps(static_cast<int>(360 / c.spin) - 1);
    EXPECT_EQ(t.imageAngle, 0) << "a full turn starts again from 0";
    steps(1);
    EXPECT_EQ(t.imageAngle, -c.spin);
    if (*c.sound) {
        EXPECT_EQ(audio.timesPlayed(c.sound), 1) << "one loop, however long it is in sight";
    }
    EXPECT_EQ(audio.playing().size(), *c.sound ? 1u : 0u) << "its own loop, or silence";

    // It leaves once it is below view top + 1728 + its margin, and its sound with it.
    t.endPath();
    // The path is ended first because a trap on a path gets its place from it, and the y set here
    // would not hold. The limit is a strict one: for the cutter, view top + 2228 keeps it, and one
    // more takes it away.
    t.y = view().y + 1728 + c.goneBelow;
    steps(1);
    ASSERT_TRUE(world->get(t.handle())) << "not yet below";
    t.y += 1;
    steps(1);
    EXPECT_EQ(count(c.trap), 0);
    if (*c.sound) {
        EXPECT_FALSE(audio.isPlaying(c.sound));
    }
}

INSTANTIATE_TEST_SUITE_P(Traps, Spinner,
                         ::testing::Values(SpinCase{"oGearCutter", 2, 5, "sndTrapCutter", 500},
                                           SpinCase{"oSpikeSphere", 1, 2, "", 300}),
                         [](const auto& info) { return std::string(info.param.trap); });

TEST_F(TrapFixture, ATrapWithNoPlacedPathGlidesTheDefaultPathAtFive) {
    play();
    engine::Instance& t = place("oSpikeSphere");
    steps(2);
    EXPECT_EQ(t.pathIndex(), world->paths().find("pDefault"));
    EXPECT_EQ(t.pathSpeed(), 5);
}

// Both loops carry the same sound name, so stopping by name would silence both. The count must go
// 2, 1, 0: one cutter leaves by falling behind, the other is destroyed outright, and either way
// its loop ends with it.
TEST_F(TrapFixture, OneCutterLeavingStopsOnlyItsOwnLoop) {
    play();
    holdStill();
    engine::Instance& a = place("oGearCutter", 300, atViewTop());
    engine::Instance& b = place("oGearCutter", 800, atViewTop());
    steps(3);
    ASSERT_EQ(playing("sndTrapCutter"), 2);
    a.endPath();
    a.y = farBelow();
    steps(1);
    EXPECT_EQ(playing("sndTrapCutter"), 1) << "the other cutter still whines";
    b.destroy();
    EXPECT_EQ(playing("sndTrapCutter"), 0);
}

// ---- the snowball -----------------------------------------------------------------------------------------

TEST_F(TrapFixture, ASnowballLiesStillUntilSeenThenRollsDownShakingTheScreenWhileAtTheTop) {
    play();
    holdStill();
    engine::Instance& ball = place("oSnowBall", kAsideX, view().y - 600);
    steps(5);
    EXPECT_EQ(ball.vspeed(), 0) << "out of sight it waits";
    EXPECT_EQ(g().shake, 0);
    ball.y = atViewTop();
    steps(1);
    EXPECT_EQ(ball.vspeed(), 20);
    EXPECT_EQ(g().shake, 50);
    EXPECT_EQ(ball.imageSpeed, 0.25);
    // It shakes the screen in each frame of contact, and its rumble is started once.
    g().shake = 0;
    // The shake was put to 0 by hand just before, so the 50 read next must have been set again in
    // this frame.
    steps(1);
    EXPECT_EQ(g().shake, 50) << "still at the top";
    steps(40);
    g().shake = 0;
    steps(1);
    EXPECT_EQ(g().shake, 0) << "rolled away from the top";
    EXPECT_EQ(audio.timesPlayed("sndTrapSnowball"), 1);
    EXPECT_EQ(ball.vspeed(), 20) << "it rolls on";
    // Its place in the last frame it lived: the removal takes the instance and its values with it.
    double lastY = ball.y;
    // The count is asked before y is read, as the reference is no good once the ball is removed.
    // From the top to the limit it is 2042, about 102 frames at 20; 43 of them are used up by now,
    // so some 60 remain, well within the 200 allowed.
    ASSERT_TRUE(stepUntil([&] {
        if (count("oSnowBall") == 0) return true;
        lastY = ball.y;
        return false;
    }, 200));
    EXPECT_GT(lastY + 20, view().y + 1728 + 250 - 21) << "it goes once it has rolled past the bottom";
    EXPECT_FALSE(audio.isPlaying("sndTrapSnowball"));
}

// ---- the flame pipes --------------------------------------------------------------------------------------

// Whether the pipe's flame burns, frame by frame, from the frame it is first seen.
std::vector<bool> burning(TrapFixture& f, FlamePipe& pipe, int frames) {
    // The first entry belongs to the first frame run here, so the pipe must already touch the
    // view-top collider at the call if that entry is to be the first sight. The flame is asked of
    // the pipe anew in every frame, because each burning has a flame of its own and the handle of
    // one that has gone out gives null.
    std::vector<bool> out;
    for (int i = 0; i < frames; ++i) {
        f.steps(1);
        out.push_back(f.world->get(pipe.flame()) != nullptr);
    }
    return out;
}

struct PipeCase {
    const char* pipe;
    const char* flame;
    double dx, angle;
};

class Pipe : public TrapFixture, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(Pipe, BurnsGapFramesAndPausesGapFramesByTurnsFromFirstSight) {
    const PipeCase& c = GetParam();
    play();
    holdStill();
    auto& pipe = static_cast<FlamePipe&>(place(c.pipe, 500, view().y - 600));
    pipe.setProperty("gap", 4.0);
    steps(3);
    EXPECT_EQ(count(c.flame), 0) << "unseen, it does not burn";
    pipe.y = atViewTop();
    const std::vector<bool> b = burning(*this, pipe, 16);
    EXPECT_EQ(b, (std::vector<bool>{1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}));
    // These are frames 16 to 19, the third burning, so the flame is looked at in its last frame.
    // The flames lit in frames 0, 8 and 16 make the three roars counted below.
    steps(4);  // burning again
    const engine::Instance* flame = world->get(pipe.flame());
    ASSERT_TRUE(flame);
    EXPECT_EQ(flame->kindName(), c.flame);
    EXPECT_EQ(flame->x, 500 + c.dx);
    EXPECT_EQ(flame->y, pipe.y);
    EXPECT_EQ(flame->imageAngle, c.angle);
    EXPECT_EQ(flame->imageXscale, 1.5);
    EXPECT_EQ(flame->imageYscale, 3);
    EXPECT_EQ(flame->imageSpeed, 0.4);
    EXPECT_EQ(audio.timesPlayed("sndTrapFire"), 3) << "each flame roars";
    EXPECT_EQ(playing("sndTrapFire"), 1) << "and falls silent as it goes out";
}

INSTANTIATE_TEST_SUITE_P(Pipes, Pipe,
                         ::testing::Values(PipeCase{"oPipeL", "oFireAnimLoop", -10, -90},
                                           PipeCase{"oPipeR", "oFireAnimLoop2", 10, 90}),
                         [](const auto& info) { return std::string(info.param.pipe); });

TEST_F(TrapFixture, APipeBurnsAndPausesSixtyFramesWithoutAPlacedGap) {
    play();
    holdStill();
    auto& pipe = static_cast<FlamePipe&>(place("oPipeL", 500, atViewTop()));
    // One frame more than a burning and a pause together: 0 to 59 burn, 60 to 119 pause, and frame
    // 120 must burn again, which fixes the length of the pause as well.
    const std::vector<bool> b = burning(*this, pipe, 121);
    EXPECT_EQ(std::count(b.begin(), b.begin() + 60, true), 60);
    EXPECT_EQ(std::count(b.begin() + 60, b.begin() + 120, true), 0);
    EXPECT_TRUE(b[120]);
}

struct LeavingCase {
    const char* name;
    int framesSeen;  // with gap 10: burning in frames 0..9, pausing in 10..19
    bool wasBurning;
};

class PipeLeaving : public TrapFixture, public ::testing::WithParamInterface<LeavingCase> {};

// The two pipes come to stand at the same place, so their flames do as well, and the handle each
// pipe keeps is what tells its own flame from the other's. A pipe that removed a flame by kind or
// by place could put out the wrong one.
TEST_P(PipeLeaving, TakesItsOwnFlameIfItBurnsAndLeavesTheOtherPipesAlone) {
    const LeavingCase& c = GetParam();
    play();
    holdStill();
    auto& leaving = static_cast<FlamePipe&>(place("oPipeL", 400, atViewTop()));
    auto& staying = static_cast<FlamePipe&>(place("oPipeL", 400, atViewTop() - 200));
    leaving.setProperty("gap", 10.0);
    staying.setProperty("gap", 1000.0);
    steps(1);
    staying.y = atViewTop();  // seen a frame later: its flame burns long after
    // The leaving pipe was first seen in the single frame run above, which is its frame 0, so
    // framesSeen is the frame it is in now: 3 lies in the burning 0 to 9, 13 in the pause 10 to
    // 19. The staying pipe, with its gap of 1000, burns throughout.
    steps(c.framesSeen);
    ASSERT_EQ(world->get(leaving.flame()) != nullptr, c.wasBurning);
    const engine::Handle stayingFlame = staying.flame();
    ASSERT_TRUE(world->get(stayingFlame));
    leaving.y = view().y + 1728 + 151;
    steps(1);
    EXPECT_EQ(count("oPipeL"), 1);
    EXPECT_EQ(count("oFireAnimLoop"), 1) << "only the other pipe's flame";
    EXPECT_TRUE(world->get(stayingFlame));
    EXPECT_EQ(playing("sndTrapFire"), 1);
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeLeaving,
                         ::testing::Values(LeavingCase{"WhileBurning", 3, true}, LeavingCase{"InAPause", 13, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the crushing studs ------------------------------------------------------------------------------------

struct StudTrack {
    long long frame;
    double lx, lhs, rx, rhs;
};

TEST_F(TrapFixture, StudsLaunchTurnBackAndRestAtTheirPoints) {
    play();
    holdStill();
    auto& left = static_cast<oStudsL&>(place("oStudsL", 192, 9000));
    left.setProperty("gap", 5.0);
    const long long made = frame();
    std::vector<StudTrack> track;
    for (int i = 0; i < 400; ++i) {
        steps(1);
        const auto* right = world->get<oStudsR>(left.partner());
        // Before the first launch there is no partner, so the handle gives null and the frame is
        // not recorded. The first entry of track is therefore the launch frame itself.
        if (!right) {
            EXPECT_EQ(left.hspeed(), 0);
            continue;
        }
        track.push_back({frame(), left.x, left.hspeed(), right->x, right->hspeed()});
    }
    ASSERT_FALSE(track.empty());
    EXPECT_EQ(track.front().frame - made, 5 + 1) << "the first launch comes gap + 1 frames after creation";
    EXPECT_EQ(track.front().rx, 960 - 20) << "the partner is made 768 to the right, launched at once";

    // Each launch: the turn (the farthest point), the frame it turns, and the frame both are at rest.
    struct Swing {
        long long launch, turn, rest;
        double lTurnAt, rTurnAt, lRest, rRest;
    };
    std::vector<Swing> swings;
    for (std::size_t k = 0; k < track.size(); ++k) {
        // A launch is the frame in which the left stud's speed becomes 20, not every frame in
        // which it is 20. The first entry has no frame before it and counts by itself.
        const bool launched = track[k].lhs == 20 && (k == 0 || track[k - 1].lhs != 20);
        if (!launched) continue;
        // A turn or rest of 0 stands for not found yet. The turning points start from the far
        // side, 0 for the left stud's greatest x and 1e9 for the right stud's smallest, so the
        // first place seen replaces both.
        Swing s{track[k].frame, 0, 0, 0, 1e9, 0, 0};
        for (std::size_t j = k; j < track.size(); ++j) {
            // A position seen after a frame's motion; the turn happens in the step that finds it past.
            if (!s.turn) {
                s.lTurnAt = std::max(s.lTurnAt, track[j].lx);
                s.rTurnAt = std::min(s.rTurnAt, track[j].rx);
                if (track[j].lhs < 0) s.turn = track[j].frame;
            } else if (track[j].lhs == 0 && track[j].rhs == 0) {
                s.rest = track[j].frame;
                s.lRest = track[j].lx;
                s.rRest = track[j].rx;
                break;
            }
        }
        swings.push_back(s);
    }
    ASSERT_GE(swings.size(), 3u);
    // The first swing starts from the placed points: 17 frames of motion at 20 make 340, so 192
    // goes to 532 and 960 to 620.
    EXPECT_EQ(swings[0].lTurnAt, 532);
    EXPECT_EQ(swings[0].rTurnAt, 620);
    for (const Swing& s : swings) {
        // The 340 outward takes 17 frames and the way back 35, so the studs return at about half
        // the speed. They come to rest at 193 and 959, one inside the points 192 and 960 they
        // first started from.
        EXPECT_EQ(s.turn - s.launch, 17);
        EXPECT_EQ(s.rest - s.turn, 35);
        EXPECT_EQ(s.lRest, 193);
        EXPECT_EQ(s.rRest, 959);
    }
    for (std::size_t k = 1; k < swings.size(); ++k) {
        EXPECT_EQ(swings[k].launch - swings[k - 1].launch, 150);
        EXPECT_EQ(swings[k].lTurnAt, 533) << "later launches start from the rest points";
        EXPECT_EQ(swings[k].rTurnAt, 619);
    }
    EXPECT_EQ(count("oStudsR"), 1) << "one partner, made once";
}

TEST_F(TrapFixture, AStudPlacedOffItsEdgeRestsAtItsPointAndItsPartnerMissesTheFirstLaunch) {
    play();
    holdStill();
    auto& left = static_cast<oStudsL&>(place("oStudsL", 100, 9000));
    steps(1);
    EXPECT_EQ(left.x, 193) << "beyond its edge, it is set down at its rest point";
    steps(1);  // the first launch
    const auto* right = world->get<oStudsR>(left.partner());
    ASSERT_TRUE(right);
    EXPECT_EQ(left.hspeed(), 20);
    // The partner is made 768 to the right of 193, which is 961. That is past the right-hand edge,
    // so it is put at 959 and stands out this launch while the left stud goes alone.
    EXPECT_EQ(right->hspeed(), 0) << "made at 961, beyond its own edge, it is stopped at once";
    EXPECT_EQ(right->x, 959);
    steps(150);
    EXPECT_EQ(right->hspeed(), -20) << "from the rest points both launch";
}

struct CrashCase {
    const char* name;
    bool seen;
};

class StudCrash : public TrapFixture, public ::testing::WithParamInterface<CrashCase> {};

// Frames are numbered from the creation, so launches and crashes compare directly: 152 + 15 = 167,
// 302 + 15 = 317, 452 + 15 = 467. The launch at 2 has no crash at 17. The unseen stud launches in
// the same frames but stays silent.
TEST_P(StudCrash, SoundsFifteenFramesAfterEveryLaunchButTheFirstOnceSeen) {
    const CrashCase& c = GetParam();
    play();
    holdStill();
    auto& left = static_cast<oStudsL&>(place("oStudsL", 192, c.seen ? atViewTop() : view().y - 800));
    const long long made = frame();
    std::vector<long long> crashes, launches;
    int heard = 0;
    double lastSpeed = 0;
    for (int i = 0; i < 470; ++i) {
        steps(1);
        if (left.hspeed() == 20 && lastSpeed != 20) launches.push_back(frame() - made);
        lastSpeed = left.hspeed();
        if (audio.timesPlayed("sndTrapStuds") > heard) {
            heard = audio.timesPlayed("sndTrapStuds");
            crashes.push_back(frame() - made);
        }
    }
    EXPECT_EQ(launches, (std::vector<long long>{2, 152, 302, 452}));
    EXPECT_EQ(left.seen, c.seen);
    const std::vector<long long> expected = c.seen ? std::vector<long long>{167, 317, 467} : std::vector<long long>{};
    EXPECT_EQ(crashes, expected);
}

INSTANTIATE_TEST_SUITE_P(Studs, StudCrash, ::testing::Values(CrashCase{"Seen", true}, CrashCase{"NeverSeen", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the swarm trigger ------------------------------------------------------------------------------------

TEST_F(TrapFixture, TheSwarmTriggerShakesWhileSeenBuzzesForItsDurationAndStays) {
    play();
    holdStill();
    engine::Instance& trigger = place("oShake", 576, atViewTop());
    EXPECT_FALSE(trigger.visible);
    steps(1);
    const long long seen = frame();
    EXPECT_EQ(g().shake, 70);
    EXPECT_TRUE(audio.isPlaying("sndEgyptBugs"));
    // View and trigger both stand still, so the contact lasts all this time, and yet the sound
    // must end: it runs for 1140 frames from the first contact, and the contact going on does not
    // start it again. The limit of 1200 leaves 60 frames to spare.
    ASSERT_TRUE(stepUntil([&] { return !audio.isPlaying("sndEgyptBugs"); }, 1200));
    EXPECT_EQ(frame() - seen, 1140);
    EXPECT_EQ(audio.timesPlayed("sndEgyptBugs"), 1) << "started at the first contact only";
    EXPECT_TRUE(world->get(trigger.handle()));
    EXPECT_EQ(g().shake, 70) << "it still shakes the screen while it touches the top";
}

// ---- the placed gap -----------------------------------------------------------------------------------------

struct GapCase {
    const char* name;
    const char* object;
    engine::PropertyValue gap;
    const char* message;  // nullptr: it loads
};
class PlacedGap : public ::testing::TestWithParam<GapCase> {};

TEST_P(PlacedGap, IsCheckedWhenTheRoomLoads) {
    const GapCase& c = GetParam();
    kestrava::registerAllKinds();
    engine::RoomDef room;
    room.name = "rGapCheck";
    room.file = "data/rooms/rGapCheck.tmj";
    room.instances.push_back({c.object, 100, 100, {{"gap", c.gap}}, 7});
    try {
        engine::checkRoom(room);
        kestrava::checkPlacedValues(room, gametest::gameData().paths);
        // Getting here means that both checks passed, which is right only for a case without a
        // message. The other way round, the handler below fails a case that has no message and
        // prints the error.
        if (c.message) ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        ASSERT_NE(c.message, nullptr) << e.what();
        EXPECT_EQ(std::string(e.what()), std::string("data/rooms/rGapCheck.tmj: object #7 (") + c.object + "): " + c.message);
    }
}

// 1 is the smallest gap taken. 1e12 is a whole number and still refused, with the same message as
// 2.5. A text under the name gap is reported as though the kind had no such value, just as for
// oStudsR and oGearCutter.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacedGap,
    ::testing::Values(GapCase{"APipesPeriod", "oPipeR", 40.0, nullptr}, GapCase{"AStudsDelay", "oStudsL", 1.0, nullptr},
                      GapCase{"None", "oPipeL", 0.0, "gap 0: not a whole number of frames from 1"},
                      GapCase{"BelowNone", "oStudsL", -30.0, "gap -30: not a whole number of frames from 1"},
                      GapCase{"APartFrame", "oPipeL", 2.5, "gap 2.5: not a whole number of frames from 1"},
                      GapCase{"BeyondAnyTimer", "oPipeL", 1e12, "gap 1e+12: not a whole number of frames from 1"},
                      GapCase{"NotANumber", "oPipeL", std::string("sixty"), "has no value \"gap\""},
                      GapCase{"TheRightStud", "oStudsR", 30.0, "has no value \"gap\""},
                      GapCase{"ACutter", "oGearCutter", 30.0, "has no value \"gap\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the test room ------------------------------------------------------------------------------------------

struct GameTraps : gametest::GameFixture {};

TEST_F(GameTraps, TheTestRoomPlaysEveryTrapWithItsPlacedValues) {
    enter("rTestTraps");
    std::set<std::string> kinds;
    bool gap = false, path = false;
    for (const engine::Instance* i : world->allInstances()) {
        kinds.insert(i->kindName());
        if (i->is<FlamePipe>()) gap = gap || static_cast<const FlamePipe*>(i)->gap == 40;
        if (i->is<kestrava::SpinningTrap>()) path = path || static_cast<const kestrava::SpinningTrap*>(i)->travel.pName == 907;
    }
    // oStudsR is not asked for, since the left stud makes it at its first launch, and nor are the
    // flames, which the pipes make as they burn. The room is looked at as it stands on entering.
    for (const char* k : {"oSnowBall", "oGearCutter", "oSpikeSphere", "oPipeL", "oPipeR", "oStudsL", "oShake"})
        EXPECT_TRUE(kinds.contains(k)) << k;
    EXPECT_TRUE(gap);
    EXPECT_TRUE(path);
}

}  // namespace

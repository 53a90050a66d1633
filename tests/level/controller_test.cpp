// The level controller: scrolling, sideways follow, the colliders, the game-over trigger, and what
// each level's controller writes when it is created.
#include <cmath>

#include "core/shared_kinds.h"
#include "level/controller.h"
#include "results/boxes.h"
#include "tests/level/play_fixture.h"

namespace {

using kestrava::Globals;
using playtest::LevelRoom;
using playtest::PlayFixture;

using ControllerTest = PlayFixture;

// The zero in the test's name is viewMovement at 0, not the top of the room. The view's y falls by
// viewMovement each frame, here 6: 8800 to 8794 after one step and 8200 after a hundred. At 0 it
// holds for ten steps, and at 2.5 four steps take off exactly 10, so the movement is read anew
// each frame and fractions are kept.
TEST_F(ControllerTest, ViewClimbsByViewMovementEveryFrameAndStopsAtZero) {
    play();
    EXPECT_EQ(view().y, 8800);
    steps(1);
    EXPECT_EQ(view().y, 8794);
    steps(99);
    EXPECT_EQ(view().y, 8800 - 6 * 100);
    g().viewMovement = 0;
    steps(10);
    EXPECT_EQ(view().y, 8200);
    g().viewMovement = 2.5;  // whatever another part of the game puts back
    steps(4);
    EXPECT_EQ(view().y, 8190);
}

// The expected left edge is floor(shipX / 6): 125 / 6 = 20.83 gives 20, 311 / 6 = 51.83 gives 51,
// and 576 divides evenly to 96. Rounding to the nearest whole number would give 21 and 52 and
// fail.
struct FollowCase {
    double shipX;
    double left;
};

// WithParamInterface is used instead of TestWithParam because PlayFixture already brings in the
// gtest Test base, and a second one would make it ambiguous.
class SidewaysFollow : public PlayFixture, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(SidewaysFollow, LeftEdgeIsShipXOverSixRoundedDown) {
    play();
    steps(2);
    ship()->x = GetParam().shipX;
    steps(1);
    EXPECT_EQ(view().x, GetParam().left);
    // The controller records the edge it has just applied, so prevViewPos has to agree with the
    // view within the same frame.
    EXPECT_EQ(world->first<kestrava::LevelController>()->prevViewPos, GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(HeldShip, SidewaysFollow,
                         ::testing::Values(FollowCase{125, 20}, FollowCase{576, 96}, FollowCase{1027, 171},
                                           FollowCase{311, 51}));

TEST_F(ControllerTest, ViewStaysPutWithoutSidewaysFollowOrWithoutTheShip) {
    // A display wider than 2:3: the fitting left the view 1080 wide at left edge 36.
    LevelRoom wide;
    // An edge of 36 centres a 1080-wide view in the 1152-wide room. With viewCanMove at 0 the
    // controller has to leave it there; following the ship at 125, 700 or 1027 would move it to
    // 20, 116 or 171.
    wide.view = {36, 8800, 1080, 1440, 0, 0, 768, 1024, 0, true};
    play(wide, [](Globals& s) { s.viewCanMove = 0; });
    for (double x : {125.0, 1027.0, 700.0}) {
        ship()->x = x;
        steps(5);
        EXPECT_EQ(view().x, 36) << "ship at " << x;
    }

    // Once the ship is gone the view keeps its last left edge.
    play();
    steps(2);
    ship()->x = 1027;
    steps(1);
    ASSERT_EQ(view().x, 171);
    // Only the sideways follow needs the ship. The view goes on climbing, so after 2 + 1 + 5 = 8
    // frames y is 8800 - 48 = 8752.
    ship()->destroy();
    steps(5);
    EXPECT_EQ(view().x, 171);
    EXPECT_EQ(view().y, 8800 - 6 * 8);
}

TEST_F(ControllerTest, CollidersRideAboveAndBelowTheViewWhateverItsHeight) {
    for (double h : {1440.0, 1704.0}) {
        LevelRoom r;
        r.view.h = h;
        // The view's middle stays at 9520 for both heights: y is 8800 for 1440 and 8668 for 1704.
        // The lower collider therefore has to be placed from the view's real height, not from a
        // fixed offset.
        r.view.y = 10384 - 864 - h / 2;
        play(r);
        steps(7);
        auto* top = world->first<kestrava::oCollider>();
        auto* below = world->first<kestrava::oCollider2>();
        ASSERT_TRUE(top && below);
        // The colliders are compared with the view after it has scrolled, so they may not lag a
        // frame behind. For height 1440, seven steps put the view at 8758, the upper bar at 8694
        // and the lower one at 10498.
        EXPECT_EQ(top->y, view().y - 64) << h;
        EXPECT_EQ(below->y, view().y + h + 300) << h;
        EXPECT_EQ(top->x, 0);
        // Invisible bars spanning the room's width.
        EXPECT_FALSE(top->visible || below->visible);
        const auto span = top->shape().bounds();
        EXPECT_EQ(span.left, 0);
        EXPECT_EQ(span.right, 1152);
    }
}

TEST_F(ControllerTest, HeadsUpDisplayIsMadeAndKeptAtTheViewsCorners) {
    auto& kinds = engine::Kinds::registry();
    // The kinds are looked up by name, not by C++ type, so the test still builds and skips itself
    // when either one is not registered.
    const engine::KindId health = kinds.find("oHealth"), pause = kinds.find("oPause");
    if (health == engine::kNoKind || pause == engine::kNoKind) GTEST_SKIP() << "no health bar or pause button yet";
    play();
    ASSERT_EQ(world->count(health), 1);
    ASSERT_EQ(world->count(pause), 1);
    // xstart and ystart hold the place of creation, which is in room coordinates and unrelated to
    // the view. The corner positions appear in x and y once frames have run.
    EXPECT_EQ(world->first(health)->xstart, 141);
    EXPECT_EQ(world->first(health)->ystart, 40);
    EXPECT_EQ(world->first(pause)->xstart, 30);
    EXPECT_EQ(world->first(pause)->ystart, 30);
    steps(3);
    ship()->x = 1027;
    steps(1);
    EXPECT_EQ(world->first(health)->x, 171 + 30);
    EXPECT_EQ(world->first(health)->y, view().y + 30);
    // With the ship at 1027 the left edge is 171, so the button sits 60 in from the right side of
    // a 960-wide view, at x 1071.
    EXPECT_EQ(world->first(pause)->x, 171 + 960 - 60);
    EXPECT_EQ(world->first(pause)->y, view().y + 60);
}

TEST_F(ControllerTest, IslandLevelsSendTheFirstIsland300FramesIn) {
    const engine::KindId island = engine::Kinds::registry().find("oBG1");
    if (island == engine::kNoKind) GTEST_SKIP() << "no floating islands yet";
    for (const char* c : {"oLevel11", "oLevel32", "oLevel44", "oLevel12"}) {
        LevelRoom r;
        r.controller = c;
        play(r);
        stepTo(299);
        EXPECT_EQ(world->count(island), 0) << c;
        // The view's top is read before the frame that makes the island, because the island is
        // placed from the view as it stood before that frame's scrolling. Reading it afterwards
        // would be off by one frame's movement.
        const double top = view().y;
        steps(1);
        const bool islands = std::string(c) != "oLevel12";
        ASSERT_EQ(world->count(island), islands ? 1 : 0) << c;
        if (islands) {
            EXPECT_EQ(world->first(island)->xstart, 112);
            EXPECT_EQ(world->first(island)->ystart, top - 275);
        }
    }
}

TEST_F(ControllerTest, HealthAtExactlyZeroOpensTheGameOverBoxInTheSameFrame) {
    play();
    steps(200);
    // Half a point of health is still alive: the trigger may not round down or fire early.
    g().playerHealth = 0.5;
    steps(1);
    EXPECT_EQ(world->count<kestrava::oGameOverBox>(), 0);

    g().playerHealth = 0;
    const double left = view().x, top = view().y;  // the box is placed before this frame's scrolling
    steps(1);
    ASSERT_EQ(world->count<kestrava::oGameOverBox>(), 1);
    const auto* box = world->first<kestrava::oGameOverBox>();
    // The box starts 480 - 421 = 59 right of the view's left edge and 7032 below its top.
    EXPECT_EQ(box->xstart, left + 960 / 2 - 421);
    EXPECT_EQ(box->ystart, top + 1728 + 5304);

    // The box freezes the level and the ship explodes; no second box comes.
    steps(30);
    // Health stays at 0 for all thirty frames, so the trigger has to fire once and not on every
    // frame that finds it there.
    EXPECT_EQ(world->count<kestrava::oGameOverBox>(), 1);
    EXPECT_EQ(ship(), nullptr);
    EXPECT_EQ(g().viewMovement, 0);
}

TEST_F(ControllerTest, EveryControllerIsRegisteredAndHasItsEnemyValues) {
    ASSERT_EQ(kestrava::levelIdentities().size(), 25u);
    for (const auto& l : kestrava::levelIdentities()) {
        const engine::KindId k = engine::Kinds::registry().find(l.controller);
        // This has to be an assertion that stops the test, since the isA check below needs a real
        // kind.
        ASSERT_NE(k, engine::kNoKind) << l.controller;
        EXPECT_TRUE(engine::Kinds::registry().isA(k, engine::kindOf<kestrava::LevelController>())) << l.controller;
        // The chapter-4 boss is exempt from the lookup by level name; its controller leaves
        // levelName as it found it.
        if (l.kind != kestrava::LevelKind::Boss4) {
            EXPECT_NE(kestrava::enemyValues(l.levelName), nullptr) << l.levelName;
        }
    }
}

struct IdentityCase {
    const char* controller;
    double currentLevel;
    const char* levelName;
    double bossHealth, sideGunHealth;
    int timer0;  // 300 in ordinary levels, unarmed in boss levels
};

class ControllerIdentity : public PlayFixture, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(ControllerIdentity, CreationWritesTheLevelsIdentity) {
    const auto& c = GetParam();
    LevelRoom r;
    r.controller = c.controller;
    // The callback fills the globals before the controller is created, so a value that still
    // matches it afterwards was either left alone or written the same. The row for oLevelBoss4
    // expects exactly these leftovers.
    play(r, [](Globals& s) {
        // What the previous level left behind.
        s.currentLevel = 7;
        s.levelName = "2-2";
        s.bossHealth = 3;
        s.sideGunHealth = 1;
    });
    EXPECT_EQ(g().currentLevel, c.currentLevel);
    EXPECT_EQ(g().levelName, c.levelName);
    EXPECT_EQ(g().bossHealth, c.bossHealth);
    EXPECT_EQ(g().sideGunHealth, c.sideGunHealth);
    EXPECT_EQ(world->first<kestrava::LevelController>()->timer[0], c.timer0);
    // At creation the recorded edge is 96, which centres a 960-wide view in the 1152-wide room and
    // is also what the follow rule gives for a ship at 576.
    EXPECT_EQ(world->first<kestrava::LevelController>()->prevViewPos, 96);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ControllerIdentity,
    ::testing::Values(IdentityCase{"oLevel11", 1, "1-1", 3, 1, 300}, IdentityCase{"oLevel44", 19, "4-4", 3, 1, 300},
                      IdentityCase{"oLevel54", 23, "5-4", 3, 1, 300},
                      IdentityCase{"oLevelBoss1", 5, "1-5", 200, 1, 0},
                      IdentityCase{"oLevelBoss2", 10, "2-5", 200, 50, 0},
                      IdentityCase{"oLevelBoss3", 15, "3-5", 80, 16, 0},
                      IdentityCase{"oLevelBoss5", 24, "5-5", 150, 1, 0},
                      // The unreached chapter-4 boss names no level and sets no boss health.
                      IdentityCase{"oLevelBoss4", 7, "2-2", 3, 1, 0}),
    [](const auto& info) { return std::string(info.param.controller); });

// The member pointer names the global to check, so one test body serves every column of the enemy
// values.
struct EnemyCase {
    const char* controller;
    double Globals::*value;
    double expected;
};

class ControllerEnemyValues : public PlayFixture, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(ControllerEnemyValues, CreationWritesTheLevelsRow) {
    LevelRoom r;
    r.controller = GetParam().controller;
    // No row expects -1, so a global the controller failed to write shows up, even where the
    // expected value is 0.
    play(r, [](Globals& s) { s.*GetParam().value = -1; });
    EXPECT_EQ(g().*GetParam().value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ControllerEnemyValues,
    ::testing::Values(EnemyCase{"oLevel11", &Globals::enemyBulPower, 50}, EnemyCase{"oLevel11", &Globals::enemyPower, 75},
                      EnemyCase{"oLevel11", &Globals::monster2H, 0}, EnemyCase{"oLevel11", &Globals::shooter1S, 50},
                      EnemyCase{"oLevel12", &Globals::shooter2V, 3}, EnemyCase{"oLevel14", &Globals::snakeMo1H, 45},
                      EnemyCase{"oLevel21", &Globals::shooter1H, 0}, EnemyCase{"oLevel34", &Globals::shooter2H, 13},
                      EnemyCase{"oLevel43", &Globals::snakeMo2H, 15}, EnemyCase{"oLevel52", &Globals::shooter2V, 2},
                      EnemyCase{"oLevel53", &Globals::shooter1V, 8}, EnemyCase{"oLevel41", &Globals::snakeMo2S, 100},
                      // The boss levels play at the start-up values, the unreached one at 5-5's.
                      EnemyCase{"oLevelBoss3", &Globals::enemyPower, 5},
                      EnemyCase{"oLevelBoss4", &Globals::flyerMo3S, 100},
                      EnemyCase{"oLevelBoss4", &Globals::enemyBulPower, 2}));

TEST_F(ControllerTest, OnlyLevel13CalmsTheScreenShake) {
    for (const char* c : {"oLevel13", "oLevel12", "oLevelBoss1"}) {
        LevelRoom r;
        r.controller = c;
        // The shake is set before creation; oLevel13 has to clear it, while an ordinary level and
        // a boss level have to leave the 30 untouched.
        play(r, [](Globals& s) { s.shake = 30; });
        EXPECT_EQ(g().shake, std::string(c) == "oLevel13" ? 0 : 30) << c;
    }
}

TEST_F(ControllerTest, StartsItsScheduleInItsOwnNameAndLivesWithoutOne) {
    // Starting from an empty library means the only schedule a controller can find is the one
    // added below.
    schedules = engine::ScheduleLibrary{};
    struct Mark {};
    std::vector<std::pair<std::string, long long>> ran;
    // The verb ignores its fields and only records who ran it and in which room frame. It holds a
    // reference to ran, which therefore has to outlive every step taken here.
    const auto mark = schedules.defineVerb<Mark>(
        "mark", [](const engine::ActionFields&) { return Mark{}; },
        [&](engine::Instance& owner, const Mark&) { ran.emplace_back(owner.kindName(), owner.world().roomFrame()); });
    engine::Schedule s;
    s.name = "tLevel12";
    s.moments = {{0, {engine::ScheduleLibrary::action(mark, Mark{})}}, {3, {engine::ScheduleLibrary::action(mark, Mark{})}}};
    schedules.add(s);

    LevelRoom r;
    r.controller = "oLevel12";
    play(r);
    steps(5);
    using Run = std::pair<std::string, long long>;
    // Moment 0 runs in room frame 1 and moment 3 in frame 4. The owner's kind name shows that the
    // controller itself runs the schedule: oLevel12 picked up tLevel12.
    EXPECT_EQ(ran, (std::vector<Run>{{"oLevel12", 1}, {"oLevel12", 4}}));

    // The island levels start none; a level whose schedule is not written plays on without it.
    for (const char* c : {"oLevel11", "oLevel22"}) {
        r.controller = c;
        play(r);
        // Neither controller has a schedule in this library, so both hold kNoSchedule, and the
        // view still climbs 3 × 6 = 18.
        EXPECT_EQ(world->first<kestrava::LevelController>()->schedule(), engine::kNoSchedule) << c;
        steps(3);
        EXPECT_EQ(view().y, 8800 - 18) << c;
    }
}

}  // namespace

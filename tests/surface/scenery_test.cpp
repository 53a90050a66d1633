// The scenery of the levels: the floating-island chain of the island levels and the level clouds.
#include "scenery/clouds.h"
#include "scenery/islands.h"
#include "tests/level/play_fixture.h"

namespace {

using kestrava::FloatingIsland;
using kestrava::Globals;
using playtest::LevelRoom;
using playtest::PlayFixture;

// One level to try: the controller its room is given, and whether the island chain is expected to
// run there.
struct ChainCase {
    const char* controller;
    bool islands;
};

// Built from PlayFixture and WithParamInterface so that the TEST_P below and the plain TEST_F
// tests share one fixture. The TEST_F tests have no parameter, so they must not call GetParam().
class IslandChain : public PlayFixture, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(IslandChain, PiecesComeEveryBgSpawnTimeAlternatingSidesOnlyInIslandLevels) {
    LevelRoom r;
    r.controller = GetParam().controller;
    play(r);
    stepTo(299);
    EXPECT_EQ(world->count<FloatingIsland>(), 0);
    const double topAt300 = view().y;  // the timer falls due before the view climbs in frame 300
    stepTo(300);
    if (!GetParam().islands) {
        // Runs past frames 300, 600 and 900, so a chain that merely started late would still be
        // caught.
        stepTo(1000);
        EXPECT_EQ(world->count<FloatingIsland>(), 0);
        return;
    }
    auto* first = world->first<FloatingIsland>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kindName(), "oBG1");
    EXPECT_EQ(first->x, 112);
    EXPECT_EQ(first->y, topAt300 - 275);
    steps(10);
    // One degree a frame, with frame 300 itself counted: 1 + 10 steps gives -11.
    EXPECT_EQ(first->imageAngle, -11);  // turning clockwise from its first frame, 300, on

    stepTo(599);
    const double topAt600 = view().y;
    stepTo(600);
    ASSERT_EQ(world->count<FloatingIsland>(), 2);
    // Found by not being the first piece, so the check does not lean on the order of the walk. The
    // pointer `first` is still good here, as that piece lives until frame 631.
    const FloatingIsland* second = nullptr;
    world->forEach<FloatingIsland>([&](FloatingIsland& p) {
        if (&p != first) second = &p;
    });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kindName(), "oBG11");
    EXPECT_EQ(second->x, 1040);
    EXPECT_EQ(second->y, topAt600 - 275);

    // After 1990 px of travel against the view (332 frames at 6 px), the first piece has gone.
    stepTo(630);
    // Frame 300 counts as travel, so frame 630 is the 331st: 331 * 6 = 1986 px, just short of
    // 1990. Frame 631 makes it 1992 and the piece goes.
    EXPECT_EQ(world->count<FloatingIsland>(), 2);
    stepTo(631);
    EXPECT_EQ(world->count<FloatingIsland>(), 1);
    stepTo(1200);
    std::vector<std::string> seen;
    world->forEach<FloatingIsland>([&](FloatingIsland& p) { seen.push_back(p.kindName()); });
    ASSERT_FALSE(seen.empty());
    // Relies on forEach visiting the newest piece last. The pieces come at 300, 600, 900 and 1200.
    EXPECT_EQ(seen.back(), "oBG21");  // frame 1200: the third successor of oBG1
}

INSTANTIATE_TEST_SUITE_P(Levels, IslandChain,
                         ::testing::Values(ChainCase{"oLevel11", true}, ChainCase{"oLevel44", true},
                                           ChainCase{"oLevel12", false}),
                         [](const auto& info) { return std::string(info.param.controller); });

// Each piece brings its own successor. With the first one destroyed before frame 600, nothing
// comes at 600, 900 or 1200.
TEST_F(IslandChain, APieceRemovedBeforeItsTimerEndsTheChain) {
    play();
    stepTo(300);
    ASSERT_EQ(world->count<FloatingIsland>(), 1);
    world->first<FloatingIsland>()->destroy();
    stepTo(1200);
    EXPECT_EQ(world->count<FloatingIsland>(), 0);
}

TEST_F(IslandChain, PiecesRideTheGroundOnceTheViewStands) {
    play();
    // Set before the first piece exists; the piece must then show this same speed two frames after
    // it appears.
    world->background(0).vspeed = 5;
    stepTo(302);
    auto* piece = world->first<FloatingIsland>();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->vspeed(), 5);
}

// A view movement and the cloud speed expected from it. The value 4 shows that a view that moves,
// but slower than 6, still gets the fast drift.
struct CloudCase {
    double viewMovement;
    double drift;
};

class LevelCloud : public PlayFixture, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(LevelCloud, DriftsSlowlyUnderAClimbingViewAndFasterOtherwiseAtTwiceItsSize) {
    LevelRoom r;
    r.extra.push_back({"oCloud", 400, 8000, {{"picture", 3.0}}, 20});
    play(r, [&](Globals& g) { g.viewMovement = GetParam().viewMovement; });
    auto* cloud = world->first<kestrava::oCloud>();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->vspeed(), GetParam().drift);
    EXPECT_EQ(cloud->imageXscale, 2);
    EXPECT_EQ(cloud->imageYscale, 2);
    steps(1);
    EXPECT_EQ(world->sprites().info(cloud->sprite).name, "sCloud3");
    // A single step moves the cloud by its drift exactly: to 8002 for a drift of 2, to 8006 for 6.
    EXPECT_EQ(cloud->y, 8000 + GetParam().drift);
}

INSTANTIATE_TEST_SUITE_P(ViewSpeeds, LevelCloud,
                         ::testing::Values(CloudCase{6, 2}, CloudCase{0, 6}, CloudCase{4, 6}));

}  // namespace

namespace {

// Islands and clouds pass over the ground but under everything that plays: a monster, the ship and
// their shots always draw over them.
TEST_F(PlayFixture, ScenerySitsUnderEverythingThatPlays) {
    play(LevelRoom{});
    const double x = 576, y = view().y + 700;
    auto* island = world->create("oBG1", x, y);
    auto* cloud = world->create("oCloud", x, y);
    auto* monster = world->create("oMonster1", x, y);
    ASSERT_TRUE(island && cloud && monster);
    engine::DrawList list;
    world->draw(list);
    // The place in the draw list of the first command an instance owns, or -1 if it drew nothing.
    // A later place is drawn on top.
    auto firstBy = [&](const engine::Instance* i) {
        for (std::size_t k = 0; k < list.commands.size(); ++k)
            if (list.commands[k].owner == i->serial()) return static_cast<long long>(k);
        return -1LL;
    };
    // Without these two checks a missing island or cloud, at -1, would pass as drawn underneath.
    // The monster needs none: its -1 would fail the last comparison.
    ASSERT_GE(firstBy(island), 0);
    ASSERT_GE(firstBy(cloud), 0);
    EXPECT_LT(firstBy(island), firstBy(cloud));
    EXPECT_LT(firstBy(cloud), firstBy(monster));
}

}  // namespace

// Built-in motion and paths.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/instance.h"
#include "fixture.h"

namespace {

using enginetest::WorldFixture;

struct oTestMover : engine::Instance {
    KIND(oTestMover, engine::Instance)
public:
    int pathEnds = 0;
    void onPathEnd() override { ++pathEnds; }
};

// Angles are brought within a turn as fmod does it, to the last bit (a rounding apart would change
// where every turned thing goes): at and beside whole turns, far out, either side, and past the
// range where whole numbers are exact.
TEST(TurnRemainder, IsFmodToTheLastBit) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> angles = {360, 720, 1080, std::nextafter(360.0, 0.0), std::nextafter(360.0, 1e9), std::nextafter(720.0, 0.0),
                                  std::nextafter(720.0, 1e9), 719.9999999999999, 1e6 + 0.1, 123456789.123, 0x1p52 - 0.5, 0x1p52,
                                  0x1p60 + 360, 1e300, inf, -inf, -360, -725.5, std::nextafter(-1080.0, 0.0), -0x1p52 + 0.25,
                                  359.5, -359.5, 0, -0.0};
    // A long sweep of the angles particles and turning things reach, in odd steps.
    for (int k = 0; k < 20000; ++k) angles.push_back(360.0 * k / 7.0 + k * 0.0137);
    auto bits = [](double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (double a : angles) {
        const double expected = a > -360 && a < 360 ? a : std::fmod(a, 360.0);
        EXPECT_EQ(bits(engine::turnRemainder(a)), bits(expected)) << a;
    }
    EXPECT_TRUE(std::isnan(engine::turnRemainder(std::nan(""))));
}

struct MotionCase {
    const char* name;
    double hspeed, vspeed;  // written as horizontal/vertical speed ...
    double speed, direction;  // ... read back as speed/direction
};

struct MotionTest : WorldFixture, ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionTest, SpeedAndDirectionFollowTheComponents) {
    const auto& c = GetParam();
    auto& m = makeWorld().create<oTestMover>(0, 0);
    m.setHspeed(c.hspeed);
    m.setVspeed(c.vspeed);
    EXPECT_NEAR(m.speed(), c.speed, 1e-9);
    EXPECT_NEAR(m.direction(), c.direction, 1e-9);
    // And back: writing speed and direction gives the same components.
    auto& n = world->create<oTestMover>(0, 0);
    n.setMotion(c.direction, c.speed);
    EXPECT_NEAR(n.hspeed(), c.hspeed, 1e-9);
    EXPECT_NEAR(n.vspeed(), c.vspeed, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Motion, MotionTest,
                         ::testing::Values(MotionCase{"right", 5, 0, 5, 0}, MotionCase{"up", 0, -16, 16, 90},
                                           MotionCase{"left", -3, 0, 3, 180}, MotionCase{"down", 0, 2, 2, 270},
                                           MotionCase{"upRight", 3, -4, 5, 53.13010235415598}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldFixture, StraightUpHasNoSidewaysDrift) {
    auto& m = makeWorld().create<oTestMover>(100, 1000);
    m.setMotion(90, 25);
    steps(40);
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 0);
}

TEST_F(WorldFixture, GravityPullsInItsDirectionAndFrictionSlows) {
    auto& w = makeWorld();
    auto& g = w.create<oTestMover>(0, 0);
    g.setVspeed(-16);
    g.gravity = 0.1;  // pulling down, as the ship's entry does
    steps(10);
    EXPECT_NEAR(g.vspeed(), -15, 1e-9);
    EXPECT_NEAR(g.y, -16 * 10 + 0.1 * (1 + 10) * 10 / 2, 1e-9);

    auto& f = w.create<oTestMover>(0, 0);
    f.setMotion(0, 3);
    f.friction = 1;
    steps(5);
    EXPECT_DOUBLE_EQ(f.speed(), 0);
    EXPECT_DOUBLE_EQ(f.x, 2 + 1);
}

struct PathFixture : WorldFixture {
    engine::PathId line = paths.add("1", engine::Path({{0, 0}, {100, 0}, {100, -50}}, false, false));
};

TEST_F(PathFixture, FollowsFromWhereItStartsAndStopsAtTheEnd) {
    auto& m = makeWorld().create<oTestMover>(500, 700);
    m.startPath(line, 10, engine::PathEnd::Stop);
    steps(5);
    EXPECT_DOUBLE_EQ(m.x, 550);
    EXPECT_DOUBLE_EQ(m.y, 700);
    EXPECT_DOUBLE_EQ(m.direction(), 0);
    steps(6);  // 110 along: past the corner, now going up
    EXPECT_DOUBLE_EQ(m.x, 600);
    EXPECT_DOUBLE_EQ(m.y, 690);
    EXPECT_DOUBLE_EQ(m.direction(), 90);
    EXPECT_EQ(m.pathEnds, 0);
    steps(10);  // 150 is the length: the end
    EXPECT_DOUBLE_EQ(m.x, 600);
    EXPECT_DOUBLE_EQ(m.y, 650);
    EXPECT_EQ(m.pathEnds, 1);
    EXPECT_FALSE(m.onPath());
    steps(3);
    EXPECT_DOUBLE_EQ(m.y, 650);
    EXPECT_EQ(m.pathEnds, 1);
}

TEST_F(PathFixture, ContinuesFromItsEndPoint) {
    auto& m = makeWorld().create<oTestMover>(0, 0);
    m.startPath(line, 50, engine::PathEnd::Continue);
    steps(4);  // 200 along: once round (150) and 50 into the second round, which starts at (100, -50)
    EXPECT_EQ(m.pathEnds, 1);
    EXPECT_TRUE(m.onPath());
    EXPECT_DOUBLE_EQ(m.x, 150);
    EXPECT_DOUBLE_EQ(m.y, -50);
}

TEST_F(PathFixture, SmoothedPathsRunThroughTheirEnds) {
    engine::Path p({{0, 0}, {100, 0}, {100, 100}}, true, false);
    EXPECT_DOUBLE_EQ(p.pointAt(0).x, 0);
    EXPECT_DOUBLE_EQ(p.pointAt(p.length()).y, 100);
    EXPECT_LT(p.length(), 200);  // the corner is cut
    EXPECT_GT(p.length(), 150);
}

}  // namespace

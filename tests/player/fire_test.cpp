// The fire patterns as the ship fires them: cadence, bullets, directions and pictures, pattern 3's
// sweep, the bursts of patterns 7 and 8 at their edges, and where bullets leave the game.
#include <algorithm>
#include <map>

#include "core/rules.h"
#include "tests/level/play_fixture.h"

namespace {

using kestrava::Globals;
using kestrava::oPlayer;
using playtest::LevelRoom;
using playtest::PlayFixture;

constexpr long long kFirstVolley = 91;  // fire turns on at 90; the loop falls due a frame later

std::vector<int> every(int gap, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(i * gap);
    return out;
}

struct Volley {
    long long frame;
    std::vector<PlayFixture::Shot> bullets;
};

// Steps `frames` frames and notes each frame in which bullets appeared, with those bullets.
std::vector<Volley> watchVolleys(PlayFixture& f, int frames, const std::function<void(long long)>& each = {}) {
    std::vector<Volley> out;
    for (int i = 0; i < frames; ++i) {
        if (each) each(f.frame());
        f.steps(1);
        auto fresh = f.newBullets();
        if (!fresh.empty()) out.push_back({f.frame(), std::move(fresh)});
    }
    return out;
}

std::vector<int> offsets(const std::vector<Volley>& volleys) {
    std::vector<int> out;
    for (const auto& v : volleys) out.push_back(static_cast<int>(v.frame - volleys.front().frame));
    return out;
}

struct PatternCase {
    int pattern;
    const char* picture;
    std::vector<double> directions;  // of one volley, sorted
    std::vector<int> volleys;        // frames of the volleys, counted from the first
};

class FirePattern : public PlayFixture, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(FirePattern, VolleysComeAtThePatternsCadence) {
    const auto& c = GetParam();
    play({}, [](Globals& s) { s.bullet3Angle = 75; });
    ship()->bulletType = c.pattern;
    stepTo(kFirstVolley - 1);
    const double shipX = ship()->x, shipY = ship()->y;
    const auto volleys = watchVolleys(*this, c.volleys.back() + 6);
    ASSERT_FALSE(volleys.empty());
    EXPECT_EQ(volleys.front().frame, kFirstVolley);
    EXPECT_EQ(offsets(volleys), c.volleys);

    for (const auto& v : volleys) ASSERT_EQ(v.bullets.size(), c.directions.size()) << "at " << v.frame;
    std::vector<double> dirs;
    for (const auto& b : volleys.front().bullets) {
        dirs.push_back(b.direction);
        EXPECT_EQ(b.imageAngle, b.direction - 90);
        EXPECT_EQ(b.speed, 25);
        EXPECT_EQ(b.xstart, shipX);
        EXPECT_EQ(b.ystart, shipY - 100);
        EXPECT_EQ(b.picture, c.picture);
        EXPECT_EQ(b.spinning, c.pattern == 8);
    }
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, c.directions);
    EXPECT_EQ(ship()->shootFrequency, c.pattern == 7 || c.pattern == 8 ? 300 : 7);
}

std::vector<int> pattern7() { return every(15, 22); }  // the loop's own volley at 300 falls on the burst's
std::vector<int> pattern8() {
    auto v = every(35, 9);  // 0 … 280
    for (int f : {300, 335, 370}) v.push_back(f);  // the loop's volley at 300; the burst counts anew from it
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FirePattern,
    ::testing::Values(PatternCase{1, "sPlayerBullet1", {90}, every(7, 6)},
                      PatternCase{2, "sPlayerBullet2", {90}, every(7, 6)},
                      PatternCase{3, "sPlayerBullet3", {80, 100}, every(7, 6)},
                      PatternCase{4, "sPlayerBullet4", {80, 90, 100}, every(7, 6)},
                      PatternCase{5, "sPlayerBullet5", {45, 90, 135, 225, 315}, every(7, 6)},
                      PatternCase{6, "sPlayerBullet6", {45, 90, 135, 225, 315}, every(7, 6)},
                      PatternCase{7, "sPlayerBullet7", {40, 70, 110, 140}, pattern7()},
                      PatternCase{8, "sPlayerBullet8", {30, 60, 90, 120, 150}, pattern8()},
                      // Every 30 degrees but straight right.
                      PatternCase{9, "sPlayerBullet9", {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}, every(7, 6)}),
    [](const auto& info) { return "pattern" + std::to_string(info.param.pattern); });

using FireTest = PlayFixture;

TEST_F(FireTest, PatternThreeSweepsBetweenSeventyAndOneHundredTen) {
    play({}, [](Globals& s) { s.bullet3Angle = 75; });
    std::vector<double> angles;
    for (int i = 0; i < 18; ++i) {
        kestrava::scrBullet3(*ship());
        auto pair = newBullets();
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[0].direction, g().bullet3Angle);
        EXPECT_EQ(pair[1].direction, 180 - g().bullet3Angle);
        angles.push_back(g().bullet3Angle);
    }
    EXPECT_EQ(angles, (std::vector<double>{80, 85, 90, 95, 100, 105, 110, 105, 100, 95, 90, 85, 80, 75, 70, 75, 80, 85}));
    EXPECT_EQ(g().dirVar, 1);
    // A pattern-3 pickup puts the sweep back: the next pair flies at 80 and 100 again.
    g().bullet3Angle = 75;
    g().dirVar = 1;
    kestrava::scrBullet3(*ship());
    EXPECT_EQ(g().bullet3Angle, 80);
}

struct BurstOffCase {
    int pattern;
    std::vector<int> volleys;
};

class BurstWithFireOff : public PlayFixture, public ::testing::WithParamInterface<BurstOffCase> {};

TEST_P(BurstWithFireOff, TheBurstGoesOnAtItsGapButTheLoopStops) {
    const auto& c = GetParam();
    play();
    ship()->bulletType = c.pattern;
    stepTo(kFirstVolley - 1);
    // A special weapon turns the normal fire off just after the first volley.
    const auto volleys = watchVolleys(*this, c.volleys.back() + 6, [&](long long f) {
        if (f == kFirstVolley + 2) ship()->canPlayerShoot = 0;
    });
    EXPECT_EQ(offsets(volleys), c.volleys);
    EXPECT_EQ(ship()->timer[oPlayer::kVolley], 0);  // fell due with the fire off: not set again
}

INSTANTIATE_TEST_SUITE_P(Bursts, BurstWithFireOff,
                         ::testing::Values(BurstOffCase{7, every(15, 24)},
                                           // No volley of the loop at 300: the burst alone, every 35.
                                           BurstOffCase{8, every(35, 12)}));

struct LeaveBurstCase {
    const char* name;
    int burst;            // pattern 7 or 8
    std::size_t burstBullets;
    bool pickupEnds;      // the pickup's timer 5 runs out; otherwise another pickup replaces the pattern
    int next;             // the pattern that follows
    std::size_t nextBullets;
    int gap;              // the old pattern's burst gap
};

class LeavingABurst : public PlayFixture, public ::testing::WithParamInterface<LeaveBurstCase> {};

TEST_P(LeavingABurst, FiresTheNewPatternOnceAtTheOldGapThenWaitsForTheLoop) {
    const auto& c = GetParam();
    play();
    ship()->bulletType = c.burst;
    stepTo(kFirstVolley - 1);
    if (c.pickupEnds) ship()->timer[oPlayer::kPickupEnd] = 6;  // falls due at the first volley + 5
    const auto volleys = watchVolleys(*this, 325, [&](long long f) {
        if (!c.pickupEnds && f == kFirstVolley + 5) ship()->bulletType = c.next;
    });
    ASSERT_GE(volleys.size(), 3u);
    EXPECT_EQ(volleys[0].bullets.size(), c.burstBullets);
    // Once more at the old gap, as the new pattern; then nothing until the loop's 300 frames are up.
    EXPECT_EQ(offsets(volleys), (std::vector<int>{0, c.gap, 300, 307, 314, 321}));
    for (std::size_t i = 1; i < volleys.size(); ++i) EXPECT_EQ(volleys[i].bullets.size(), c.nextBullets) << i;
}

INSTANTIATE_TEST_SUITE_P(Bursts, LeavingABurst,
                         ::testing::Values(LeaveBurstCase{"SevenReplacedByOne", 7, 4, false, 1, 1, 15},
                                           LeaveBurstCase{"EightReplacedByFour", 8, 5, false, 4, 3, 35},
                                           LeaveBurstCase{"SevenRunsOut", 7, 4, true, 1, 1, 15},
                                           LeaveBurstCase{"EightRunsOut", 8, 5, true, 1, 1, 35}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoundCase {
    const char* name;
    double direction;
    double viewH;
    // How far past its bound a bullet may be seen before it goes (0 < overshoot <= 25).
    double bound;  // relative to the view's corner
    bool vertical;
};

class BulletBounds : public PlayFixture, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BulletBounds, BulletsLeaveJustPastTheirBound) {
    const auto& c = GetParam();
    LevelRoom r;
    r.view.h = c.viewH;
    play(r, [](Globals& s) { s.viewMovement = 0; });
    auto& b = world->create<kestrava::oPlayerBullet1>(576, 9520);
    b.setMotion(c.direction, 25);
    const engine::Handle h = b.handle();
    double last = 0;
    int frames = 0;
    while (world->get(h) && frames < 200) {
        last = c.vertical ? world->get(h)->y - view().y : world->get(h)->x - view().x;
        steps(1);
        ++frames;
    }
    ASSERT_EQ(world->get(h), nullptr);
    const double overshoot = std::abs(last - c.bound);
    EXPECT_TRUE((c.direction == 90 || c.direction == 180) ? last < c.bound : last > c.bound) << last;
    EXPECT_LE(overshoot, 25) << last;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BulletBounds,
    ::testing::Values(BoundCase{"up", 90, 1440, -24, true}, BoundCase{"down", 270, 1440, 1740, true},
                      // A taller view does not move the bounds: they belong to the 960 x 1440 screen.
                      BoundCase{"downTallView", 270, 1704, 1740, true}, BoundCase{"left", 180, 1440, -24, false},
                      BoundCase{"right", 0, 1440, 1260, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FireTest, BulletTimerZeroRemovesAHiddenBullet) {
    play({}, [](Globals& s) { s.viewMovement = 0; });
    auto& b = world->create<kestrava::oPlayerBullet8>(576, 9520);
    EXPECT_TRUE(b.is<kestrava::oPlayerBullet1>());
    EXPECT_DOUBLE_EQ(b.imageSpeed, 0.3);
    b.visible = false;
    b.timer[0] = 60;
    const engine::Handle h = b.handle();
    steps(59);
    EXPECT_NE(world->get(h), nullptr);
    steps(1);
    EXPECT_EQ(world->get(h), nullptr);
}

TEST_F(FireTest, APatternOutOfRangeFiresPatternOne) {
    play();
    for (int p : {0, 10, -3}) {
        kestrava::runFirePattern(*ship(), p);
        const auto b = newBullets();
        ASSERT_EQ(b.size(), 1u) << p;
        EXPECT_EQ(b[0].direction, 90);
    }
    EXPECT_EQ(kestrava::patternStrength(9), 2.75);
    EXPECT_EQ(kestrava::patternStrength(4), 1.75);
}

}  // namespace

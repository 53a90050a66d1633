// The weather of the levels: rain and snow that fill the screen from the first frame and keep falling
// as the view climbs, storms with their bolts and sky flashes, and the choice of fewer flashes.
#include <algorithm>
#include <cmath>
#include <set>

#include "scenery/weather.h"
#include "tests/level/play_fixture.h"

namespace {

using engine::DrawCommand;
using kestrava::objThunder_fork_complex;
using kestrava::objThunder_sheet;
using playtest::LevelRoom;
using playtest::PlayFixture;

LevelRoom withWeather(std::initializer_list<const char*> kinds) {
    LevelRoom r;
    int id = 100;
    for (const char* k : kinds) r.extra.push_back({k, 128, 8800, {}, id++});
    return r;
}

std::vector<DrawCommand> drawn(engine::World& w) {
    engine::DrawList list;
    w.draw(list);
    return list.commands;
}

// ---- rain and snow -------------------------------------------------------------------------------

struct FallCase {
    const char* kind;
    DrawCommand::Type shape;
    engine::Blend blend;
    double depth;  // of its particle system: rain over the play, snow under it
    std::size_t mostAlive;  // particles per frame times the longest life
};

class Precipitation : public PlayFixture, public ::testing::WithParamInterface<FallCase> {
protected:
    // The weather's own particles: the room's only drawing of its shape that no instance owns.
    std::vector<DrawCommand> particles() {
        std::vector<DrawCommand> out;
        for (const auto& c : drawn(*world))
            if (c.owner == 0 && c.type == GetParam().shape && !c.screen) out.push_back(c);
        return out;
    }
    // The particles in each cell of a 3-by-4 grid over the view.
    struct Grid {
        int cell[3][4] = {};
        [[nodiscard]] int filled() const {
            int n = 0;
            for (const auto& col : cell)
                for (int k : col) n += k > 0;
            return n;
        }
        [[nodiscard]] int row(int r) const { return cell[0][r] + cell[1][r] + cell[2][r]; }
    };
    Grid grid(const std::vector<DrawCommand>& ps) {
        const engine::View& v = view();
        Grid g;
        for (const auto& c : ps) {
            const double x = c.type == DrawCommand::Type::Line ? (c.x + c.x2) / 2 : c.x;
            const double y = c.type == DrawCommand::Type::Line ? (c.y + c.y2) / 2 : c.y;
            const int cx = static_cast<int>(std::floor((x - v.x) / (v.w / 3)));
            const int cy = static_cast<int>(std::floor((y - v.y) / (v.h / 4)));
            if (cx >= 0 && cx < 3 && cy >= 0 && cy < 4) ++g.cell[cx][cy];
        }
        return g;
    }
    // Falling over the whole screen: every cell wet, and the bottom quarter not left dry under a
    // band of weather along the top.
    void expectCovers(const char* when) {
        const Grid g = grid(particles());
        EXPECT_EQ(g.filled(), 12) << when;
        EXPECT_GE(3 * g.row(3), g.row(0)) << when << ": top " << g.row(0) << ", bottom " << g.row(3);
    }
};

TEST_P(Precipitation, FallsOverTheScreenFromTheFirstFrameAndGoesOnAsTheViewClimbs) {
    play(withWeather({GetParam().kind}));
    // Before a frame has run, the weather that fell while the view climbed lies over the whole
    // screen: a rain or a snow that has been going on for a while.
    expectCovers("at the start");
    steps(300);
    expectCovers("after 300 frames");
    // Far up the level it falls still, from just above the view.
    steps(1200);
    expectCovers("after 1500 frames");
    for (const auto& c : particles()) {
        EXPECT_EQ(c.blend, GetParam().blend);
        EXPECT_GE(c.alpha, 0);
        EXPECT_LE(c.alpha, 1);
    }
}

TEST_P(Precipitation, TakesItsColoursDepthAndShape) {
    play(withWeather({GetParam().kind}));
    steps(60);
    const auto* weather = world->first(engine::Kinds::registry().find(GetParam().kind));
    ASSERT_TRUE(weather);
    const auto* system = static_cast<const kestrava::Precipitation*>(weather)->system();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->depth(), GetParam().depth);
    EXPECT_FALSE(weather->visible);
    const auto ps = particles();
    ASSERT_FALSE(ps.empty());
    for (const auto& c : ps) {
        const unsigned r = c.colour >> 16, gr = (c.colour >> 8) & 0xFF, b = c.colour & 0xFF;
        if (std::string(GetParam().kind) == "objRain3") {
            // from blue at birth to navy at death
            EXPECT_EQ(r, 0u);
            EXPECT_EQ(gr, 0u);
            EXPECT_GE(b, 0x80u);
            // a streak 0.1 to 0.2 of the 256-px line, turned down and to the left
            const double dx = c.x2 - c.x, dy = c.y2 - c.y, len = std::hypot(dx, dy);
            EXPECT_GE(len, 25.6 - 1e-9);
            EXPECT_LE(len, 51.2 + 1e-9);
            EXPECT_LT(dx, 0);
            EXPECT_GT(dy, 0);
        } else {
            // white to silver, grey all through
            EXPECT_EQ(r, gr);
            EXPECT_EQ(gr, b);
            EXPECT_GE(b, 0xC0u);
            EXPECT_GE(c.x2, 3.2 - 1e-9);
            EXPECT_LE(c.x2, 6.4 + 1e-9);
        }
    }
}

TEST_P(Precipitation, GoesWithItsObjectAndWithTheRoom) {
    play(withWeather({GetParam().kind}));
    ASSERT_FALSE(particles().empty());
    world->destroy(*world->first(engine::Kinds::registry().find(GetParam().kind)));
    steps(1);
    EXPECT_TRUE(particles().empty());

    play(withWeather({GetParam().kind}));
    ASSERT_FALSE(particles().empty());
    world->start("rTestLevel");  // the room again, afresh
    steps(1);
    const auto again = particles();
    EXPECT_FALSE(again.empty());
    EXPECT_LE(again.size(), GetParam().mostAlive);  // the new room's own weather only
}

INSTANTIATE_TEST_SUITE_P(RainAndSnow, Precipitation,
                         ::testing::Values(FallCase{"objRain3", DrawCommand::Type::Line, engine::Blend::Add, -10, 8 * 200},
                                           FallCase{"objSnow", DrawCommand::Type::Circle, engine::Blend::Normal, 5, 2 * 400}),
                         [](const auto& info) { return std::string(info.param.kind); });

// Weather draws its chances from generators of its own: a level with every kind of weather plays
// the same as without.
TEST_F(PlayFixture, WeatherLeavesTheGamesChancesAlone) {
    play();
    steps(400);
    const auto plain = world->random().next();
    play(withWeather({"objRain3", "objSnow", "objThunder"}));
    steps(400);
    EXPECT_EQ(world->random().next(), plain);
}

// ---- thunderstorms -------------------------------------------------------------------------------

std::vector<DrawCommand> ownedBy(const std::vector<DrawCommand>& all, const engine::Instance& i) {
    std::vector<DrawCommand> out;
    for (const auto& c : all)
        if (c.owner == i.serial()) out.push_back(c);
    return out;
}

TEST_F(PlayFixture, ABoltGlowsEightTimesFadingAndGoesInItsTenthFrame) {
    play();
    steps(1);
    auto& bolt = world->create<objThunder_fork_complex>(500, view().y);
    const long long serial = bolt.serial();
    int visibleDraws = 0;
    bool sawBranch = false;
    for (int k = 1; k <= 9; ++k) {
        world->step();
        ASSERT_NE(world->count<objThunder_fork_complex>(), 0) << "frame " << k;
        const auto& b = *world->first<objThunder_fork_complex>();
        ASSERT_EQ(b.serial(), serial);
        const auto all = drawn(*world);
        const auto mine = ownedBy(all, b);
        ASSERT_EQ(b.mainStroke().size(), 40u);
        std::size_t segments = 39;
        for (const auto& br : b.branches()) {
            ASSERT_GE(br.size(), 1u);
            // a branch leaves the main stroke at one of its points
            EXPECT_TRUE(std::ranges::any_of(b.mainStroke(), [&](const kestrava::BoltPoint& p) {
                return p.x == br.front().x && p.y == br.front().y;
            }));
            segments += br.size() - 1;
            sawBranch = sawBranch || br.size() > 1;
        }
        if (mine.empty()) {
            EXPECT_EQ(k, 9) << "only the last frame before it goes is dark";
            continue;
        }
        ++visibleDraws;
        // the main stroke and every branch, nine times, a glow a pixel either way
        EXPECT_EQ(mine.size(), 9 * segments) << "frame " << k;
        for (const auto& c : mine) {
            EXPECT_EQ(c.type, DrawCommand::Type::Line);
            EXPECT_EQ(c.blend, engine::Blend::Add);
            EXPECT_EQ(c.colour, 0xD9A0FFu);
            EXPECT_NEAR(c.alpha, (1 - k / 9.0) / 2, 1e-9) << "frame " << k;
        }
        // whatever draws after it in the frame draws with normal blending again
        bool after = false;
        for (const auto& c : all) {
            if (c.owner == serial) {
                after = true;
            } else if (after) {
                EXPECT_EQ(c.blend, engine::Blend::Normal);
            }
        }
    }
    EXPECT_EQ(visibleDraws, 8);
    EXPECT_TRUE(sawBranch);  // nine frames of forty points almost always branch; seed 7 does
    world->step();
    EXPECT_EQ(world->count<objThunder_fork_complex>(), 0);
}

TEST_F(PlayFixture, EachStrokeCreepsOnFromWhereTheLastOneEnded) {
    play();
    steps(1);
    world->create<objThunder_fork_complex>(500, view().y);
    world->step();
    auto* b = world->first<objThunder_fork_complex>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->mainStroke().front().x, 500);
    for (int k = 0; k < 5; ++k) {
        const double nextX = b->_x, nextY = b->_y;
        world->step();
        EXPECT_EQ(b->mainStroke().front().x, nextX);
        EXPECT_EQ(b->mainStroke().front().y, nextY);
        // every step of the main stroke is shorter than the longest step, and goes down the screen
        const auto& m = b->mainStroke();
        for (std::size_t i = 1; i < m.size(); ++i)
            EXPECT_LT(std::hypot(m[i].x - m[i - 1].x, m[i].y - m[i - 1].y), 20);
    }
}

TEST_F(PlayFixture, TheSkyFlashBrightensSixFramesFadesAndLeavesAfterTwoSeconds) {
    play();
    steps(1);
    auto& sheet = world->create<objThunder_sheet>(view().x, view().y);
    // opacity after each frame, and what is drawn of it
    const double expected[] = {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.0, 0.8, 0.6, 0.4, 0.2, 0.0, -0.2};
    for (double want : expected) {
        world->step();
        EXPECT_NEAR(sheet.opacity, want, 1e-9);
        const auto mine = ownedBy(drawn(*world), sheet);
        if (want <= 1e-9) {
            EXPECT_TRUE(mine.empty()) << want;
            continue;
        }
        ASSERT_EQ(mine.size(), 1u);
        EXPECT_NEAR(mine[0].alpha, std::min(want, 1.0), 1e-9);
        // over the whole view, wherever it has climbed to
        EXPECT_EQ(mine[0].x, view().x);
        EXPECT_EQ(mine[0].y, view().y);
        const auto& info = world->sprites().info(mine[0].sprite);
        EXPECT_DOUBLE_EQ(mine[0].xscale * info.width, view().w);
        EXPECT_DOUBLE_EQ(mine[0].yscale * info.height, view().h);
    }
    stepTo(1 + 119);
    EXPECT_EQ(world->count<objThunder_sheet>(), 1);
    stepTo(1 + 120);
    EXPECT_EQ(world->count<objThunder_sheet>(), 0);
}

struct StormCase {
    bool reduceFlashes;
    int storms;
};

class Thunderstorm : public PlayFixture, public ::testing::WithParamInterface<StormCase> {};

// One bolt in 80 frames on average from each storm, each with its flash unless the player asked for
// fewer flashes; a bolt starts at the view's top, anywhere across the room.
TEST_P(Thunderstorm, BoltsAboutOnceInEightyFramesEachWithItsFlashUnlessReduced) {
    LevelRoom r = GetParam().storms == 3 ? withWeather({"objThunder", "objThunder", "objThunder"})
                                         : withWeather({"objThunder"});
    r.finishY.reset();  // a level that goes on for as long as the count takes
    play(r, [&](kestrava::Globals& g) { g.reduceFlashes = GetParam().reduceFlashes; });
    std::set<long long> bolts, flashes;
    const int frames = 6000;
    for (int f = 0; f < frames; ++f) {
        world->step();
        world->forEach<objThunder_fork_complex>([&](objThunder_fork_complex& b) {
            if (bolts.insert(b.serial()).second) {
                EXPECT_GE(b.xstart, 0);
                EXPECT_LT(b.xstart, 1152);
                EXPECT_NEAR(b.ystart, view().y, 6.0 + 1e-9);
            }
        });
        world->forEach<objThunder_sheet>([&](objThunder_sheet& s) { flashes.insert(s.serial()); });
    }
    // A count of chance events strays about its square root from its mean; the bounds allow three
    // and a half times that, and a storm that struck at twice or half the rate falls well outside.
    const double expected = GetParam().storms * frames / 80.0, spread = 3.5 * std::sqrt(expected);
    EXPECT_GT(static_cast<double>(bolts.size()), expected - spread);
    EXPECT_LT(static_cast<double>(bolts.size()), expected + spread);
    EXPECT_EQ(flashes.size(), GetParam().reduceFlashes ? 0u : bolts.size());
}

INSTANTIATE_TEST_SUITE_P(Storms, Thunderstorm,
                         ::testing::Values(StormCase{false, 1}, StormCase{true, 1}, StormCase{false, 3}));

}  // namespace

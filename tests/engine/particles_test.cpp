// Particle systems: streaks that point along their motion, directions that sway, colours mixed per
// particle, a generator of the system's own, and weather that has been falling behind a moving
// emitter.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/geometry.h"
#include "engine/particles.h"

namespace {

using engine::DrawCommand;

std::vector<DrawCommand> drawn(const engine::ParticleSystem& ps) {
    engine::DrawList list;
    engine::Draw d(list);
    ps.draw(d);
    return list.commands;
}

TEST(Particles, ASwayingParticleKeepsItsSpeedAndSwingsWithinItsWobble) {
    engine::ParticleSystem ps;
    const int k = ps.addKind({.shape = engine::ParticleShape::Disk, .speedMin = 2, .speedMax = 2,
                              .directionMin = 300, .directionMax = 300, .directionWobble = 4, .wobblePeriod = 40,
                              .lifeMin = 500, .lifeMax = 500});
    engine::Random rng(3);
    ps.create(rng, 0, 0, k, 5);
    auto before = drawn(ps);
    double lowest = 360, highest = 0;
    for (int f = 0; f < 200; ++f) {
        ps.advance(rng);
        const auto now = drawn(ps);
        ASSERT_EQ(now.size(), before.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            const double dx = now[i].x - before[i].x, dy = now[i].y - before[i].y;
            EXPECT_NEAR(std::hypot(dx, dy), 2, 1e-9);
            const double dir = engine::pointDirection(0, 0, dx, dy);
            lowest = std::min(lowest, dir);
            highest = std::max(highest, dir);
        }
        before = now;
    }
    EXPECT_GE(lowest, 296 - 1e-6);
    EXPECT_LE(highest, 304 + 1e-6);
    EXPECT_LT(lowest, 297);  // it does sway, both ways
    EXPECT_GT(highest, 303);
}

TEST(Particles, StreaksPointAlongTheirMotionAndMixedColoursStayPut) {
    engine::ParticleSystem ps;
    const int k = ps.addKind({.shape = engine::ParticleShape::Line, .sizeMin = 10, .sizeMax = 10, .speedMin = 5,
                              .speedMax = 5, .directionMin = 210, .directionMax = 210, .colourStart = 0xFFFFFF,
                              .colourEnd = 0x000000, .colourMode = engine::ParticleColour::RandomMix,
                              .lifeMin = 50, .lifeMax = 50});
    engine::Random rng(5);
    ps.create(rng, 100, 100, k, 20);
    ps.advance(rng);
    const auto first = drawn(ps);
    for (int f = 0; f < 30; ++f) ps.advance(rng);
    const auto later = drawn(ps);
    ASSERT_EQ(first.size(), 20u);
    std::set<engine::Colour> colours;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const auto& c = first[i];
        EXPECT_EQ(c.type, DrawCommand::Type::Line);
        EXPECT_NEAR(std::hypot(c.x2 - c.x, c.y2 - c.y), 20, 1e-9);
        EXPECT_NEAR(engine::pointDirection(c.x, c.y, c.x2, c.y2), 210, 1e-9);
        // a grey between the two, the same one all its life
        EXPECT_EQ(c.colour >> 16, c.colour & 0xFF);
        EXPECT_EQ(later[i].colour, c.colour);
        colours.insert(c.colour);
    }
    EXPECT_GT(colours.size(), 10u);
}

TEST(Particles, ASystemWithItsOwnGeneratorLeavesTheCallersAlone) {
    engine::ParticleSystem ps;
    const int k = ps.addKind({.speedMin = 1, .speedMax = 3, .directionMin = 0, .directionMax = 360});
    ps.addEmitter({{0, 0, 100, 100}, engine::EmitterShape::Ellipse, k, 4});
    ps.ownRandom(99);
    engine::Random game(1), untouched(1);
    ps.advance(game, 20);
    EXPECT_EQ(ps.count(), 4u * 20);
    EXPECT_EQ(game.next(), untouched.next());
}

// Trailing: the emitter stood (dx, dy) per frame further back each frame before now, so the oldest
// particles were born furthest away and the newest where the emitter stands.
TEST(Particles, AdvancingBehindAMovingEmitterSpreadsItsParticlesAlongTheWay) {
    engine::ParticleSystem ps;
    const int k = ps.addKind({.lifeMin = 100, .lifeMax = 100});
    ps.addEmitter({{0, 0, 10, 1}, engine::EmitterShape::Rectangle, k, 1});
    engine::Random rng(2);
    ps.advanceTrailing(rng, 50, 0, 6);
    EXPECT_EQ(ps.emitter(0).region.top, 0);
    double deepest = 0;
    for (const auto& c : drawn(ps)) deepest = std::max(deepest, c.y);
    EXPECT_GT(deepest, 6 * 48);
    EXPECT_LT(deepest, 6 * 50 + 1);
}

}  // namespace

// The snakes: the chain a head builds and drags along, damage passed to the head, the falling apart,
// ramming, the end of the path and the looping sound.
#include <cmath>
#include <vector>

#include "enemies/snakes.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using enemytest::EnemyFixture;
using kestrava::oEnemyL1;
using kestrava::SnakeHead;
using kestrava::SnakePart;

struct SnakeTest : EnemyFixture {
    // The score is kept for each level, so this reads the entry of the level being played at the
    // moment of the call.
    double score() { return g().levelScore[static_cast<std::size_t>(g().currentLevel)]; }
    // A snake spawned as a schedule spawns it; its chain is built in the next frame.
    SnakeHead& snake(std::string_view kind, double x, double y, double path, double speed, double parts) {
        // The cast is not checked, so the kind must name a snake's head.
        auto& h = static_cast<SnakeHead&>(place(kind, x, y));
        // The properties have to be in place before the step below, as the chain is built in it
        // from noOfParts. Each result is checked so that a name the head does not take fails here
        // and not as a strange chain later.
        EXPECT_TRUE(h.setProperty("pName", path));
        EXPECT_TRUE(h.setProperty("pSpeed", speed));
        EXPECT_TRUE(h.setProperty("ang", 0.0));
        EXPECT_TRUE(h.setProperty("noOfParts", parts));
        steps(1);
        return h;
    }
    // There is no check for a part that is gone: the handle must belong to a living one, or this
    // dereferences null.
    SnakePart& part(engine::Handle h) { return *world->get<SnakePart>(h); }
    // The pieces of a chain still in the world; take the chain while its head lives, since a
    // destroyed head's own values are gone with it.
    int pieces(const std::vector<engine::Handle>& chain) {
        int n = 0;
        for (engine::Handle h : chain) n += world->get(h) ? 1 : 0;
        return n;
    }
    // This reads the chain from the head itself, so it is only for a head known to be alive. After
    // a kill, use the form above with a copy taken earlier.
    int pieces(const SnakeHead& head) { return pieces(head.chain); }
};

// ---- the chain ----------------------------------------------------------------------------------------------

struct ChainCase {
    const char* head;
    // The number of main body parts asked of the head; the pieces in behind come on top of it.
    int parts;
    std::vector<const char*> behind;  // the kinds after the main body parts, in order
    // The gap of the main body parts. Those behind them are checked by kind instead, and their
    // gaps are not compared with this.
    double bodyGap;
};

class SnakeChain : public SnakeTest, public ::testing::WithParamInterface<ChainCase> {};

// The chain is walked from front to back with leader as the piece just passed, first for how it is
// linked and then, after 90 frames of flight, for how it hangs together.
TEST_P(SnakeChain, TheHeadBuildsItsChainAFrameLaterAndDragsItAtTheGaps) {
    const ChainCase& c = GetParam();
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& h = snake(c.head, kAsideX, kAsideY, 905, 6, c.parts);
    ASSERT_EQ(h.parts.size(), static_cast<std::size_t>(c.parts));
    // The main parts come first and the others after them, so oSnake3Head with 6 parts has 6 + 5 =
    // 11 pieces. Both sizes are asserted, since the loops below index by them.
    ASSERT_EQ(h.chain.size(), c.parts + c.behind.size());
    engine::Handle leader = h.handle();
    for (std::size_t i = 0; i < h.chain.size(); ++i) {
        SnakePart& p = part(h.chain[i]);
        // A piece follows the one directly in front of it, the first one the head, while headVar
        // is the head for all of them.
        EXPECT_EQ(p.follow, leader) << i;
        EXPECT_EQ(p.headVar, h.handle()) << i;
        if (i < h.parts.size()) {
            EXPECT_EQ(h.parts[i], h.chain[i]);
            EXPECT_EQ(p.gapVar, c.bodyGap);
        } else {
            EXPECT_EQ(p.kindName(), c.behind[i - h.parts.size()]);
        }
        // A greater depth is drawn further down, so depth must grow strictly from the head to the
        // tail.
        EXPECT_GT(p.depth, i == 0 ? h.depth : part(h.chain[i - 1]).depth) << "each part lies under the one in front";
        leader = p.handle();
    }
    steps(90);  // up path 905, which winds 600 pixels up
    ASSERT_TRUE(world->get(h.handle()));
    leader = h.handle();
    for (engine::Handle ph : h.chain) {
        const SnakePart& p = part(ph);
        const engine::Instance& l = *world->get(leader);
        // The gap is an upper limit and not an exact distance, as a part may be closer to its
        // leader in a bend or before the chain is pulled straight.
        EXPECT_LE(std::hypot(l.x - p.x, l.y - p.y), p.gapVar + 1e-6);
        // The pictures point up at angle 0, so a part moving up, in direction 90, is not turned at
        // all.
        EXPECT_NEAR(p.imageAngle, p.direction() - 90, 1e-9);
        leader = ph;
    }
    EXPECT_NEAR(h.imageAngle, h.direction() - 90, 1e-9);
}

// Adding 1 to the head's name skips its leading letter, which gives names such as
// Snake11HeadWith5. The case with 0 parts has the tail following the head directly.
INSTANTIATE_TEST_SUITE_P(
    Heads, SnakeChain,
    ::testing::Values(ChainCase{"oSnake11Head", 5, {"oSnake11Tail"}, 75}, ChainCase{"oSnake2Head", 3, {"oSnake2Tail"}, 85},
                      ChainCase{"oSnake3Head", 6, {"oSnake3Body2", "oSnake3Body3", "oSnake3Body4", "oSnake3Tail"}, 30},
                      ChainCase{"oSnake11Head2", 0, {"oSnake11Tail"}, 75}),
    [](const auto& info) { return std::string(info.param.head + 1) + "With" + std::to_string(info.param.parts); });

TEST_F(SnakeTest, AHeadLeftToItselfHasFivePartsTheCommonPathAndSpeed15) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    // The head is placed without the helper, so no property is set and the head's own values show.
    auto& h = static_cast<SnakeHead&>(place("oSnake2Head"));
    steps(1);
    EXPECT_EQ(h.parts.size(), 5u);
    EXPECT_EQ(world->paths().name(h.pathIndex()), "pDefault");
    EXPECT_EQ(h.pathSpeed(), 15);
}

// ---- damage goes to the head -----------------------------------------------------------------------------

TEST_F(SnakeTest, HealthNineDiesOnTheNinthHitWhereverTheyLandButOnlyTheHeadKills) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    // The health is set before the head is placed. With a strength of 1, eight hits then leave 1
    // and the ninth is the last.
    g().snakeMo1H = 9;
    g().playerBulStrength = 1;
    auto& h = snake("oSnake11Head", kAsideX, kAsideY + 300, 905, 6, 4);
    steps(60);  // strung out, the parts 75 apart, all in view
    // The snake is halted so that its pieces stay where they are while the hits are dealt one
    // after another.
    h.setPathSpeed(0);
    const engine::Handle head = h.handle();
    // This is a copy, because the head that owns the chain is gone by the time the pieces are
    // counted.
    const auto chain = h.chain;
    // Eight hits spread over the chain bring it to 1.
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(part(h.parts[2]).countsHits());
        // Hits 0, 3 and 6 go to the head. The others go to pieces 1, 2, 4, 0 and 2 of the five, so
        // the tail, number 4, is hit as well. The cast gives both branches the same type.
        hit(i % 3 == 0 ? static_cast<engine::Instance&>(h) : part(h.chain[i % h.chain.size()]));
    }
    EXPECT_EQ(h.shooterHealth, 1);
    // At its last breath a hit on a part does nothing (and says so); the ninth on the head kills.
    EXPECT_FALSE(part(h.parts[2]).countsHits());
    EXPECT_TRUE(h.countsHits());
    hit(part(h.parts[2]));
    EXPECT_EQ(h.shooterHealth, 1);
    // Neither the eight hits before nor the one on the part has paid anything; the 120 comes with
    // the kill alone.
    EXPECT_EQ(score(), 0);
    hit(h);
    EXPECT_EQ(score(), 120);
    steps(1);
    EXPECT_FALSE(world->get(head));
    EXPECT_EQ(pieces(chain), 0) << "the chain falls apart with it";
    EXPECT_EQ(count("oPlayerBullet1"), 0) << "every bullet that hits a snake is consumed";
}

// The first bullet does not take the head out of the world at once, so the second one still finds
// it in the same frame and is paid too: 2 × 120 = 240.
TEST_F(SnakeTest, TwoBulletsFindingTheHeadAtOneInOneFrameEachScore120) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& h = snake("oSnake2Head", kAsideX, kAsideY - 300, 905, 0, 3);
    h.shooterHealth = 1;
    bulletOn(h);
    bulletOn(h);
    audio.clearLog();
    steps(1);
    EXPECT_EQ(score(), 240);
    EXPECT_EQ(audio.timesPlayed("sndShooterBlast"), 2);
    // The handles are copied before the next step, in which the parts go.
    const std::vector<engine::Handle> parts = h.parts;
    steps(1);
    for (engine::Handle p : parts) EXPECT_FALSE(world->get(p));
    // The tail belongs to the chain but not to the main parts and leaves no blast, so three parts
    // give 3 and not 4. The two from the frame before are still playing.
    EXPECT_EQ(count("oExplosion"), 2 + 3) << "two blasts at the head, one at each main part";
}

TEST_F(SnakeTest, AHitOnAPartWhoseHeadIsGoneOnlyShowsAnExplosion) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& h = snake("oSnake11Head", kAsideX, kAsideY - 300, 905, 0, 3);
    // The tail has to be fetched while the head lives, since the chain is read from the head.
    SnakePart& tail = part(h.chain.back());
    h.destroy();
    bulletOn(tail);
    world->step();
    EXPECT_EQ(count("oExplosion"), 1);
    EXPECT_EQ(count("oPlayerBullet1"), 0);
    EXPECT_EQ(score(), 0);
}

// ---- ramming and powers ----------------------------------------------------------------------------------

struct RamCase {
    const char* name;
    int piece;  // -1 the head, else the index in the chain (the last is the tail)
};

class SnakeRam : public SnakeTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(SnakeRam, TheShipTouchingAnyPieceLosesFiveOnceAndTheSnakeFallsApart) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    stepTo(160);
    g().playerHealth = 100;
    // This is a decoy: if ramming took this power, health would be 60 and not 95.
    g().enemyPower = 40;
    auto& h = snake("oSnake11Head", 900, kAsideY - 400, 905, 0, 4);
    const engine::Handle head = h.handle();
    const auto chain = h.chain;
    engine::Instance& piece = GetParam().piece < 0 ? static_cast<engine::Instance&>(h)
                                                   : part(h.chain[static_cast<std::size_t>(GetParam().piece)]);
    // The ship flies onto the piece and stays there while the snake goes to pieces.
    const double px = piece.x, py = piece.y;
    // The ship is put back in each of the four frames, so it keeps touching whatever is left.
    // Health of 95 at the end shows that the snake costs five once, and not for each frame or each
    // piece.
    for (int i = 0; i < 4; ++i) {
        ship()->x = px;
        ship()->y = py;
        steps(1);
    }
    EXPECT_EQ(g().playerHealth, 95);
    EXPECT_FALSE(world->get(head));
    EXPECT_EQ(pieces(chain), 0);
    EXPECT_EQ(score(), 0);
}

// The last two indices depend on the 4 parts asked for in the test: the body is 0 to 3 and the
// tail 4. Change them together.
INSTANTIATE_TEST_SUITE_P(Pieces, SnakeRam,
                         ::testing::Values(RamCase{"Head", -1}, RamCase{"FirstBodyPart", 0}, RamCase{"LastBodyPart", 3},
                                           RamCase{"Tail", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnakeTest, APowerOnTheHeadPays120AndOnAPartNothingButBothBreakTheSnake) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& a = snake("oSnake11Head", kAsideX, kAsideY - 300, 905, 0, 3);
    auto& b = snake("oSnake2Head", 900, kAsideY - 300, 905, 0, 3);
    // Handles and chains are copied first, because both heads are gone when they are checked.
    const engine::Handle ha = a.handle(), hb = b.handle();
    const auto chainA = a.chain, chainB = b.chain;
    a.timer[oEnemyL1::kPowerKillTimer] = 1;
    // A timer at 1 runs out in the next step. Here it belongs to a body part, and the break has to
    // reach the head from there, so the second snake is looked at a frame after the first.
    part(b.parts[1]).timer[oEnemyL1::kPowerKillTimer] = 1;
    steps(1);
    EXPECT_FALSE(world->get(ha));
    EXPECT_EQ(score(), 120);
    steps(1);
    EXPECT_FALSE(world->get(hb));
    // Still 120 means that the second snake added nothing.
    EXPECT_EQ(score(), 120);
    EXPECT_EQ(pieces(chainA) + pieces(chainB), 0);
}

// ---- leaving, winding on, and the loop ------------------------------------------------------------------

TEST_F(SnakeTest, AtItsPathsEndASnakeGoesQuietlyUnlessItsHeadWindsOn) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    ship()->destroy();  // nothing shoots them or runs into them
    auto& stops = snake("oSnake11Head", kAsideX, kAsideY, 901, 30, 4);
    auto& winds11 = snake("oSnake11Head2", 700, kAsideY, 901, 30, 4);
    auto& winds2 = snake("oSnake2Head2", 900, kAsideY, 902, 30, 4);
    const engine::Handle gone = stops.handle();
    const auto stopsChain = stops.chain;
    // At speed 30 this is enough for 60,000 pixels of path, so the snake that stops at the end has
    // long gone, while the other two must have gone on past the end of theirs.
    steps(2000);
    EXPECT_FALSE(world->get(gone));
    EXPECT_EQ(pieces(stopsChain), 0);
    // A snake that is shot apart leaves blasts and pays; one that reaches its end does neither.
    EXPECT_EQ(count("oExplosion"), 0);
    EXPECT_EQ(score(), 0);
    for (const SnakeHead* w : {&winds11, &winds2}) {
        EXPECT_TRUE(w->onPath()) << w->kindName();
        // Five pieces are the 4 body parts and the tail, so winding on has lost none of them.
        EXPECT_EQ(pieces(*w), 5) << w->kindName();
    }
}

TEST_F(SnakeTest, EachSnakeLoopsItsSoundUntilItIsGoneAndNeverShoots) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    g().snakeMo1S = 10;
    g().snakeMo2S = 10;
    auto& a = snake("oSnake11Head", kAsideX, kAsideY - 300, 905, 0, 3);
    auto& b = snake("oSnake3Head", 900, kAsideY - 300, 905, 0, 3);
    EXPECT_TRUE(audio.isPlaying(a.loop()));
    EXPECT_TRUE(audio.isPlaying(b.loop()));
    // The sound's handle is kept because the head it is read from will be gone when it is checked.
    const engine::SoundHandle la = a.loop();
    a.timer[oEnemyL1::kPowerKillTimer] = 1;
    steps(100);
    EXPECT_FALSE(audio.isPlaying(la));
    // The second snake's loop must outlast the first's, so ending one sound may not stop the
    // others.
    EXPECT_TRUE(audio.isPlaying(b.loop()));
    EXPECT_EQ(world->count(engine::kindOf<kestrava::oShooterBullet>()), 0);
}

}  // namespace

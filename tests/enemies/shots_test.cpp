// Enemy shots and the effects of hits: the aimed shot, the shot box, the bullet-swallowing body, the
// hit spark and the sparks and explosions that play once and go.
#include <cmath>
#include <set>

#include "enemies/effects.h"
#include "enemies/monsters.h"
#include "enemies/shots.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using enemytest::EnemyFixture;
using kestrava::oBoss;
using kestrava::oEnemyBullet;
using kestrava::oShooterBullet;

// Tests that place things at fixed coordinates or at offsets from the view's corner pass this to
// play(). With both values at zero the view should stay put, so a spot chosen inside or outside it
// means the same thing for the whole test.
void stillView(kestrava::Globals& s) {
    s.viewMovement = 0;
    s.viewCanMove = 0;
}

// ---- the aimed shot -------------------------------------------------------------------------------------

TEST_F(EnemyFixture, AnAimedShotFliesOnAlongItsLinePastAShipThatMoved) {
    // The shot starts 300 left of and 400 above the ship, a 3-4-5 triangle 500 long. At speed 8
    // that is 4.8 across and 6.4 down in each frame, so the shot passes the ship's old place after
    // about 63 frames.
    play({}, stillView);
    stepTo(160);
    const double sx = ship()->x, sy = ship()->y;
    auto& shot = world->create<oEnemyBullet>(sx - 300, sy - 400);
    EXPECT_DOUBLE_EQ(shot.speed(), 8);
    EXPECT_NEAR(shot.direction(), engine::pointDirection(sx - 300, sy - 400, sx, sy), 1e-9);
    EXPECT_EQ(shot.imageAngle, shot.direction());
    // The ship moves only after the shot exists, so a shot that aimed again in flight would bend
    // and fail the position checks below.
    ship()->x = sx + 400;  // dodged
    const double vx = shot.hspeed(), vy = shot.vspeed();
    const double x0 = shot.x, y0 = shot.y;
    const engine::Handle h = shot.handle();
    int frames = 0;
    // The handle is asked before and after each step because the shot may go during it, and the
    // reference must not be read once it has. The limit of 400 frames only ends the loop if the
    // shot never goes.
    while (world->get(h) && frames < 400) {
        steps(1);
        ++frames;
        if (world->get(h)) {
            EXPECT_NEAR(shot.x, x0 + vx * frames, 1e-6);
            EXPECT_NEAR(shot.y, y0 + vy * frames, 1e-6);
        }
    }
    // It left the shot box far below the view, untouched.
    EXPECT_GT(frames, 100);
    EXPECT_LT(frames, 400);
    EXPECT_EQ(g().playerHealth, 100);
}

TEST_F(EnemyFixture, AnAimedShotOnTheShipCostsFiveAndSparks) {
    play();
    stepTo(160);
    // If this power were used, health would fall to 60 rather than 95, so the value tells the two
    // sources of damage apart.
    g().enemyBulPower = 40;  // not what an aimed shot takes
    world->create<oEnemyBullet>(ship()->x, ship()->y - 150);
    // The 150 pixels take at most 19 frames at speed 8, well within the limit of 60. The spark is
    // counted as soon as the shot is gone, since it plays for a few frames only and then goes too.
    ASSERT_TRUE(stepUntil([&] { return count("oEnemyBullet") == 0; }, 60));
    EXPECT_EQ(g().playerHealth, 95);
    EXPECT_EQ(count("oSpark2"), 1);
}

TEST_F(EnemyFixture, WithNoShipAnAimedShotFallsStraightDown) {
    play();
    // The ship is destroyed and a frame passes before the shot is made, so that the shot finds
    // nothing to aim at. Angles run counterclockwise from the right with 90 pointing up, which
    // makes 270 straight down.
    ship()->destroy();
    steps(1);
    auto& shot = world->create<oEnemyBullet>(500, 9000);
    EXPECT_EQ(shot.direction(), 270);
    EXPECT_EQ(shot.speed(), 8);
}

// ---- the shot box ---------------------------------------------------------------------------------------

struct BoxCase {
    // It becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    double dx, dy;  // from the view's top-left corner
    // Whether a shot put at this offset is still in the world after one frame.
    bool kept;
};

class ShotBox : public EnemyFixture, public ::testing::WithParamInterface<BoxCase> {};

// Each edge is tried one pixel to either side of its limit: 24 beyond the left and top, 300 beyond
// the right and bottom. A change to a margin of even two pixels makes one of the cases fail.
TEST_P(ShotBox, ReachesFarRightAndBelowButHardlyLeftOrAbove) {
    const BoxCase& c = GetParam();
    play({}, stillView);
    for (const char* kind : {"oEnemyBullet", "oMonsterShootingBullet"}) {
        auto& shot = place(kind, view().x + c.dx, view().y + c.dy);
        // The shot must stand still, since at its usual speed of 8 a single step could carry it
        // over a limit that is only one pixel away.
        shot.setSpeed(0);
        const engine::Handle h = shot.handle();  // the shot itself may be gone after the step
        steps(1);
        EXPECT_EQ(world->get(h) != nullptr, c.kept) << kind;
        // A kept shot is removed so that it is not around when the second kind is tried.
        if (auto* left = world->get(h)) left->destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ShotBox,
    ::testing::Values(BoxCase{"LeftInside", -23, 700, true}, BoxCase{"LeftOutside", -25, 700, false},
                      BoxCase{"TopInside", 500, -23, true}, BoxCase{"TopOutside", 500, -25, false},
                      BoxCase{"RightInside", 1152 + 299, 700, true}, BoxCase{"RightOutside", 1152 + 301, 700, false},
                      BoxCase{"BottomInside", 500, 1728 + 299, true},
                      BoxCase{"BottomOutside", 500, 1728 + 301, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the bullet-swallowing body ---------------------------------------------------------------------------

struct SwallowTest : EnemyFixture {
    oBoss& body(double x, double y) {
        auto& b = world->create<oBoss>(x, y);
        // The sprite gives the body its shape for overlaps, and the distances in these tests count
        // on its radius of 64.
        b.sprite = world->spriteId("sMonster2Shooting");  // a round body 128 pixels across
        return b;
    }
    kestrava::oPlayerBullet1& bulletUp(double x, double y) {
        auto& b = world->create<kestrava::oPlayerBullet1>(x, y);
        // Direction 90 is up, where y shrinks, so bullets start below the body with a larger y.
        // Tests that need a slower or a standing bullet set the speed afterwards.
        b.setMotion(90, kestrava::oPlayerBullet1::kSpeed);
        b.imageAngle = 0;
        return b;
    }
};

TEST_F(SwallowTest, ASwallowedBulletHidesFliesOnAndGoesSixtyFramesAfterItLastOverlapped) {
    play({}, stillView);
    auto& boss = body(300, 9500);
    auto& b = bulletUp(300, 9500 + 100);
    // The bullet's centre alone needs 64 frames to cross the 128 pixels at this speed. That is
    // longer than the 60 frames of the timer, so a countdown that was not set again would end
    // while the bullet was still inside.
    b.setSpeed(2);  // slow enough to stay in view for the whole of its hidden time
    const engine::Handle h = b.handle();
    // Frames are counted from 1, which leaves 0 free to mean that it has not happened yet.
    int firstOverlap = 0, lastOverlap = 0, gone = 0;
    for (int f = 1; f <= 300; ++f) {
        steps(1);
        if (!world->get(h)) {
            gone = f;
            break;
        }
        if (engine::overlaps(b.shape(), boss.shape())) {
            if (!firstOverlap) firstOverlap = f;
            lastOverlap = f;
            EXPECT_EQ(b.timer[0], 60) << "set again in every frame of overlap";
        }
        // This holds after the bullet has left the body as well, so once hidden it must stay
        // hidden to the end.
        if (firstOverlap) {
            EXPECT_FALSE(b.visible);
        }
    }
    ASSERT_GT(firstOverlap, 0);
    EXPECT_GT(lastOverlap - firstOverlap, 60) << "it kept flying through the body";
    // The timer stands at 60 after the last frame of overlap and then runs down undisturbed. If
    // that were frame 90, the bullet would go in frame 150.
    EXPECT_EQ(gone, lastOverlap + 60);
}

TEST_F(SwallowTest, AHiddenBulletStillCountsAsABulletForWhatItMeetsNext) {
    play({}, stillView);
    body(300, 9500);
    auto& m = static_cast<kestrava::oEnemyL1&>(place("oMonster1", 300, 9500 - 250));
    const double health = m.shooterHealth;
    // Starting 60 below the centre puts the bullet inside the radius of 64, so it is hidden before
    // it comes to the monster 250 above.
    auto& b = bulletUp(300, 9500 + 60);
    const engine::Handle h = b.handle();
    bool hiddenWhenItHit = false;
    // The limit of 20 frames is shorter than the 60 of the hidden time, so a bullet that is gone
    // by then was taken by the monster and not by its timer.
    for (int f = 0; f < 20 && world->get(h); ++f) {
        // This is read before the step because the bullet cannot be read after the one that
        // consumes it. The value left at the end is thus the state just before the hit.
        hiddenWhenItHit = !b.visible;
        steps(1);
    }
    EXPECT_FALSE(world->get(h)) << "the monster consumed it";
    EXPECT_TRUE(hiddenWhenItHit);
    EXPECT_EQ(m.shooterHealth, health - 1);
    EXPECT_EQ(count("oSparkCreator"), 1);
}

TEST_F(SwallowTest, NowAndThenASmallBlastMarksTheSwallowing) {
    play({}, stillView);
    auto& boss = body(300, 9500);
    std::set<double> scales;
    int blasts = 0, swallowed = 0;
    for (int i = 0; i < 200; ++i) {
        auto& b = bulletUp(boss.x, boss.y);
        // A bullet standing at the body's centre overlaps it in the very next step, so each round
        // is one frame and one swallowing.
        b.setSpeed(0);
        steps(1);
        ++swallowed;
        world->forEach<kestrava::oExplosion>([&](kestrava::oExplosion& e) {
            scales.insert(e.imageXscale);
            EXPECT_EQ(e.imageXscale, e.imageYscale);
            // A blast would play on into the following rounds and be counted again if it were
            // left.
            e.destroy();
            ++blasts;
        });
        // Without this the bullet would stay inside the body, be swallowed again in each later
        // round and raise the count of blasts.
        b.destroy();
    }
    // One in twenty, over two hundred swallowings.
    EXPECT_GT(blasts, 2);
    // About ten blasts are expected, and chance moves the number, so the limits are wide: from 3
    // to 24 passes.
    EXPECT_LT(blasts, 25);
    for (double s : scales) EXPECT_TRUE(s == 0.1 || s == 0.2 || s == 0.3 || s == 0.4 || s == 0.5) << s;
}

// ---- the hit spark and the effects ---------------------------------------------------------------------

TEST_F(EnemyFixture, AHitSparkRisesForTenFramesAndLeavesFiveSparks) {
    play({}, stillView);
    auto& creator = place("oSparkCreator", 300, 9500);
    EXPECT_EQ(creator.speed(), 10);
    EXPECT_TRUE(creator.direction() == 80 || creator.direction() == 90 || creator.direction() == 100);
    const engine::Handle h = creator.handle();
    std::set<long long> seen;
    std::vector<int> madeAt;
    double lastY = creator.y;
    for (int f = 1; f <= 12; ++f) {
        // The height is taken before the step, so the last one read is after nine moves of 10.
        // That is 90 pixels straight up, or about 88.6 at 80 or 100 degrees, both beyond the 80
        // asked for below.
        if (world->get(h)) lastY = creator.y;
        steps(1);
        world->forEach<kestrava::oSpark>([&](kestrava::oSpark& s) {
            // A spark lives for several frames and is met again in each of them. Its serial number
            // is new only the first time, which makes f the frame it was made in.
            if (!seen.insert(s.serial()).second) return;
            madeAt.push_back(f);
            const double sc = s.imageXscale;
            EXPECT_TRUE(sc == 0.1 || sc == 0.2 || sc == 0.3 || sc == 0.4 || sc == 0.5) << sc;
        });
        if (f < 10) {
            EXPECT_TRUE(world->get(h)) << f;
        } else {
            EXPECT_FALSE(world->get(h)) << f;
        }
    }
    // One spark comes in every second frame, beginning with the first. The loop runs on to frame
    // 12 to show that no more come once the creator is gone.
    EXPECT_EQ(madeAt, (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_LT(lastY, 9500 - 80) << "it rose about a hundred pixels";
}

struct EffectCase {
    const char* object;
    const char* picture;
    double animationSpeed;
    std::vector<double> scales;  // the scales it may take; {1} for the one its maker leaves
    engine::Colour tint;
    // Null leaves the sound unchecked; it does not claim that the effect is silent.
    const char* sound;
};

class EffectPlaysOnce : public EnemyFixture, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectPlaysOnce, PlaysItsPictureOnceAndGoes) {
    const EffectCase& c = GetParam();
    play({}, stillView);
    // Sounds from the start of play are dropped, so that only those of the effect are counted.
    audio.clearLog();
    auto& e = place(c.object, 300, 9500);
    EXPECT_EQ(e.sprite, world->spriteId(c.picture));
    // Two pictures that were both missing would compare equal in the line above, so this makes
    // sure there is one.
    EXPECT_NE(e.sprite, engine::kNoSprite);
    EXPECT_DOUBLE_EQ(e.imageSpeed, c.animationSpeed);
    EXPECT_NE(std::find(c.scales.begin(), c.scales.end(), e.imageXscale), c.scales.end()) << e.imageXscale;
    EXPECT_EQ(e.imageXscale, e.imageYscale);
    EXPECT_EQ(e.imageBlend, c.tint);
    if (c.sound) {
        EXPECT_EQ(audio.timesPlayed(c.sound), 1);
    }
    const int frames = world->sprites().info(e.sprite).frames;
    // An animation goes when its position reaches the number of images. Seven images at 0.4 would
    // take 17.5 frames and so go in the 18th. The small amount taken off keeps a quotient that
    // should be whole, but came out a hair above it, from being rounded up to one frame more.
    const int life = static_cast<int>(std::ceil(frames / c.animationSpeed - 1e-9));
    const engine::Handle h = e.handle();
    // Checking one frame before the end and then at the end fixes the life exactly, neither
    // shorter nor longer.
    steps(life - 1);
    EXPECT_TRUE(world->get(h));
    steps(1);
    EXPECT_FALSE(world->get(h));
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectPlaysOnce,
    ::testing::Values(EffectCase{"oSpark", "sSpark", 0.4, {1}, engine::kWhite, nullptr},
                      EffectCase{"oSparkRed", "sSpark", 0.4, {0.1, 0.2, 0.3}, 0xFF0000, nullptr},
                      EffectCase{"oSpark2", "sSpark2", 0.4, {0.3, 0.4, 0.5}, engine::kWhite, nullptr},
                      EffectCase{"oExplosion", "sExplosion", 0.5, {1}, engine::kWhite, nullptr},
                      EffectCase{"oExplosion2", "sExplosion2", 0.3, {2}, engine::kWhite, "sndShooterBlast"},
                      EffectCase{"oExplosion3", "sExplosion3", 0.2, {1}, engine::kWhite, nullptr},
                      EffectCase{"oExplosion4Bubble", "sExplosion4Bubble", 2.0 / 15.0, {1}, engine::kWhite, nullptr}),
    [](const auto& info) { return std::string(info.param.object); });

TEST_F(EnemyFixture, TheShieldStopsAShotWithASparkAndNoHarm) {
    play();
    stepTo(160);
    auto& shot = world->create<kestrava::oMonsterShootingBullet>(300, 9000);
    // The call stands in for the meeting with the shield, so the test needs no shield in play. The
    // shot is looked for a frame later.
    shot.stoppedByShield();
    steps(1);
    EXPECT_EQ(count("oMonsterShootingBullet"), 0);
    EXPECT_EQ(count("oSpark2"), 1);
    EXPECT_EQ(g().playerHealth, 100);
}

}  // namespace

// The flying monsters: the winged eyes and their in-view rule, the bomber and its bomb, the bubble
// and its rider, and what each gives or costs when shot down, struck by a power or rammed.
#include <vector>

#include "enemies/flyers.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using enemytest::EnemyFixture;
using kestrava::Flyer;
using kestrava::oEnemyL1;
using kestrava::WingedEye;

struct FlyerTest : EnemyFixture {
    // The score is read from the slot of the level in play; penalties can take it below zero.
    double score() { return g().levelScore[static_cast<std::size_t>(g().currentLevel)]; }
    // The values are set after the flyer is created, which is early enough because the path starts
    // later, on a timer. The cast is unchecked, so the kind must be a Flyer, and it must accept
    // all three properties; the standing eye refuses pName and would fail here.
    Flyer& spawn(std::string_view kind, double x, double y, double pName, double speed, double ang = 0) {
        auto& f = static_cast<Flyer&>(place(kind, x, y));
        EXPECT_TRUE(f.setProperty("pName", pName));
        EXPECT_TRUE(f.setProperty("pSpeed", speed));
        EXPECT_TRUE(f.setProperty("ang", ang));
        return f;
    }
};

// ---- the in-view rule -------------------------------------------------------------------------------------

struct ViewCase {
    const char* name;
    double x, y;  // in a view at (100, 1000), 960 x 1440
    bool inView;
};

// The rule is a static function of a view and a point, so these cases need no world.
class InViewRule : public ::testing::TestWithParam<ViewCase> {};

TEST_P(InViewRule, EitherTheWidthOrTheHeightOfTheViewIsEnough) {
    engine::View v;
    v.x = 100;
    v.y = 1000;
    v.w = 960;
    v.h = 1440;
    EXPECT_EQ(WingedEye::inViewRule(v, GetParam().x, GetParam().y), GetParam().inView);
}

// The borders themselves are outside. With x from 100 to 1060 and y from 1000 to 2440, the point
// (50, 2439.5) is in by its height alone, while (1100, 2440) misses the width and sits exactly on
// the bottom edge, so it is out.
INSTANTIATE_TEST_SUITE_P(
    Places, InViewRule,
    ::testing::Values(ViewCase{"Inside", 500, 1500, true}, ViewCase{"LeftOfTheRoomAtAHeightInView", -100, 1500, true},
                      ViewCase{"FarAboveButAcrossTheView", 500, -5000, true},
                      ViewCase{"OffACornerIsOut", -100, 900, false}, ViewCase{"OnTheLeftEdgeAboveIsOut", 100, 900, false},
                      ViewCase{"OnTheTopEdgeLeftIsOut", 50, 1000, false}, ViewCase{"JustInsideTheBottom", 50, 2439.5, true},
                      ViewCase{"OnTheBottomEdgeIsOut", 1100, 2440, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyerTest, AWingedEyeLeftOfTheRoomShootsOnceItsHeightIsInView) {
    // With no view movement the view stays where it is, so positions worked out from it hold for
    // the whole test.
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    // This is the number of frames between two shots, which is why the steps below go in blocks of
    // 40 and each block adds one shot.
    g().flyerMo1S = 40;
    // Left of the view (its left edge is at 96) but level with its middle, and inside the shot box so
    // that its shots live to be counted.
    ASSERT_EQ(view().x, 96);
    auto& eye = static_cast<WingedEye&>(place("oMon11", 80, view().y + 500));
    // A timer set to 0 does not run. It has to be cleared before the first step, or the eye would
    // set off along its path.
    eye.timer[Flyer::kPathStartTimer] = 0;  // it stands there for the test
    steps(1);
    // At x 80 the eye is left of the view's edge at 96, so only its height can have allowed it to
    // shoot.
    EXPECT_EQ(eye.canShoot, 1);
    steps(40);
    EXPECT_EQ(count("oEnemyBullet"), 1);
    steps(40);
    EXPECT_EQ(count("oEnemyBullet"), 2);
}

// ---- rewards ----------------------------------------------------------------------------------------------

enum class Death { Shot, Power, Ram };

// One row holds the flyer, the way it dies and everything that must follow from it.
struct RewardCase {
    const char* name;
    const char* kind;
    Death death;
    double points;      // the level's score afterwards, from 0
    int candies;
    double shipLoses;   // with `enemyPower` 15
    const char* sound;
    // This also stands for the bubble's own explosion, which is expected exactly when the rider
    // falls.
    bool riderFalls;
};

class FlyerReward : public FlyerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(FlyerReward, PaysAsTheFlyerTableSays) {
    const RewardCase& c = GetParam();
    play();
    stepTo(160);
    // Power and health are set after the 160 frames of flight, so the loss is counted from a known
    // 100 whatever happened on the way.
    g().enemyPower = 15;
    g().playerHealth = 100;
    // The field may already hold candies, so only the difference is compared.
    const int candies = count("oCandy1");
    const bool ram = c.death == Death::Ram;
    // A rammer is laid 6 pixels above the ship because the ship moves up with the view in the
    // coming frame. The others stand 400 pixels higher than the fixture's usual place, as the view
    // has climbed since the opening.
    auto& f = static_cast<oEnemyL1&>(place(c.kind, ram ? ship()->x : kAsideX, ram ? ship()->y - 6 : kAsideY - 400));
    // Held in place, the flyer is still where the bullet or the ship meets it.
    f.timer[Flyer::kPathStartTimer] = 0;
    // At health 1 the next hit kills whatever its strength, so the tough eye is not charged for
    // hits it survives.
    f.shooterHealth = 1;
    const engine::Handle h = f.handle();
    audio.clearLog();
    if (c.death == Death::Shot) hit(f);
    else if (c.death == Death::Power) {
        // A timer set to 1 goes off in the very next step.
        f.timer[oEnemyL1::kPowerKillTimer] = 1;
        steps(1);
    } else steps(1);
    EXPECT_FALSE(world->get(h));
    EXPECT_EQ(score(), c.points);
    EXPECT_EQ(count("oCandy1") - candies, c.candies);
    EXPECT_EQ(g().playerHealth, 100 - c.shipLoses);
    EXPECT_EQ(audio.timesPlayed(c.sound), 1) << c.sound;
    EXPECT_EQ(count("oMon3Falling"), c.riderFalls ? 1 : 0);
    EXPECT_EQ(count("oExplosion4Bubble"), c.riderFalls ? 1 : 0);
    EXPECT_EQ(count("oMon11Eye") + count("oMon11Wings"), 0) << "eye and wings go with it";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlyerReward,
    ::testing::Values(
        RewardCase{"WingedEyeShot", "oMon11", Death::Shot, 16, 0, 0, "sndMonsterBlast", false},
        RewardCase{"WingedEyePower", "oMon11", Death::Power, 16, 0, 0, "sndMonsterBlast", false},
        RewardCase{"WingedEyeRammed", "oMon11", Death::Ram, 16, 0, 15, "sndMonsterBlast", false},
        RewardCase{"ToughEyeShotNets16AndACandy", "oMon112", Death::Shot, 16, 1, 0, "sndMonsterBlast", false},
        RewardCase{"ToughEyePower", "oMon112", Death::Power, 16, 0, 0, "sndMonsterBlast", false},
        RewardCase{"ToughEyeRammedCosts34", "oMon112", Death::Ram, -34, 0, 15, "sndMonsterBlast", false},
        RewardCase{"StandingEyeShot", "oMon11Static", Death::Shot, 16, 1, 0, "sndMonsterBlast", false},
        RewardCase{"StandingEyeRammed", "oMon11Static", Death::Ram, -34, 0, 15, "sndMonsterBlast", false},
        RewardCase{"BomberShot", "oMon2", Death::Shot, 36, 1, 0, "sndMonsterBlast", false},
        RewardCase{"BomberPower", "oMon2", Death::Power, 36, 0, 0, "sndMonsterBlast", false},
        RewardCase{"BomberRammed", "oMon2", Death::Ram, 0, 0, 15, "sndMonsterBlast", false},
        RewardCase{"BubbleShot", "oMon3", Death::Shot, 27, 0, 0, "sndBubbleMonBlast", true},
        RewardCase{"BubblePowerAsWhenShot", "oMon3", Death::Power, 27, 0, 0, "sndBubbleMonBlast", true},
        RewardCase{"BubbleRammed", "oMon3", Death::Ram, 0, 0, 15, "sndBubbleMonBlast", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyerTest, EveryHitThatDoesNotKillTheToughEyeCosts34) {
    play();
    // The health is set before the eye is made because the eye takes its starting health from
    // here.
    g().flyerMo2H = 7;
    g().playerBulStrength = 1;
    auto& f = static_cast<WingedEye&>(place("oMon112"));
    f.timer[Flyer::kPathStartTimer] = 0;
    for (int i = 0; i < 4; ++i) hit(f);
    // Four hits of strength 1 leave 7 - 4 = 3, and the score is 4 x -34 = -136, with no floor at
    // zero.
    EXPECT_EQ(f.shooterHealth, 3);
    EXPECT_EQ(score(), -136);
}

TEST_F(FlyerTest, EyeAndWingsRideAtTheirPlacesAndFlap) {
    play();
    auto& f = static_cast<WingedEye&>(spawn("oMon11", kAsideX, kAsideY, 903, 6));
    steps(20);
    const engine::Instance* eye = world->get(f.eye());
    const engine::Instance* wings = world->get(f.wings());
    ASSERT_TRUE(eye && wings);
    EXPECT_NE(f.x, kAsideX) << "it flies its path";
    // The comparison is exact on a moving flyer: eye and wings must be put in place after the body
    // has moved in the same frame, as a lag of one frame would show here.
    EXPECT_EQ(eye->x, f.x);
    EXPECT_EQ(eye->y, f.y - 10);
    EXPECT_EQ(wings->x, f.x);
    EXPECT_EQ(wings->y, f.y - 80);
    EXPECT_EQ(wings->imageSpeed, 0.4);
}

// ---- leaving ----------------------------------------------------------------------------------------------

TEST_F(FlyerTest, FlyersLeaveAtTheirPathsEndOrBelowTheViewWithoutReward) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    std::vector<engine::Handle> gone;
    // Each kind leaves in two ways: one runs fast to the end of its path, the other is placed 310
    // pixels below the view, within reach of the collider there. Handles are kept because the
    // flyers are gone by the time of the check.
    for (const char* kind : {"oMon11", "oMon2", "oMon3"}) {
        gone.push_back(spawn(kind, kAsideX, kAsideY - 500, 901, 40).handle());
        gone.push_back(place(kind, 900, view().y + view().h + 300 + 10).handle());
    }
    auto& tough = spawn("oMon112", 900, kAsideY - 500, 901, 40);
    steps(40);
    for (engine::Handle h : gone) EXPECT_FALSE(world->get(h));
    EXPECT_TRUE(world->get(tough.handle())) << "the tough eye winds on from its path's end";
    EXPECT_TRUE(tough.onPath());
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(count("oExplosion"), 0);
}

TEST_F(FlyerTest, SpawnValuesArriveBeforeThePathStartsAndDefaultsOtherwise) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& given = spawn("oMon3", kAsideX, kAsideY, 905, 9);
    auto& plain = static_cast<Flyer&>(place("oMon3", 800, kAsideY));
    // Two frames are enough for the path to have started, so its name and speed can be read.
    steps(2);
    EXPECT_EQ(world->paths().name(given.pathIndex()), "905");
    EXPECT_EQ(given.pathSpeed(), 9);
    EXPECT_EQ(world->paths().name(plain.pathIndex()), "pDefault");
    EXPECT_EQ(plain.pathSpeed(), 15);
    EXPECT_FALSE(static_cast<Flyer&>(place("oMon11Static")).setProperty("pName", 905.0))
        << "the standing eye takes no path";
}

// ---- the bomber -------------------------------------------------------------------------------------------

TEST_F(FlyerTest, TheBomberBombsEvery65FramesFromItsThirtiethOutOfViewOrNot) {
    play();
    // The speed of 0 holds it on the path without moving. At x -400 and far above the view it
    // fails the winged eyes' in-view rule on both counts, and it still has to drop its bombs.
    auto& b = spawn("oMon2", -400, kAsideY - 2000, 901, 0);  // far off the view's corner, standing
    std::vector<long long> bombs;
    const long long born = frame();
    int seen = 0;
    for (int i = 0; i < 170; ++i) {
        steps(1);
        if (count("oMon2Bul") > seen) bombs.push_back(frame() - born);
        // The count is taken anew after each frame, also when it falls, so a bomb that has left
        // the field does not hide a later one.
        seen = count("oMon2Bul");
    }
    EXPECT_TRUE(world->get(b.handle()));
    // The first bomb falls at frame 30, then 30 + 65 = 95 and 95 + 65 = 160; the next would come
    // at 225, past the 170 frames watched.
    EXPECT_EQ(bombs, (std::vector<long long>{30, 95, 160}));
}

TEST_F(FlyerTest, ABomberGivenAngle180FlyingRightIsDrawnAtMinus180) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& b = spawn("oMon2", kAsideX, kAsideY, 901, 4, 180);
    steps(3);
    EXPECT_EQ(b.direction(), 0);
    // The angle is compared as a plain number, so 180 would fail although it looks the same on
    // screen.
    EXPECT_EQ(b.imageAngle, -180);
}

TEST_F(FlyerTest, TheBombFallsFasterAndCostsTheShip5) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    stepTo(160);
    g().playerHealth = 100;
    auto& missed = place("oMon2Bul", kAsideX, kAsideY);
    steps(10);
    // It starts at 10 and gains 0.1 a frame, which makes 11 after ten frames.
    EXPECT_NEAR(missed.vspeed(), 10 + 10 * 0.1, 1e-9);
    EXPECT_EQ(missed.imageAngle, 270);
    EXPECT_TRUE(missed.is<kestrava::oShooterBullet>()) << "the shield stops it like any enemy shot";
    place("oMon2Bul", ship()->x, ship()->y - 6);
    steps(1);
    EXPECT_EQ(g().playerHealth, 95);
    EXPECT_EQ(count("oSpark2"), 1);
    // At 10 pixels or more a frame, the missed bomb would fall over 1300 pixels in its 131 frames,
    // enough to carry it out below the view.
    steps(120);
    EXPECT_EQ(count("oMon2Bul"), 0) << "gone below the view";
}

// ---- the bubble's rider -----------------------------------------------------------------------------------

TEST_F(FlyerTest, TheRiderHopsUpFallsAndIsGoneAfter240Frames) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& r = place("oMon3Falling", kAsideX, kAsideY);
    steps(1);
    EXPECT_LT(r.y, kAsideY);
    // One frame and 238 more make 239, the last on which the rider exists; the step after the
    // checks is the 240th.
    steps(238);
    EXPECT_GT(r.y, kAsideY) << "it falls back past where it started";
    EXPECT_EQ(count("oMon3Falling"), 1);
    steps(1);
    EXPECT_EQ(count("oMon3Falling"), 0);
}

// 354 goes to 357 and then to 0: a full turn must read as 0 and not as 360.
TEST_F(FlyerTest, TheBubbleSpinsThreeDegreesAFrameAndWrapsAt360) {
    play();
    auto& b = static_cast<Flyer&>(place("oMon3"));
    b.imageAngle = 354;
    steps(1);
    EXPECT_EQ(b.imageAngle, 357);
    steps(1);
    EXPECT_EQ(b.imageAngle, 0);
}

}  // namespace

// Turret shooters: their member rows, bursts, aiming and spinning, volleys, deaths and wrecks, the
// walker and the dropper, the turrets' shots and the homing missile, and the placed path values.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "enemies/turrets.h"
#include "game/registry.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/game_fixture.h"

namespace {

using enemytest::EnemyFixture;
using kestrava::oShooter32Bul;
using kestrava::Turret;

struct TurretFixture : EnemyFixture {
    // The view's top edge is where a turret wakes: the view-top collider rides 64 above it.
    double atViewTop() { return view().y - 64; }
    // The view holds still and the turrets' shots do the ship no harm, so a long watch of a turret
    // is not cut short by a lost run.
    void holdStill() {
        g().viewMovement = 0;
        // The ship stays in play because the aiming turrets need it as a target; a shot that
        // strikes it takes 0.
        g().enemyBulPower = 0;
    }

    // The cast is not checked, so the name must be that of a kind built on Turret. The tests make
    // oShooter72 and oShooter72Still through place() instead and cast them to a base.
    Turret& turret(std::string_view name, double x = kAsideX, double y = kAsideY) {
        return static_cast<Turret&>(place(name, x, y));
    }
    // The shots of a kind made since the last call, as they were when first seen.
    struct Seen {
        double x, y, direction, speed;
    };
    // A shot is told apart by its serial number, kept in seen for the whole test, so it is
    // reported once, with the place and speed it had when first met. Called after every frame,
    // this gives that frame's volley; called more rarely, it gives several volleys together. A
    // shot made and removed between two calls is missed.
    std::vector<Seen> newShots(std::string_view kind) {
        std::vector<Seen> out;
        // The class is named because the parameter hides the fixture's own kind().
        const engine::KindId k = EnemyFixture::kind(kind);
        // The kind is tested first: the serial of another kind's shot must not go into seen, or a
        // later call for that kind would pass it over.
        for (const engine::Instance* i : world->allInstances())
            if (i->is(k) && seen.insert(i->serial()).second) out.push_back({i->x, i->y, i->direction(), i->speed()});
        return out;
    }
    std::set<long long> seen;
};

// ---- the member rows: health, cadence, volleys, waking ----------------------------------------------

struct MemberCase {
    const char* turret;
    bool second;         // takes the second turret's values
    double cadence;      // 0: the level's, else fixed
    bool oneVolley;
    bool firesAtOnce;    // armed from creation
};

class TurretMember : public TurretFixture, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(TurretMember, TakesItsRowsValuesAndPicture) {
    const MemberCase& c = GetParam();
    play();
    // The level's values go in before the turret is made, as it takes them at creation. No number
    // appears twice in the two sets (4, 90, 3 and 9, 70, 6), so a turret reading the wrong set or
    // the wrong field is found out.
    g().shooter1H = 4, g().shooter1S = 90, g().shooter1V = 3;
    g().shooter2H = 9, g().shooter2S = 70, g().shooter2V = 6;
    auto& t = turret(c.turret);
    EXPECT_EQ(t.shooterHealth, c.second ? 9 : 4);
    // A fixed cadence comes before the level's: oShooter42 has 60 although the second set says 70.
    EXPECT_EQ(t.shootFrequency, c.cadence ? c.cadence : c.second ? 70 : 90);
    EXPECT_EQ(t.bulletVolume, c.oneVolley ? 1 : c.second ? 6 : 3);
    EXPECT_EQ(t.canShoot, c.firesAtOnce ? 1 : 0);
    // Adding 1 to the name steps over its leading o, so oShooter01 looks for the picture
    // sShooter01.
    EXPECT_EQ(t.sprite, world->spriteId(std::string("s") + (c.turret + 1)));
    EXPECT_TRUE(t.is<kestrava::oEnemyL1>()) << "every turret is an enemy body";
}

INSTANTIATE_TEST_SUITE_P(Family, TurretMember,
                         ::testing::Values(MemberCase{"oShooter01", false, 0, false, false},
                                           MemberCase{"oShooter02", true, 0, false, true},
                                           MemberCase{"oShooter21", false, 0, false, false},
                                           MemberCase{"oShooter22", true, 0, false, false},
                                           MemberCase{"oShooter31", false, 0, false, false},
                                           MemberCase{"oShooter32", true, 0, true, false},
                                           MemberCase{"oShooter41", false, 0, false, false},
                                           MemberCase{"oShooter42", true, 60, true, false},
                                           MemberCase{"oShooter51", false, 0, false, false},
                                           MemberCase{"oShooter52", true, 0, false, true},
                                           MemberCase{"oShooter61", false, 0, false, false},
                                           MemberCase{"oShooter62", true, 0, false, false},
                                           MemberCase{"oShooter71", false, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.turret); });

// ---- bursts ---------------------------------------------------------------------------------------------

// The frames (counted from the first volley) in which a turret fires, over `frames` frames.
std::vector<long long> volleyFrames(TurretFixture& f, std::string_view shot, int frames) {
    // The first volley found becomes frame 0, so the result does not depend on when the turret
    // woke. All shots of one frame count as one volley. The watch is counted from the call, not
    // from the first volley, and a turret that stays silent gives an empty list.
    std::vector<long long> at;
    long long first = -1;
    for (int i = 0; i < frames; ++i) {
        f.steps(1);
        if (!f.newShots(shot).empty()) {
            if (first < 0) first = f.frame();
            at.push_back(f.frame() - first);
        }
    }
    return at;
}

TEST_F(TurretFixture, ABurstIsItsVolleysTheGapApartThenSilenceUntilTheNextBurst) {
    play();
    holdStill();
    g().shooter1V = 5, g().shooter1S = 100;
    turret("oShooter01", kAsideX, atViewTop());
    // Five volleys 5 frames apart take 20 frames, and the bursts start 100 apart. A fourth burst
    // would stand at 300; it is not in the list, so the first volley must come more than 30 frames
    // into the 330 watched.
    EXPECT_EQ(volleyFrames(*this, "oShooter01Bul", 330), (std::vector<long long>{0, 5, 10, 15, 20, 100, 105, 110, 115, 120, 200, 205, 210, 215, 220}));
}

TEST_F(TurretFixture, ABurstOfOneVolleyIsOneVolleyEveryPeriod) {
    play();
    holdStill();
    // Only the period is set: oShooter32 has one volley to a burst whatever the level's volume is.
    g().shooter2S = 40;
    turret("oShooter32", kAsideX, atViewTop());
    EXPECT_EQ(volleyFrames(*this, "oShooter32Bul", 130), (std::vector<long long>{0, 40, 80}));
}

TEST_F(TurretFixture, ABurstOvertakenByTheNextFiresOnFromIt) {
    play();
    holdStill();
    g().shooter1V = 5, g().shooter1S = 12;  // the burst needs 20 frames, the next comes after 12
    turret("oShooter01", kAsideX, atViewTop());
    // Volleys fall at 0, 5 and 10. The next would be at 15, but the new burst fires at 12 and
    // starts the gap again, so 17 follows and there is none at 15.
    const auto at = volleyFrames(*this, "oShooter01Bul", 40);
    ASSERT_GE(at.size(), 5u);
    // Timer 0 fires at 0, 12, 24 ... and restarts the gap each time; the counter runs out at 0 and is
    // reset by the next gap.
    EXPECT_EQ(std::vector<long long>(at.begin(), at.begin() + 5), (std::vector<long long>{0, 5, 10, 12, 17}));
}

TEST_F(TurretFixture, AStandingTurretIsSilentUntilItComesIntoViewWhileTwoFireFromCreation) {
    play();
    g().shooter1V = g().shooter2V = 5;
    g().shooter1S = g().shooter2S = 100;
    for (const char* name : {"oShooter01", "oShooter21", "oShooter41", "oShooter61"}) turret(name, kAsideX, 2000);
    turret("oShooter02", 300, 2000);
    turret("oShooter52", 800, 2000);
    steps(3);
    // Far above the view the shots leave their box at once; the burst counter tells who fired.
    world->forEach<Turret>([](Turret& t) {
        const bool armed = t.row().wakes == kestrava::Wake::Creation;
        EXPECT_EQ(t.canShoot, armed ? 1 : 0) << t.kindName();
        // Volleys of a burst are 5 frames apart, so the three frames run hold one volley at most:
        // the counter goes from 5 to 4 for the two turrets that are armed and stays at 5 for the
        // four that wait.
        EXPECT_EQ(t.bulletVolume, armed ? 4 : 5) << t.kindName();
    });
}

// ---- turning -------------------------------------------------------------------------------------------

struct TurnCase {
    double angle, target, most, after;
};
class AimingTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(AimingTurn, TakesTheShorterArcAtMostTheLimit) {
    const TurnCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Turret::turnToward(c.angle, c.target, c.most), c.after);
}

// 359.5 + 1 and 0.5 - 1 wrap to 0.5 and 359.5. A target nearer than the limit is met exactly, as
// 100.25 from 100. 449 is the same direction as 89, so from 90 the turn is one down, and a limit
// of 0 leaves the angle alone.
INSTANTIATE_TEST_SUITE_P(Cases, AimingTurn,
                         ::testing::Values(TurnCase{350, 10, 1, 351}, TurnCase{359.5, 10, 1, 0.5},
                                           TurnCase{10, 350, 1, 9}, TurnCase{0.5, 350, 1, 359.5},
                                           TurnCase{100, 100.25, 1, 100.25}, TurnCase{200, 90, 1, 199},
                                           TurnCase{90, 449, 1, 89},     // target above 360: 89 is one off
                                           TurnCase{0, 180, 1, 359},     // straight behind: turns down
                                           TurnCase{30, 60, 5, 35}, TurnCase{30, 60, 0, 30}));

TEST_F(TurretFixture, AnAimingTurretTurnsUpThroughZeroNeverDownThrough180) {
    play();
    stepTo(160);
    g().shooter1H = 100;  // it stands in the ship's fire
    // The ship straight below and a little right: the target is 90 + 280 = 370, that is 10.
    auto& t = turret("oShooter21", ship()->x - 300 / std::tan(engine::degToRad(80)), ship()->y - 300);
    // From 350 the target 10 is 20 away upward and 340 away downward. At 1 a frame, 15 frames end
    // near 5, so no angle between 11 and 350 may turn up; the tenth frame is the one that passes
    // from 359 to 0.
    t.imageAngle = 350;
    std::vector<double> seen;
    for (int i = 0; i < 15; ++i) {
        steps(1);
        seen.push_back(t.imageAngle);
    }
    for (double a : seen) EXPECT_TRUE(a >= 350 || a <= 11) << a;
    EXPECT_NEAR(seen[0], 351, 0.01);
    EXPECT_NEAR(seen[9], 0, 0.01);
    EXPECT_NEAR(seen[10], 1, 0.01);
}

TEST_F(TurretFixture, AnAimingTurretEndsWithItsMainMuzzleOnTheShipAndHoldsWithoutOne) {
    play();
    stepTo(160);
    holdStill();
    auto& t = turret("oShooter71", kAsideX, ship()->y - 500);
    // At 1 degree a frame even the longest turn, 180, is done within 200 frames.
    steps(200);
    const double toShip = engine::pointDirection(t.x, t.y, ship()->x, ship()->y);
    // The muzzle points along imageAngle + 270, which is straight down at angle 0. The sum can
    // pass 360 and is brought back before it is compared, and 1.01 leaves one frame's turn of
    // slack.
    EXPECT_NEAR(std::fmod(t.imageAngle + 270, 360), toShip, 1.01);
    ship()->destroy();
    const double held = t.imageAngle;
    steps(10);
    EXPECT_EQ(t.imageAngle, held);
}

TEST_F(TurretFixture, SpinnersTurnThreeDegreesAFrameAndStillOnesNever) {
    play();
    auto& spinner = turret("oShooter41");
    auto& still = turret("oShooter51", 800);
    spinner.imageAngle = 351;
    // Four frames of 3 take 351 to 363, which is brought back to 3.
    steps(4);
    EXPECT_DOUBLE_EQ(spinner.imageAngle, 3);
    EXPECT_DOUBLE_EQ(still.imageAngle, 0);
}

// ---- volleys --------------------------------------------------------------------------------------------

struct Shot {
    double dx, dy, direction;
};
struct VolleyCase {
    const char* turret;
    const char* shot;
    double angle;
    double speed;
    std::vector<Shot> shots;
};

class TurretVolley : public TurretFixture, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(TurretVolley, LeavesFromItsMuzzlesAlongItsFlights) {
    const VolleyCase& c = GetParam();
    play();
    g().turrentRot = 0;  // the aiming turrets hold the angle given
    auto& t = turret(c.turret);
    t.imageAngle = c.angle;
    t.canShoot = 1;  // as if it had come into view
    // The place is noted before the frame because the muzzles are measured from there, and one
    // step of each shot's flight is taken off below to get back to where it was made.
    const double x0 = t.x, y0 = t.y;
    steps(1);
    const auto shots = newShots(c.shot);
    // The number is settled first, as the loop reads both lists by the same index. Shots are
    // matched in the order newShots() gives them, so the order within a case counts.
    ASSERT_EQ(shots.size(), c.shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const double moved = shots[i].speed;  // created before motion, so one step along already
        EXPECT_NEAR(shots[i].x - engine::lengthdirX(moved, shots[i].direction) - x0, c.shots[i].dx, 0.01) << i;
        EXPECT_NEAR(shots[i].y - engine::lengthdirY(moved, shots[i].direction) - y0, c.shots[i].dy, 0.01) << i;
        EXPECT_NEAR(shots[i].direction, c.shots[i].direction, 0.01) << i;
        EXPECT_EQ(shots[i].speed, c.speed) << i;
    }
}

// Gives a muzzle by its distance and angle from the turret instead of by x and y. The flight is a
// value of its own, as a shot need not fly the way its muzzle lies.
Shot turned(double distance, double angle, double flight) {
    return {engine::lengthdirX(distance, angle), engine::lengthdirY(distance, angle), flight};
}

// oShooter21 at 30 fires at 30 + 225, 30 + 270 and 30 + 315. oShooter31 has its muzzles at 250 and
// 310, but both shots fly at 280. oShooter41 spins 3 degrees a frame, yet for an angle of 90 its
// shots lie at exactly 90, 270 and 0, so it fires before it turns. oShooter51 is given by plain
// offsets with all flights straight down, and oShooter62 sends six shots from its centre, 60
// degrees apart.
INSTANTIATE_TEST_SUITE_P(
    Members, TurretVolley,
    ::testing::Values(
        VolleyCase{"oShooter21", "oShooter21Bul", 30, 8, {turned(140, 255, 255), turned(197, 300, 300), turned(140, 345, 345)}},
        VolleyCase{"oShooter31", "oShooter31Bul", 10, 8, {turned(133, 250, 280), turned(133, 310, 280)}},
        VolleyCase{"oShooter42", "oShooter42Bul", 0, 12, {turned(230, 270, 270)}},
        VolleyCase{"oShooter41", "oShooter41Bul", 90, 8, {turned(140, 90, 90), turned(140, 270, 270), turned(130, 0, 0)}},
        VolleyCase{"oShooter51", "oShooter51Bul", 0, 8, {{-80, 32, 270}, {77, 32, 270}, {-40, 73, 270}, {37, 73, 270}}},
        VolleyCase{"oShooter62", "oShooter62Bul", 0, 8, {{0, 0, 60}, {0, 0, 120}, {0, 0, 180}, {0, 0, 240}, {0, 0, 300}, {0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.turret); });

// ---- deaths, rewards and wrecks -------------------------------------------------------------------------------

enum class Death { Shot, Power, Ram };
struct DeathCase {
    const char* turret;
    bool candy;        // a candy on every death and no points, in place of 70 points and no candy
    bool keptShot;     // the wreck keeps the angle when shot down
    bool keptOther;    // ... when killed by a power or rammed
};

class TurretDeath : public TurretFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(TurretDeath, RewardsBlastsAndLeavesItsWreck) {
    const DeathCase& c = GetParam();
    play();
    stepTo(160);
    g().turrentRot = 0;
    g().enemyBulPower = 0;
    const engine::KindId candy = engine::Kinds::registry().find("oCandy1");
    const std::string wreckName = std::string(c.turret) + "D";
    for (Death death : {Death::Shot, Death::Power, Death::Ram}) {
        SCOPED_TRACE(static_cast<int>(death));
        // Score, candies, blasts, wrecks and sounds are noted before each death and compared as
        // differences, since the three deaths share one run and leave things behind.
        const double score = g().levelScore[1], health = g().playerHealth;
        const int candies = world->count(candy), blasts = count("oExplosion2"), wrecks = count(wreckName);
        const int booms = audio.timesPlayed("sndShooterBlast");
        auto& t = turret(c.turret);
        const engine::Handle h = t.handle();
        const bool spins = t.row().turn == kestrava::Turn::Spins;
        t.imageAngle = 120;
        double x0 = t.x, y0 = t.y;
        double angleAtDeath = 120;
        switch (death) {
            case Death::Shot:
                t.shooterHealth = 1;
                hit(t);
                angleAtDeath += spins ? 3 : 0;  // it turned in the frame, before the touching
                break;
            case Death::Power:
                // Setting the timer to 1 stands for a power that has struck: it runs out in the
                // next frame. The angle stays 120 even for the spinners, so this death comes
                // before the turret's turn in that frame.
                t.timer[kestrava::oEnemyL1::kPowerKillTimer] = 1;
                steps(1);
                break;
            case Death::Ram:
                // x0 and y0 move along with the turret, because the wreck is looked for where it
                // was rammed.
                t.x = x0 = ship()->x;
                t.y = y0 = ship()->y - 6;
                steps(1);
                angleAtDeath += spins ? 3 : 0;
                break;
        }
        ASSERT_FALSE(world->get(h));
        // A turret shot down or struck by a power pays 70, a rammed one nothing. oShooter52 pays
        // no points and drops its candy on all three deaths, ramming included.
        EXPECT_EQ(g().levelScore[1] - score, c.candy || death == Death::Ram ? 0 : 70);
        EXPECT_EQ(world->count(candy) - candies, c.candy ? 1 : 0);
        EXPECT_EQ(count("oExplosion2") - blasts, 1);
        EXPECT_EQ(audio.timesPlayed("sndShooterBlast") - booms, 1);
        EXPECT_EQ(g().playerHealth, death == Death::Ram ? kestrava::clampHealth(health - g().enemyPower) : health);
        ASSERT_EQ(count(wreckName) - wrecks, 1);
        const bool kept = death == Death::Shot ? c.keptShot : c.keptOther;
        world->forEach(kind(wreckName), [&](engine::Instance& wreck) {
            // A spinner shot at 120 leaves its wreck at 123, since the hit follows the turn; a
            // wreck that does not keep the angle lies at 0.
            EXPECT_DOUBLE_EQ(wreck.imageAngle, kept ? angleAtDeath : 0);
            // where the turret stood (a gliding one may have moved a step along its path)
            EXPECT_LE(std::hypot(wreck.x - x0, wreck.y - y0), 5.01);
            // Removed so that in the next round the visit finds the new wreck and not this one
            // too.
            wreck.destroy();
        });
        g().playerHealth = 100;
    }
}

// oShooter51 and oShooter62 are the two whose wrecks keep the angle only when they are shot down;
// struck by a power or rammed, theirs lie at 0. oShooter01, oShooter02 and oShooter52 leave an
// unturned wreck in each case.
INSTANTIATE_TEST_SUITE_P(Family, TurretDeath,
                         ::testing::Values(DeathCase{"oShooter01", false, false, false},
                                           DeathCase{"oShooter02", false, false, false},
                                           DeathCase{"oShooter21", false, true, true},
                                           DeathCase{"oShooter22", false, true, true},
                                           DeathCase{"oShooter31", false, true, true},
                                           DeathCase{"oShooter32", false, true, true},
                                           DeathCase{"oShooter41", false, true, true},
                                           DeathCase{"oShooter42", false, true, true},
                                           DeathCase{"oShooter51", false, true, false},
                                           DeathCase{"oShooter52", true, false, false},
                                           DeathCase{"oShooter61", false, true, true},
                                           DeathCase{"oShooter62", false, true, false},
                                           DeathCase{"oShooter71", false, true, true}),
                         [](const auto& info) { return std::string(info.param.turret); });

TEST_F(TurretFixture, ABulletThatATurretDoesNotTakeStrikesAgainInTheNextFrame) {
    play();
    g().playerBulStrength = 1;
    auto& open = turret("oShooter02");
    auto& closed = turret("oShooter21", 800);
    // Strength 1 against a health of 10 shows each strike as one point. In the second frame
    // oShooter02 is down to 8 while oShooter21 stays at 9, because its bullet was used up in the
    // first.
    open.shooterHealth = closed.shooterHealth = 10;
    auto& passing = bulletOn(open);
    const engine::Handle bullet = passing.handle();
    bulletOn(closed);
    steps(1);
    EXPECT_EQ(open.shooterHealth, 9);
    EXPECT_EQ(closed.shooterHealth, 9);
    EXPECT_TRUE(world->get(bullet)) << "the bullet flies on through it";
    steps(1);
    EXPECT_EQ(open.shooterHealth, 8) << "and strikes again while they overlap";
    EXPECT_EQ(closed.shooterHealth, 9);
    EXPECT_EQ(count("oSparkCreator"), 1) << "only the taken bullet leaves a hit spark";
}

struct FallCase {
    const char* object;
    double below;
};
class FallsBehind : public TurretFixture, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallsBehind, GoesWithoutRewardOnceFarBelowTheView) {
    const FallCase& c = GetParam();
    play();
    // The limit is tried from both sides, 20 above and 20 below, in a single frame. The 20 keeps
    // the result clear of the little that view and object may move in that frame.
    auto& stays = place(c.object, kAsideX, view().y + c.below - 20);
    auto& goes = place(c.object, 800, view().y + c.below + 20);
    const engine::Handle keep = stays.handle(), gone = goes.handle();
    steps(1);
    EXPECT_TRUE(world->get(keep));
    EXPECT_FALSE(world->get(gone));
    EXPECT_EQ(count("oExplosion2"), 0);
    EXPECT_EQ(g().levelScore[1], 0);
}

// oShooter51 and oShooter02D go at 1440 + 150 below the view's top, the others here at 1728 + 150.
INSTANTIATE_TEST_SUITE_P(Objects, FallsBehind,
                         ::testing::Values(FallCase{"oShooter21", 1728 + 150}, FallCase{"oShooter51", 1440 + 150},
                                           FallCase{"oShooter72", 1728 + 150}, FallCase{"oShooter72Still", 1728 + 150},
                                           FallCase{"oShooter01D", 1728 + 150}, FallCase{"oShooter02D", 1440 + 150}),
                         [](const auto& info) { return std::string(info.param.object); });

// ---- moving turrets, the walker and the dropper ------------------------------------------------------------

TEST_F(TurretFixture, AMovingTurretGoesOnFromWhereItsPathEnds) {
    play();
    const auto& paths = world->paths();
    const engine::Path& stroke = paths.get(paths.find(905));  // an open stroke up the room
    const double x0 = kAsideX, y0 = 6000;
    auto& t = turret("oShooter22", x0, y0);
    t.travel.pName = 905;
    t.travel.pSpeed = 10;
    // The path starts in the first frame and takes a step of 10 in each; walk it two and a half times.
    const int frames = static_cast<int>(std::round(2.5 * stroke.length() / 10));
    steps(frames);
    ASSERT_TRUE(t.onPath());
    const double along = 10.0 * frames - 2 * stroke.length();
    const engine::Vec2 end = stroke.end(), start = stroke.start(), at = stroke.pointAt(along);
    // Every finished run shifts the turret by the stroke's end less its start, and the next one
    // goes on from there. A turret that began again at its placed point would lack the 2 * (end -
    // start).
    EXPECT_NEAR(t.x, x0 + 2 * (end.x - start.x) + at.x - start.x, 1e-6);
    EXPECT_NEAR(t.y, y0 + 2 * (end.y - start.y) + at.y - start.y, 1e-6);
}

TEST_F(TurretFixture, AMovingTurretWithoutPlacedValuesGlidesTheDefaultPathAtFive) {
    play();
    auto& t = turret("oShooter62");
    steps(2);
    ASSERT_TRUE(t.onPath());
    EXPECT_EQ(world->paths().name(t.pathIndex()), kestrava::kDefaultPath);
    EXPECT_EQ(t.pathSpeed(), 5);
    auto& standing = turret("oShooter61", 800);
    steps(2);
    EXPECT_FALSE(standing.onPath());
}

TEST_F(TurretFixture, TheWalkerFacesTheWayItGoes) {
    play();
    auto& w = static_cast<kestrava::TurretBody&>(place("oShooter72"));
    w.travel.pName = 902;  // straight to the left, then back
    steps(5);
    // Path 902 heads left, so the direction is 180, and the picture is turned by 90 more, to 270.
    // An unturned picture therefore belongs to a walk straight down.
    EXPECT_NEAR(w.direction(), 180, 0.01);
    EXPECT_NEAR(w.imageAngle, 270, 0.01);
}

class GunlessDeath : public TurretFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(GunlessDeath, GivesSeventyShotOrStruckNothingRammedAndNoWreck) {
    play();
    stepTo(160);
    for (Death death : {Death::Shot, Death::Power, Death::Ram}) {
        SCOPED_TRACE(static_cast<int>(death));
        const double score = g().levelScore[1];
        const int blasts = count("oExplosion2");
        auto& e = static_cast<kestrava::oEnemyL1&>(place(GetParam()));
        const engine::Handle h = e.handle();
        switch (death) {
            case Death::Shot:
                e.shooterHealth = 1;
                hit(e);
                break;
            case Death::Power:
                e.timer[kestrava::oEnemyL1::kPowerKillTimer] = 1;
                steps(1);
                break;
            case Death::Ram:
                g().playerHealth = 100;
                e.x = ship()->x;
                e.y = ship()->y - 6;
                steps(1);
                EXPECT_EQ(g().playerHealth, kestrava::clampHealth(100 - g().enemyPower));
                break;
        }
        ASSERT_FALSE(world->get(h));
        EXPECT_EQ(g().levelScore[1] - score, death == Death::Ram ? 0 : 70);
        EXPECT_EQ(count("oExplosion2") - blasts, 1);
    }
    for (const char* t : {"oShooter01", "oShooter02", "oShooter21", "oShooter22", "oShooter31", "oShooter32", "oShooter41",
                          "oShooter42", "oShooter51", "oShooter52", "oShooter61", "oShooter62", "oShooter71"})
        EXPECT_EQ(count(std::string(t) + "D"), 0) << "no wreck";
}

INSTANTIATE_TEST_SUITE_P(WalkerAndDropper, GunlessDeath, ::testing::Values("oShooter72", "oShooter72Still"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(TurretFixture, TheDropperFallsAsItComesIntoViewAndEveryBulletCostsOne) {
    play();
    // A strength of 5 would end a health of 3 at once if it counted; three bullets are needed
    // instead, as each one costs 1.
    g().playerBulStrength = 5;
    auto& d = static_cast<kestrava::oEnemyL1&>(place("oShooter72Still", kAsideX, atViewTop()));
    d.shooterHealth = 3;
    EXPECT_EQ(d.vspeed(), 0);
    steps(1);
    EXPECT_TRUE(d.vspeed() >= 3 && d.vspeed() <= 6 && d.vspeed() == std::floor(d.vspeed())) << d.vspeed();
    d.y = kAsideY;  // into the view, where the ship's bullets fly
    hit(d);
    EXPECT_EQ(d.shooterHealth, 2);
    hit(d);
    const engine::Handle h = d.handle();
    hit(d);
    EXPECT_FALSE(world->get(h)) << "3, 2, 1, then dead";
    EXPECT_EQ(g().levelScore[1], 70);
}

// ---- drawing: bases and the light ---------------------------------------------------------------------------

TEST_F(TurretFixture, ABaseIsDrawnUnderItsTurretUnturnedAndTheLightOverItEveryOtherHalfSecond) {
    play();
    auto& based = turret("oShooter21");
    auto& lit = turret("oShooter32", 800);
    based.imageAngle = 40;
    g().turrentRot = 0;
    std::vector<bool> lightSeen;
    for (int i = 0; i < 90; ++i) {
        steps(1);
        engine::DrawList list;
        world->draw(list);
        std::vector<const engine::DrawCommand*> own, litOwn;
        // Commands come in drawing order, so a later one lies over an earlier one, and the owner's
        // serial sorts out whose they are. oShooter21 gives its base first and itself second. With
        // oShooter32 it is the other way round: sShooter32Base, in spite of its name, comes second
        // and is the light.
        for (const auto& c : list.commands) {
            if (c.owner == based.serial()) own.push_back(&c);
            if (c.owner == lit.serial()) litOwn.push_back(&c);
        }
        ASSERT_EQ(own.size(), 2u);
        EXPECT_EQ(own[0]->sprite, world->spriteId("sShooter21Base"));
        EXPECT_EQ(own[0]->angle, 0);
        EXPECT_EQ(own[1]->sprite, world->spriteId("sShooter21"));
        EXPECT_EQ(own[1]->angle, 40);
        // The size is tested first, as there may be no second command to look at while the light
        // is off.
        lightSeen.push_back(litOwn.size() == 2 && litOwn[1]->sprite == world->spriteId("sShooter32Base"));
    }
    // On from its first frame for 30 frames, off for 30, on again.
    for (int i = 0; i < 90; ++i) EXPECT_EQ(lightSeen[static_cast<std::size_t>(i)], (i / 30) % 2 == 0) << i;
}

// ---- shots ----------------------------------------------------------------------------------------------------

TEST_F(TurretFixture, ShotsHurtTheShipByTheLevelsShotPowerAndKeepToTheirBoxes) {
    play();
    stepTo(160);
    g().enemyBulPower = 7;
    auto& s = static_cast<kestrava::TurretShot&>(place("oShooter21Bul", ship()->x, ship()->y - 4));
    s.aim(270);
    steps(1);
    EXPECT_EQ(g().playerHealth, 93);
    EXPECT_EQ(count("oSpark2"), 1);

    // Right of the view: outside the tight box of the long-barrel shot, inside the common one.
    const double x = view().x + 1152 + 200, y = view().y + 400;
    // Both shots stand 200 right of the view's edge and fly straight up, so their x does not
    // change and the width of the box decides: oShooter42Bul is removed, oShooter01Bul stays.
    auto& tight = static_cast<kestrava::TurretShot&>(place("oShooter42Bul", x, y));
    auto& common = static_cast<kestrava::TurretShot&>(place("oShooter01Bul", x, y + 100));
    tight.aim(90);
    common.aim(90);
    const engine::Handle t = tight.handle(), c = common.handle();
    steps(1);
    EXPECT_FALSE(world->get(t));
    EXPECT_TRUE(world->get(c));
}

TEST_F(TurretFixture, ShotsFaceTheirFlightSpinOrKeepTheirAngle) {
    play();
    auto& along = static_cast<kestrava::TurretShot&>(place("oShooter61Bul"));
    auto& spins = static_cast<kestrava::TurretShot&>(place("oShooter02Bul", 500));
    auto& keeps = static_cast<kestrava::TurretShot&>(place("oShooter62Bul", 700));
    auto& down = static_cast<kestrava::TurretShot&>(place("oShooter51Bul", 900));
    along.aim(200);
    spins.aim(200);
    keeps.aim(200);
    down.aim(0);  // it flies straight down whatever its maker says
    spins.imageAngle = 355;
    // After one frame, a flight of 200 gives oShooter61Bul a picture angle of 200 + 90 = 290;
    // oShooter02Bul goes 10 on from 355, past 360 to 5; oShooter62Bul keeps its 0. oShooter51Bul
    // was told 0 and still flies at 270.
    steps(1);
    EXPECT_DOUBLE_EQ(along.imageAngle, 290);
    EXPECT_DOUBLE_EQ(spins.imageAngle, 5);
    EXPECT_DOUBLE_EQ(keeps.imageAngle, 0);
    EXPECT_DOUBLE_EQ(down.direction(), 270);
    EXPECT_TRUE(along.is<kestrava::oShooterBullet>() && down.is<kestrava::oShooterBullet>());
}

// ---- the homing missile -----------------------------------------------------------------------------------------

struct SteerCase {
    double heading, target, after;
};
class MissileSteer : public ::testing::TestWithParam<SteerCase> {};

TEST_P(MissileSteer, ComparesTheDirectionsAsPlainNumbers) {
    EXPECT_DOUBLE_EQ(oShooter32Bul::steer(GetParam().heading, GetParam().target), GetParam().after);
}

// The missile turns 4 degrees at a time, up if the target's number is greater and down if it is
// smaller. It takes the whole 4 even when 1 is all that is missing: 2 aiming at 1 goes to -2,
// which becomes 358, and 358 aiming at 359 goes to 362.
INSTANTIATE_TEST_SUITE_P(Cases, MissileSteer,
                         ::testing::Values(SteerCase{100, 200, 104}, SteerCase{200, 100, 196},
                                           SteerCase{350, 10, 346},    // the long way round
                                           SteerCase{10, 350, 14},     // likewise
                                           SteerCase{2, 1, 358},       // below 0 wraps up
                                           SteerCase{358, 359, 362},   // growing does not wrap
                                           SteerCase{45, 45, 45}));

struct MissileHitCase {
    double strength;
};
class MissileHealth : public TurretFixture, public ::testing::WithParamInterface<MissileHitCase> {};

TEST_P(MissileHealth, TakesThreeHitsWhateverTheStrength) {
    play();
    g().playerBulStrength = GetParam().strength;
    auto& m = static_cast<oShooter32Bul&>(place("oShooter32Bul"));
    const engine::Handle h = m.handle();
    // A bullet standing where the missile is about to be.
    auto strike = [&] {
        auto& b = bulletOn(m);
        b.setSpeed(0);
        // The bullet is set one step ahead on the missile's heading and held there with speed 0,
        // so the missile meets it after its own motion in the coming frame.
        b.x = m.x + engine::lengthdirX(oShooter32Bul::kSpeed, m.heading);
        b.y = m.y + engine::lengthdirY(oShooter32Bul::kSpeed, m.heading);
        const engine::Handle bullet = b.handle();
        steps(1);
        EXPECT_FALSE(world->get(bullet)) << "the bullet is gone";
    };
    strike();
    strike();
    // Two hits leave 1, so the missile began with 3, and a strength of 100 counts no more than 1.
    // The health may be read only while the missile exists, hence the check before it.
    ASSERT_TRUE(world->get(h));
    EXPECT_EQ(m.health, 1);
    strike();
    EXPECT_FALSE(world->get(h));
    EXPECT_EQ(count("oExplosion3"), 1);
    EXPECT_EQ(count("oSparkCreator"), 0) << "the bullets go without a hit spark";
}

INSTANTIATE_TEST_SUITE_P(Strengths, MissileHealth,
                         ::testing::Values(MissileHitCase{1}, MissileHitCase{3}, MissileHitCase{100}),
                         [](const auto& info) { return "Strength" + std::to_string(static_cast<int>(info.param.strength)); });

TEST_F(TurretFixture, TheMissileSetsOffUpAndRightHomesInLeavesSparksAndBlowsUpAfter180Frames) {
    play();
    stepTo(160);
    g().enemyBulPower = 0;
    auto& m = static_cast<oShooter32Bul&>(place("oShooter32Bul", kAsideX, ship()->y - 700));
    const std::set<double> starts{30, 40, 50, 60};
    EXPECT_TRUE(starts.contains(m.heading)) << m.heading;
    const engine::Handle h = m.handle();
    steps(1);
    EXPECT_DOUBLE_EQ(m.speed(), 7);
    EXPECT_DOUBLE_EQ(m.imageAngle, m.heading + 90);
    ASSERT_NE(m.trail(), nullptr);
    EXPECT_GE(m.trail()->count(), 2u);
    auto& second = static_cast<oShooter32Bul&>(place("oShooter32Bul", 900, ship()->y - 900));
    EXPECT_EQ(second.trail(), m.trail()) << "the missiles of a room share one trail";
    // With no ship it flies straight on, out of the view, and still only its timer ends it.
    ship()->destroy();
    const double heading = m.heading;
    // One frame has gone already: after 1 + 178 = 179 frames the missile is still there, and the
    // 180th ends it. Its heading has to be unchanged, as with no ship there is nothing to steer
    // for.
    steps(178);
    ASSERT_TRUE(world->get(h)) << "it does not leave with the view";
    EXPECT_EQ(m.heading, heading);
    steps(1);
    EXPECT_FALSE(world->get(h));
    EXPECT_GE(count("oExplosion3"), 1);
}

// ---- placed values ----------------------------------------------------------------------------------------------

struct GameTurrets : gametest::GameFixture {};

TEST_F(GameTurrets, TheTestRoomPlaysEveryTurretWithItsPlacedValues) {
    enter("rTestTurrets");
    std::set<std::string> kinds;
    bool placedValues = false;
    for (const engine::Instance* i : world->allInstances()) {
        kinds.insert(i->kindName());
        if (i->kindName() == "oShooter22") {
            const auto& t = static_cast<const Turret&>(*i);
            // Path and speed must be found on the same turret; one such oShooter22 in the room is
            // enough.
            placedValues = placedValues || (t.travel.pName == 902 && t.travel.pSpeed == 3);
        }
    }
    for (const char* k : {"oShooter01", "oShooter02", "oShooter21", "oShooter22", "oShooter31", "oShooter32",
                          "oShooter41", "oShooter42", "oShooter51", "oShooter52", "oShooter61", "oShooter62",
                          "oShooter71", "oShooter72", "oShooter72Still"})
        EXPECT_TRUE(kinds.contains(k)) << k;
    EXPECT_TRUE(placedValues);
    EXPECT_EQ(world->view().y, 10384 - 864 - 720) << "a level-high room opens at its bottom";
}

struct BadPlacement {
    const char* name;
    const char* object;
    double pName;
    const char* message;  // what the error says after the file's name
};
class PlacedPath : public ::testing::TestWithParam<BadPlacement> {};

// No game is run: the room is made in memory and put through both checks. The text of an error has
// to match to the last character, with the file, object number 7 and the kind in front.
TEST_P(PlacedPath, IsCheckedWhenTheRoomLoads) {
    const BadPlacement& c = GetParam();
    kestrava::registerAllKinds();
    engine::RoomDef room;
    room.name = "rTurretCheck";
    room.file = "data/rooms/rTurretCheck.tmj";
    room.instances.push_back({c.object, 100, 100, {{"pName", c.pName}, {"pSpeed", 4.0}}, 7});
    const auto& paths = gametest::gameData().paths;
    try {
        engine::checkRoom(room);
        kestrava::checkPlacedValues(room, paths);
        if (c.message) ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        ASSERT_NE(c.message, nullptr) << e.what();
        EXPECT_EQ(std::string(e.what()), std::string("data/rooms/rTurretCheck.tmj: object #7 (") + c.object + "): " + c.message);
    }
}

// 901.5 is refused although 901 exists, so the number is not cut to a whole one. oShooter21 stands
// still and has no pName at all, so even the valid 901 is an error there.
INSTANTIATE_TEST_SUITE_P(Cases, PlacedPath,
                         ::testing::Values(BadPlacement{"AnExistingPath", "oShooter22", 901, nullptr},
                                           BadPlacement{"ANumberWithNoPath", "oShooter22", 9999, "pName 9999: no such path"},
                                           BadPlacement{"APartNumber", "oShooter72", 901.5, "pName 901.5: no such path"},
                                           BadPlacement{"AStandingTurret", "oShooter21", 901, "has no value \"pName\""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

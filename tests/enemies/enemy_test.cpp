// The common enemy rules: the hit rule under the ship's fire, the power kill, ramming, the reward of
// 50 points and one candy, and the ship's health kept within 0..100 whatever hurts it.
#include <vector>

#include "core/shared_kinds.h"
#include "enemies/monsters.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using enemytest::EnemyFixture;
using kestrava::oEnemyL1;

// ---- the hit rule -------------------------------------------------------------------------------------

struct HitCase {
    const char* name;
    double health, strength;
    std::vector<double> healthAfter;  // after each hit it survives; the next hit kills
};

class HitRule : public EnemyFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitRule, AboveOneAHitTakesTheStrengthOffAtOneOrBelowItKills) {
    const HitCase& c = GetParam();
    play();
    g().playerBulStrength = c.strength;
    auto& m = static_cast<oEnemyL1&>(place("oMonster1"));
    m.shooterHealth = c.health;
    const engine::Handle h = m.handle();
    for (double expected : c.healthAfter) {
        hit(m);
        ASSERT_TRUE(world->get(h)) << "died too soon";
        EXPECT_DOUBLE_EQ(m.shooterHealth, expected);
    }
    hit(m);
    EXPECT_FALSE(world->get(h)) << "should have died on hit " << c.healthAfter.size() + 1;
    EXPECT_EQ(count("oPlayerBullet1"), 0) << "every hit consumes its bullet";
}

INSTANTIATE_TEST_SUITE_P(
    Strengths, HitRule,
    ::testing::Values(HitCase{"Health3Strength1DiesOnTheThird", 3, 1, {2, 1}},
                      HitCase{"Health3Strength2DiesOnTheSecond", 3, 2, {1}},
                      HitCase{"Health3Strength3FallsToZeroThenDies", 3, 3, {0}},
                      HitCase{"Health2Strength3GoesBelowOneWithoutDying", 2, 3, {-1}},
                      HitCase{"HealthOneDiesWhateverTheStrength", 1, 100, {}},
                      HitCase{"HealthBelowOneDiesToTheWeakestHit", 0.5, 0.25, {}},
                      HitCase{"ExactlyOneAfterSmallHitsKillsNext", 1.5, 0.25, {1.25, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyFixture, StrengthIsReadAtTheMomentOfTheHit) {
    play();
    auto& m = static_cast<oEnemyL1&>(place("oMonster1"));
    const engine::Handle bullet = bulletOn(m).handle();
    g().playerBulStrength = 1.75;  // the pattern changed while the bullet was in flight
    steps(1);
    EXPECT_FALSE(world->get(bullet));
    EXPECT_DOUBLE_EQ(m.shooterHealth, 3 - 1.75);
}

TEST_F(EnemyFixture, EveryConsumedBulletLeavesAHitSparkWhereItWas) {
    play();
    auto& m = place("oMonster1");
    auto& b = bulletOn(m);
    b.x += 30;  // still on the monster, off its centre
    const double bx = b.x, by = b.y;
    steps(1);
    ASSERT_EQ(count("oSparkCreator"), 1);
    const engine::Instance* spark = world->first(kind("oSparkCreator"));
    // Made in the touching phase, where the bullet was; it has not moved yet.
    EXPECT_EQ(spark->x, bx);
    EXPECT_EQ(spark->y, by);
}

// ---- how an enemy leaves, and what it leaves behind -----------------------------------------------------

enum class End { Shot, PowerKill, Rammed, ScrolledOut };

struct EndCase {
    const char* name;
    End end;
    double points;
    int candies;
    int explosions;
    bool blastSound;
    double healthAfter;  // level 1-1 rams cost 75
};

class EnemyEnd : public EnemyFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EnemyEnd, RewardsOnlyWhatTheShipOrAPowerKilled) {
    const EndCase& c = GetParam();
    play();
    stepTo(160);  // the ship has entered and flies with the view
    auto& m = static_cast<oEnemyL1&>(place("oMonster2"));
    const engine::Handle h = m.handle();
    const int candies = world->count(engine::Kinds::registry().find("oCandy1"));
    audio.clearLog();
    switch (c.end) {
        case End::Shot:
            m.shooterHealth = 1;
            hit(m);
            break;
        case End::PowerKill:
            m.timer[oEnemyL1::kPowerKillTimer] = 1;
            steps(1);
            break;
        case End::Rammed:
            m.x = ship()->x;
            m.y = ship()->y - 6;  // the ship moves up with the view in the coming frame
            steps(1);
            break;
        case End::ScrolledOut:
            m.y = view().y + view().h + 300 + 32;  // on the below-view collider
            steps(1);
            break;
    }
    EXPECT_FALSE(world->get(h));
    EXPECT_EQ(g().levelScore[1], c.points);
    EXPECT_EQ(world->count(engine::Kinds::registry().find("oCandy1")) - candies, c.candies);
    EXPECT_EQ(count("oExplosion"), c.explosions);
    EXPECT_EQ(audio.timesPlayed("sndMonsterBlast"), c.blastSound ? 1 : 0);
    EXPECT_EQ(g().playerHealth, c.healthAfter);
    EXPECT_EQ(count("oMonster2Eye"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EnemyEnd,
    ::testing::Values(EndCase{"ShotDown", End::Shot, 50, 1, 1, true, 100},
                      EndCase{"PowerKilled", End::PowerKill, 50, 1, 1, true, 100},
                      EndCase{"RammedTheShip", End::Rammed, 0, 0, 1, true, 25},
                      EndCase{"ScrolledOutBelow", End::ScrolledOut, 0, 0, 0, false, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyFixture, AStandingEnemyNeverLeavesByItself) {
    play();
    auto& e = place("oEnemyL1");
    e.sprite = world->spriteId("sMonster1");  // a body to touch with
    const engine::Handle h = e.handle();
    steps(400);  // scrolled far out below the view, past the below-view collider
    EXPECT_TRUE(world->get(h));
}

// ---- the ship's health stays within 0..100 --------------------------------------------------------------

struct ClampCase {
    const char* name;
    const char* hurter;
    double healthBefore;
    double healthAfter;
};

class HealthClamp : public EnemyFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(HealthClamp, EveryChangeIsFollowedByClamping) {
    const ClampCase& c = GetParam();
    play();
    stepTo(160);
    g().playerHealth = c.healthBefore;
    auto& foe = place(c.hurter, ship()->x, ship()->y - 6);
    foe.setSpeed(0);
    steps(1);
    EXPECT_EQ(g().playerHealth, c.healthAfter);
}

// Level 1-1: a ram costs 75, a ring shot 50, an aimed shot always 5.
INSTANTIATE_TEST_SUITE_P(
    Hurters, HealthClamp,
    ::testing::Values(ClampCase{"RamAtFifty", "oMonster1", 50, 0}, ClampCase{"RamAtHundred", "oMonster1", 100, 25},
                      ClampCase{"RingShotAtThirty", "oMonsterShootingBullet", 30, 0},
                      ClampCase{"AimedShotAtThree", "oEnemyBullet", 3, 0},
                      ClampCase{"AimedShotAboveFull", "oEnemyBullet", 120, 100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

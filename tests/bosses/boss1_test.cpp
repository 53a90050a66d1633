// Boss 1 and the arena it fights in, in a boss level built on the real game's data: its arrival,
// the darkening, the held view and the bar; what bullets, power projectiles and the ship's touch do
// to its parts; the defeat into the win box; the children's rhythm and the charge.
#include <gtest/gtest.h>

#include <set>

#include "bosses/arena.h"
#include "bosses/boss1.h"
#include "core/assets.h"
#include "core/links.h"
#include "tests/bosses/boss_fixture.h"

namespace {

using namespace kestrava;

struct BossFight : bosstest::BossFixture {
    // Just above the opening view (top 8800): the boss comes into view within a few frames.
    static constexpr double kBossY = 8500;

    void SetUp() override {
        // Without the level's snakes: they wind over the boss and would take the tests' bullets.
        schedules = engine::ScheduleLibrary{};
        play({.controller = "oLevelBoss1", .finishY = std::nullopt, .extra = {}});
        // The ship holds its fire: the tests do the shooting.
        ship()->timer[oPlayer::kFireOn] = 0;
        world->create<oBoss1>(576, kBossY);
    }
    // For the parts that are watched on their own.
    void withoutTheBoss() { world->forEach<oBoss1>([](oBoss1& b) { b.destroy(); }); }

    oBoss1* boss() { return world->first<oBoss1>(); }
    oBoss1Eyes* eyes() { return world->first<oBoss1Eyes>(); }

    // Steps until the boss has come into view; gives the frame of its arrival.
    long long arrive() {
        EXPECT_TRUE(stepUntil([&] { return boss() && boss()->arrived == 1; }, 60));
        return frame();
    }
    // Steps on until the boss has sunk into its place in the view and begun to shoot.
    void settle() {
        const long long arrival = arrive();
        stepTo(arrival + oBoss1::kSinkFrames + 1);
    }
};

TEST_F(BossFight, ArrivesOnceThenDarkensStopsTheViewAndShowsItsBar) {
    const long long arrival = arrive();
    EXPECT_FALSE(world->exists<oCollider>()) << "nothing of the level comes into view after the boss";
    EXPECT_EQ(g().shake, 100);
    EXPECT_EQ(count("oBoss1ChildCreator"), 1);
    EXPECT_EQ(boss()->vspeed(), 1) << "it sinks into view";

    stepTo(arrival + 25);
    ASSERT_TRUE(world->exists<oDarkenBoss>());
    EXPECT_DOUBLE_EQ(world->first<oDarkenBoss>()->opacity, 0.8);
    EXPECT_EQ(g().viewMovement, 6) << "the view still climbs";
    EXPECT_FALSE(world->exists<oHealthBoss>());

    stepTo(arrival + 50);
    EXPECT_EQ(g().viewMovement, 0);
    ASSERT_TRUE(world->exists<oHealthBoss>());
    const auto* bar = world->first<oHealthBoss>();
    EXPECT_EQ(bar->healthVar, 200);
    const auto* health = world->first(kindRef<oHealth>());
    ASSERT_TRUE(health);
    EXPECT_EQ(bar->x, health->x + 398);
    EXPECT_EQ(bar->y, health->y);

    // The view stays where it stopped, and the ship with it, whatever else sets them moving.
    const double top = view().y;
    g().viewMovement = 6;
    steps(100);
    EXPECT_EQ(view().y, top);
    EXPECT_EQ(ship()->vspeed(), 0);
    EXPECT_EQ(count("oHealthBoss"), 1);
    EXPECT_EQ(count("oBoss1ChildCreator"), 1);
}

TEST_F(BossFight, TheDarkeningFadesInFourteenStepsAndLasts95Frames) {
    const long long arrival = arrive();
    stepTo(arrival + 25);
    const long long made = frame();
    std::set<double> shades;
    while (world->exists<oDarkenBoss>() && frame() < made + 200) {
        shades.insert(world->first<oDarkenBoss>()->opacity);
        steps(1);
    }
    EXPECT_EQ(frame() - made, 95);
    EXPECT_EQ(shades.size(), 15u) << "0.8 and fourteen steps down to 0.1";
    EXPECT_NEAR(*shades.begin(), 0.1, 1e-9);
}

TEST_F(BossFight, SinksThenShootsFromAboveItsHeadTowardTheBottom) {
    const long long arrival = arrive();
    const double y = boss()->y;
    stepTo(arrival + 379);
    EXPECT_EQ(count("oBoss1Bul"), 0);
    EXPECT_EQ(boss()->canShoot, 0);
    stepTo(arrival + 381);
    EXPECT_EQ(boss()->vspeed(), 0);
    EXPECT_NEAR(boss()->y, y + 380, 1);
    ASSERT_EQ(count("oBoss1Bul"), 1);
    const auto* shot = world->first<oBoss1Bul>();
    EXPECT_EQ(shot->speed(), 8);
    EXPECT_GE(shot->direction(), 260);
    EXPECT_LE(shot->direction(), 280);
    EXPECT_NEAR(shot->ystart, boss()->y - 256, 2);
}

// ---- what hits do to the boss -------------------------------------------------------------------

enum class Hit { Bullet, Projectile, PowerKill };

struct EyesCase {
    Hit hit;
    double health;  // `bossHealth` before the hit
    double after;   // `bossHealth` after it
};

class EyesHit : public BossFight, public ::testing::WithParamInterface<EyesCase> {};

TEST_P(EyesHit, TakesItsDamageOnlyWhileTheBossStandsAboveOne) {
    settle();
    g().playerBulStrength = 3;
    g().powerStrength = 7;
    g().bossHealth = GetParam().health;
    auto* e = eyes();
    ASSERT_TRUE(e);
    const double x = e->x, y = e->y;
    switch (GetParam().hit) {
        case Hit::Bullet: bulletOn(*e); break;
        case Hit::Projectile: projectileOn(x, y); break;
        case Hit::PowerKill: e->timer[oEnemyL1::kPowerKillTimer] = 1; break;
    }
    steps(1);
    EXPECT_DOUBLE_EQ(g().bossHealth, GetParam().after);
    EXPECT_GE(count("oSparkRed"), 1) << "a red spark marks every hit on the eyes";
    EXPECT_EQ(count("oPlayerBullet1"), 0);
    EXPECT_FALSE(world->exists<oPowerProjectile>());
    EXPECT_EQ(count("oExplosion2"), GetParam().hit == Hit::Projectile ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, EyesHit,
                         ::testing::Values(EyesCase{Hit::Bullet, 100, 97}, EyesCase{Hit::Projectile, 100, 93},
                                           EyesCase{Hit::PowerKill, 100, 60}, EyesCase{Hit::Bullet, 1.5, -1.5},
                                           EyesCase{Hit::Projectile, 1.5, -5.5}));

TEST_F(BossFight, ABulletOnTheEyesAtOneIsSpentForNothingAndTheBossFallsTheNextFrame) {
    arrive();
    stepTo(frame() + 60);
    g().bossHealth = 2;
    // Two bullets in one frame: the first takes the boss to 1, the second finds it there.
    bulletOn(*eyes());
    bulletOn(*eyes());
    // What stands on the field as it falls: a child with a shot of its own, and a shot of the boss.
    world->create<oBoss1Child>(200, view().y + 300);
    world->create<oBoss1ChildBul>(200, view().y + 400);
    world->create<oBoss1Bul>(800, view().y + 400);
    steps(1);
    EXPECT_EQ(g().bossHealth, 1);
    EXPECT_EQ(count("oPlayerBullet1"), 0);
    EXPECT_EQ(count("oSparkRed"), 2);
    EXPECT_FALSE(won());
    ASSERT_TRUE(boss());

    const double bx = eyes()->x, by = eyes()->y;
    oPlayer* pilot = ship();  // the win box suspends it with the rest of this low-lying test room
    steps(1);
    EXPECT_TRUE(won());
    EXPECT_EQ(alive("oWinStarsGenerator"), 1);
    ASSERT_EQ(alive("oBossBlast"), 1);
    for (const engine::Instance* i : world->allInstances())
        if (i->is(kind("oBossBlast"))) {
            EXPECT_NEAR(i->x, bx, 8);
            EXPECT_NEAR(i->y, by, 8);
        }
    for (const char* gone :
         {"oBoss1", "oBoss1Eyes", "oBoss1Collision", "oBoss1Bul", "oBoss1ChildCreator", "oBoss1Child", "oHealthBoss"})
        EXPECT_EQ(alive(gone), 0) << gone;
    EXPECT_EQ(alive("oBoss1ChildBul"), 1) << "the children's shots fly on";
    EXPECT_GE(alive("oExplosion"), 1) << "the child bursts";
    EXPECT_EQ(pilot->canDrag, 0);
    EXPECT_EQ(pilot->vspeed(), -15);
    EXPECT_EQ(pilot->clampPos, 800);
}

TEST_F(BossFight, TwoKillingHitsInOneFrameEndTheLevelOnce) {
    arrive();
    // A second boss, as if two stood in the room: both weak spots find the boss beaten at once,
    // and one of them is struck by a power in the same frame.
    world->create<oBoss1>(300, boss()->y);
    steps(1);
    g().bossHealth = 1;
    world->forEach<oBoss1Eyes>([](oBoss1Eyes& e) { e.timer[oEnemyL1::kPowerKillTimer] = 1; });
    steps(2);
    EXPECT_EQ(alive("oBossBlast"), 1);
    EXPECT_EQ(alive("oWinStarsGenerator"), 1);
    EXPECT_EQ(alive("oWinBox"), 1);
}

TEST_F(BossFight, PowerProjectilesOnTheBodyTakeHealthBelowZeroAndTheBarThenDrawsNothing) {
    const long long arrival = arrive();
    stepTo(arrival + 60);
    g().bossHealth = 3;
    g().powerStrength = 5;
    projectileOn(boss()->x + 150, boss()->y - 120);  // on the body, clear of the eyes
    steps(1);
    EXPECT_EQ(g().bossHealth, -2);
    EXPECT_FALSE(world->exists<oPowerProjectile>());
    EXPECT_EQ(count("oExplosion2"), 1);
    EXPECT_EQ(count("oSparkRed"), 0);

    engine::DrawList list;
    world->draw(list);
    int frames = 0, fills = 0;
    for (const auto& c : list.commands) {
        frames += c.sprite == world->sprite(sHealthBoss);
        fills += c.sprite == world->sprite(sHealthBossFull);
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(fills, 0);
}

struct BarCase {
    double health, filled;  // `bossHealth` of a full 200, and the px of red shown (0: none drawn)
};

class BossBar : public BossFight, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BossBar, ShowsTheShareOfTheHealthTheFightBeganWith) {
    const long long arrival = arrive();
    stepTo(arrival + 51);
    g().bossHealth = GetParam().health;
    engine::DrawList list;
    world->draw(list);
    const auto* bar = world->first<oHealthBoss>();
    ASSERT_TRUE(bar);
    const engine::DrawCommand* fill = nullptr;
    for (const auto& c : list.commands)
        if (c.type == engine::DrawCommand::Type::SpritePart && c.sprite == world->sprite(sHealthBossFull)) fill = &c;
    if (GetParam().filled == 0) {
        EXPECT_EQ(fill, nullptr);
        return;
    }
    ASSERT_TRUE(fill);
    EXPECT_DOUBLE_EQ(fill->partWidth, GetParam().filled);
    EXPECT_EQ(fill->partHeight, 21);
    EXPECT_EQ(fill->x, bar->x + 93);
    EXPECT_EQ(fill->y, bar->y + 42);
}

INSTANTIATE_TEST_SUITE_P(Health, BossBar,
                         ::testing::Values(BarCase{200, 268}, BarCase{100, 134}, BarCase{1, 1.34}, BarCase{0, 0},
                                           BarCase{-4, 0}));

TEST_F(BossFight, TheArmourStopsBulletsWithASparkAndBulletsBesideItPassThrough) {
    settle();
    world->forEach<oBoss1Child>([](oBoss1Child& c) { c.destroy(); });  // a child could stop one too
    const double health = g().bossHealth;
    world->create<oPlayerBullet1>(boss()->x - 120, boss()->y - 120);  // on the armour
    world->create<oPlayerBullet1>(boss()->x + 330, boss()->y - 60);   // on a wing: no armour there
    steps(1);
    EXPECT_EQ(count("oPlayerBullet1"), 1);
    EXPECT_EQ(count("oSpark"), 1);
    EXPECT_EQ(g().bossHealth, health);
}

class Contact : public BossFight, public ::testing::WithParamInterface<const char*> {};

TEST_P(Contact, CostsTheShipFiveInEveryFrameAndTheBossNothing) {
    arrive();
    steps(160);  // the ship has flown in
    auto* body = world->create(kind(GetParam()), ship()->x, ship()->y - 150);
    ASSERT_TRUE(body);
    // The charge form would move on; this one stands still over the ship.
    for (int t = 0; t < engine::kTimerCount; ++t) body->timer[static_cast<std::size_t>(t)] = 0;
    body->setSpeed(0);
    const double boss = g().bossHealth;
    g().playerHealth = 100;
    steps(4);
    EXPECT_EQ(g().playerHealth, 80);
    EXPECT_EQ(g().bossHealth, boss);
}

INSTANTIATE_TEST_SUITE_P(Bodies, Contact, ::testing::Values("oBoss1", "oBoss1Attack"));

TEST_F(BossFight, TheBossWallTurnsABodyBackOnceAndAgainOnly30FramesLater) {
    withoutTheBoss();
    auto& body = world->create<oBoss1>(500, view().y + 400);  // clear of the ship
    // Deep inside the body, so the two go on touching while it turns and for long after.
    world->create<oBossWall>(body.x, body.y - 256);
    body.setHspeed(4);
    std::vector<long long> turns;
    double was = body.hspeed();
    const long long start = frame();
    for (int f = 0; f < 70; ++f) {
        steps(1);
        if (body.hspeed() != was) turns.push_back(frame() - start);
        was = body.hspeed();
    }
    EXPECT_EQ(turns, (std::vector<long long>{1, 31, 61}));
}

// ---- the children -------------------------------------------------------------------------------

TEST_F(BossFight, TheChildCreatorSendsAChildAfter60FramesThenEvery180FromAboveTheView) {
    withoutTheBoss();
    world->create<oBoss1ChildCreator>(0, 0);
    const long long made = frame();
    std::vector<long long> at;
    std::set<long long> seen;
    for (int f = 0; f < 600; ++f) {
        const double top = view().y;  // where the view stands when the frame's timers run
        steps(1);
        world->forEach<oBoss1Child>([&](oBoss1Child& c) {
            if (!seen.insert(c.serial()).second) return;
            at.push_back(frame() - made);
            EXPECT_EQ(c.ystart, top - 300) << "made above the view in the frame it was sent";
            EXPECT_TRUE(c.xstart == 192 || c.xstart == 384 || c.xstart == 576 || c.xstart == 768 || c.xstart == 960)
                << c.xstart;
        });
    }
    EXPECT_EQ(at, (std::vector<long long>{60, 240, 420, 600}));
}

TEST_F(BossFight, AChildFiresOneShotInEach130FrameCycleAsItsWindowCloses) {
    withoutTheBoss();
    g().viewMovement = 0;  // held, as the boss holds it, so the child stays in view all its life
    auto& child = world->create<oBoss1Child>(150, view().y - 300);
    const long long made = frame();
    EXPECT_EQ(child.shooterHealth, 15);
    std::vector<long long> shots;
    std::set<long long> seen;
    for (int f = 0; f < 600; ++f) {
        steps(1);
        world->forEach<oBoss1ChildBul>([&](oBoss1ChildBul& s) {
            if (seen.insert(s.serial()).second) shots.push_back(frame() - made);
        });
    }
    EXPECT_EQ(shots, (std::vector<long long>{290, 420, 550}));
}

TEST_F(BossFight, AChildTakesItsHitsWithoutRewardAndBurstsOnTheShip) {
    withoutTheBoss();
    auto& child = world->create<oBoss1Child>(150, view().y + 400);
    g().playerBulStrength = 10;
    hit(child);
    EXPECT_EQ(child.shooterHealth, 5);
    hit(child);
    hit(child);
    EXPECT_EQ(count("oBoss1Child"), 0);
    EXPECT_EQ(g().levelScore[5], 0) << "no points for a child";
    EXPECT_FALSE(world->exists(kindRef<oCandy1>()));

    steps(160);
    g().playerHealth = 100;
    world->create<oBoss1Child>(ship()->x, ship()->y);
    steps(1);
    EXPECT_EQ(g().playerHealth, 85);
    EXPECT_EQ(count("oBoss1Child"), 0);
}

// ---- the charge ---------------------------------------------------------------------------------

TEST_F(BossFight, ChargesEvery300FramesFromThe600thAndComesBackWhereItWas) {
    const long long arrival = arrive();
    ASSERT_TRUE(stepUntil([&] { return world->exists<oBoss1Attack>(); }, 700));
    EXPECT_EQ(frame() - arrival, 601);
    EXPECT_FALSE(world->exists<oBoss1>());
    EXPECT_FALSE(world->exists<oBoss1Eyes>()) << "no weak spot while it charges";
    EXPECT_FALSE(world->exists<oBoss1Collision>());
    auto* charge = world->first<oBoss1Attack>();
    const double x = charge->xstart, y = charge->ystart;

    // Bullets stop on it for nothing.
    const double health = g().bossHealth;
    world->create<oPlayerBullet1>(charge->x, charge->y - 150);
    steps(1);
    EXPECT_EQ(count("oPlayerBullet1"), 0);
    EXPECT_EQ(g().bossHealth, health);
    g().bossHealth = 150;  // hurt by powers while it charges

    // It drops for 125 frames (moving from the frame it is made), then rests with its face showing.
    stepTo(frame() + 123);
    EXPECT_DOUBLE_EQ(charge->y, y + 625);
    EXPECT_EQ(charge->sprite, world->sprite(sBoss1));
    steps(1);
    EXPECT_DOUBLE_EQ(charge->y, y + 625);
    EXPECT_EQ(charge->sprite, world->sprite(sBoss1Attack));
    stepTo(frame() + 71);
    EXPECT_DOUBLE_EQ(charge->y, y + 625);
    EXPECT_EQ(charge->sprite, world->sprite(sBoss1Attack));
    steps(1);
    EXPECT_DOUBLE_EQ(charge->y, y + 620) << "it climbs back";
    EXPECT_EQ(charge->sprite, world->sprite(sBoss1));
    ASSERT_TRUE(stepUntil([&] { return world->exists<oBoss1>(); }, 200));
    EXPECT_EQ(frame() - arrival, 601 + 322);

    const auto* back = boss();
    EXPECT_DOUBLE_EQ(back->x, x);
    EXPECT_NEAR(back->y, y, 5);
    EXPECT_EQ(back->arrived, 1);
    EXPECT_EQ(back->canShoot, 1);
    EXPECT_EQ(back->canAttack, 1);
    EXPECT_TRUE(world->exists<oBoss1Eyes>());
    EXPECT_EQ(count("oHealthBoss"), 1);
    EXPECT_EQ(world->first<oHealthBoss>()->healthVar, 200) << "the bar still measures the whole fight";
    EXPECT_FALSE(world->exists<oDarkenBoss>());
    EXPECT_EQ(count("oBoss1ChildCreator"), 1);

    // and it charges again 300 frames later
    const long long back_at = frame();
    ASSERT_TRUE(stepUntil([&] { return world->exists<oBoss1Attack>(); }, 400));
    EXPECT_EQ(frame() - back_at, 301);
}

TEST_F(BossFight, HealthLostDuringAChargeEndsTheFightAsSoonAsTheEyesAreBack) {
    arrive();
    ASSERT_TRUE(stepUntil([&] { return world->exists<oBoss1Attack>(); }, 700));
    g().bossHealth = -10;
    steps(300);
    EXPECT_FALSE(won());
    ASSERT_TRUE(stepUntil([&] { return won(); }, 40));
    EXPECT_EQ(alive("oBoss1"), 0);
}

}  // namespace

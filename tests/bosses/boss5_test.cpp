// Boss 5, the spider queen, in a boss level built on the real game's data: the schedule that sends
// her brood and the snakes, her withdrawal and the crouching figure that holds the view, the brood's
// shooting, her return, her fans and charge, the pauses that must not wake her, and her defeat,
// also while she crouches.
#include <gtest/gtest.h>

#include <set>

#include "bosses/boss5.h"
#include "core/links.h"
#include "results/pause.h"
#include "tests/bosses/boss_fixture.h"

namespace {

using namespace kestrava;

struct Boss5Fight : bosstest::BossFixture {
    static constexpr double kBossY = 8300;

    void start(bool withSchedule) {
        if (!withSchedule) schedules = engine::ScheduleLibrary{};
        play({.controller = "oLevelBoss5", .finishY = std::nullopt, .extra = {}});
        ship()->timer[oPlayer::kFireOn] = 0;  // the tests do the shooting
        ship()->x = 80;
    }
    // The queen, asleep or awake.
    oBoss5* queen() {
        for (const engine::Instance* i : world->allInstances())
            if (i->is(engine::kindOf<oBoss5>())) return const_cast<oBoss5*>(static_cast<const oBoss5*>(i));
        return nullptr;
    }
    // A brood of `n` around a queen placed above the opening view; steps until she has withdrawn.
    void withdrawnWithBrood(int n) {
        start(false);
        world->create<oBoss5>(576, kBossY);
        for (int k = 0; k < n; ++k) world->create<oBoss5ChildRot>(576 + 320, kBossY - 140);
        ASSERT_TRUE(stepUntil([&] { return queen()->arrived == 1; }, 120));
        arrival = frame();
        stepTo(arrival + oBoss5::kWithdrawFrames);
        ASSERT_TRUE(world->exists<oBoss5Idle>());
    }
    void killTheBrood() { world->forEach<oBoss5ChildRot>([](oBoss5ChildRot& c) { c.burst(); }); }

    long long arrival = 0;
};

TEST_F(Boss5Fight, TheScheduleSendsFifteenOfTheBroodBesideHerAndSixSnakes) {
    start(true);
    world->create<oBoss5>(576, kBossY);
    std::set<long long> brood, snakes;
    const long long first = frame();
    for (int f = 0; f < 30; ++f) {
        // The snakes are members of one family table, so their head is asked for by its checked name.
        const int b = world->count<oBoss5ChildRot>(), s = count("oSnake3Head");
        steps(1);
        if (world->count<oBoss5ChildRot>() > b) {
            brood.insert(frame() - first - 1);
            // Made at (her x + 320, her y - 140), each on the same circling path.
            const auto* young = world->nearest<oBoss5ChildRot>(576 + 320, kBossY - 140);
            EXPECT_NEAR(young->x, 576 + 320, 6);
            EXPECT_NEAR(young->y, kBossY - 140, 6);
            EXPECT_TRUE(young->onPath());
        }
        if (count("oSnake3Head") > s) snakes.insert(frame() - first - 1);
    }
    EXPECT_EQ(brood, (std::set<long long>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15}));
    EXPECT_EQ(snakes, (std::set<long long>{12, 16, 17, 18, 19, 20}));
    EXPECT_EQ(world->count<oBoss5ChildRot>(), 15);
}

TEST_F(Boss5Fight, SheWithdrawsAndTheCrouchingFigureHoldsTheViewWhileTheBroodShoots) {
    withdrawnWithBrood(2);
    const oBoss5* q = queen();
    ASSERT_TRUE(q);
    EXPECT_FALSE(q->active()) << "asleep: no timers, no drawing, no touching";
    EXPECT_FALSE(world->exists<oBoss5>());
    const auto* idle = world->first<oBoss5Idle>();
    EXPECT_EQ(idle->x, q->x);
    EXPECT_EQ(idle->y, q->y);
    EXPECT_EQ(q->sprite, world->sprite(sBoss5Walk));
    EXPECT_TRUE(world->exists<oHealthBoss>());
    EXPECT_EQ(g().viewMovement, 0);
    EXPECT_TRUE(audio.isPlaying(sndChildSpider));
    EXPECT_TRUE(world->exists<oBoss5Eyes>()) << "her eyes stay open to fire";
    world->forEach<oBoss5ChildRot>([](oBoss5ChildRot& c) {
        EXPECT_EQ(c.canShoot, 1);
        EXPECT_EQ(c.timer[oBoss5ChildRot::kShot], 179);
        EXPECT_EQ(c.timer[oBoss5ChildRot::kWindow], 29);
    });
    // A spiderling fires one shot a window, the first between 340 and 640 frames on.
    const double top = view().y;
    g().viewMovement = 6;
    stepTo(frame() + 330);
    EXPECT_EQ(count("oBoss5ChildBul"), 0);
    EXPECT_EQ(view().y, top) << "the crouching figure holds the view";
    stepTo(frame() + 320);
    EXPECT_GE(count("oBoss5ChildBul"), 1);
    EXPECT_LE(count("oBoss5ChildBul"), 2);
}

TEST_F(Boss5Fight, BulletsOnTheCrouchingFigureAreSwallowedWithoutHarm) {
    withdrawnWithBrood(1);
    const auto* idle = world->first<oBoss5Idle>();
    auto& b = world->create<oPlayerBullet1>(idle->x, idle->y - 100);
    b.imageAngle = 0;
    steps(1);
    EXPECT_EQ(count("oPlayerBullet1"), 0);
    EXPECT_EQ(g().bossHealth, 150);
    EXPECT_GE(count("oSpark"), 1);
}

TEST_F(Boss5Fight, WithTheBroodGoneSheReturnsShootsFansOfThreeAndCharges) {
    withdrawnWithBrood(3);
    killTheBrood();
    steps(1);
    EXPECT_FALSE(world->exists<oBoss5Idle>());
    EXPECT_FALSE(audio.isPlaying(sndChildSpider));
    ASSERT_TRUE(world->exists<oBoss5>());
    const long long back = frame();
    // 260 frames of her 380 were left: then the first fan.
    stepTo(back + 258);
    EXPECT_EQ(count("oBoss5Bul"), 0);
    stepTo(back + 262);
    ASSERT_EQ(count("oBoss5Bul"), 3);
    std::set<double> fan;
    world->forEach<oBoss5Bul>([&](oBoss5Bul& d) {
        fan.insert(std::round(d.direction()));
        EXPECT_EQ(d.speed(), 20);
    });
    EXPECT_EQ(fan, (std::set<double>{245, 270, 295}));
    // 480 frames of her 600 to the charge; the charge drops, rests and climbs back as a new queen.
    ASSERT_TRUE(stepUntil([&] { return world->exists<oBoss5Attack>(); }, 300));
    EXPECT_NEAR(static_cast<double>(frame() - back), 481, 2);
    EXPECT_FALSE(world->exists<oBoss5Eyes>());
    ASSERT_TRUE(stepUntil([&] { return world->exists<oBoss5>(); }, 400));
    EXPECT_EQ(world->first<oBoss5>()->sprite, world->sprite(sBoss5Walk));
    EXPECT_EQ(count("oHealthBoss"), 1);
}

TEST_F(Boss5Fight, TheLastOfTheBroodShotDownWhilePausedEndsTheCrouchOnlyOnResuming) {
    withdrawnWithBrood(1);
    g().paused = 1;
    killTheBrood();
    steps(3);
    EXPECT_TRUE(world->exists<oBoss5Idle>());
    EXPECT_FALSE(world->exists<oBoss5>());
    g().paused = 0;
    steps(1);
    EXPECT_FALSE(world->exists<oBoss5Idle>());
    EXPECT_TRUE(world->exists<oBoss5>());
}

TEST_F(Boss5Fight, ResumingFromAPauseDoesNotWakeHerWhileTheBroodLives) {
    withdrawnWithBrood(2);
    world->create<oPauseBox>(view().x, view().y);
    steps(10);
    resumeLevel(*world);  // which wakes every instance
    steps(1);
    EXPECT_TRUE(world->exists<oBoss5Idle>());
    ASSERT_TRUE(queen());
    EXPECT_FALSE(queen()->active()) << "the crouching figure put her back to sleep in the same frame";
    const int settle = queen()->timer[oBoss5::kSettled];
    steps(5);
    EXPECT_EQ(queen()->timer[oBoss5::kSettled], settle) << "her timers wait";
}

TEST_F(Boss5Fight, BeatenWhileSheCrouchesSheFallsOnceWithHerBroodAndFigure) {
    withdrawnWithBrood(2);
    g().bossHealth = 2;
    g().playerBulStrength = 3;
    hit(*world->first<oBoss5Eyes>());
    steps(1);
    EXPECT_EQ(alive("oWinBox"), 1);
    EXPECT_EQ(alive("oBossBlast"), 1);
    for (const char* gone : {"oBoss5", "oBoss5Eyes", "oBoss5Collision", "oBoss5Idle", "oBoss5ChildRot", "oHealthBoss"})
        EXPECT_EQ(alive(gone), 0) << gone;
    EXPECT_FALSE(audio.isPlaying(sndChildSpider));
    steps(5);
    EXPECT_EQ(alive("oWinBox"), 1) << "the defeat runs once";
    EXPECT_EQ(alive("oBossBlast"), 1);
}

}  // namespace

// Bosses 2 and 3, the gun platforms, in a boss level built on the real game's data: the side guns
// whose damage also counts against the boss, their cycles and recoil, the wrecks, the middle gun
// that wakes once the side guns are gone (and not while paused), boss 3's laser, the defeat.
#include <gtest/gtest.h>

#include <algorithm>

#include "bosses/arena.h"
#include "bosses/platforms.h"
#include "core/links.h"
#include "results/pause.h"
#include "tests/bosses/boss_fixture.h"

namespace {

using namespace kestrava;

template <typename Boss>
struct PlatformFight : bosstest::BossFixture {
    // Just above the opening view (top 8800): the platform comes into view within a few frames.
    static constexpr double kBossY = 8600;

    void start(const char* controller) {
        // Without the level's snakes: they wind over the boss and would take the tests' bullets.
        schedules = engine::ScheduleLibrary{};
        play({.controller = controller, .finishY = std::nullopt, .extra = {}});
        ship()->timer[oPlayer::kFireOn] = 0;  // the tests do the shooting
        // The ship out of the guns' line, low in the view, so their shots do not end on it.
        ship()->x = 80;
        world->create<Boss>(576, kBossY);
    }

    Boss* boss() { return world->first<Boss>(); }
    SideGun* gun(std::string_view name) { return static_cast<SideGun*>(world->first(kind(name))); }
    template <typename Gun>
    Gun* middle() { return world->first<Gun>(); }

    long long arrive() {
        EXPECT_TRUE(stepUntil([&] { return boss() && boss()->arrived == 1; }, 60));
        return frame();
    }
    // Settled over the ground, the view held.
    void settle() { stepTo(arrive() + 80); }

    // Hits the gun with bullets, one a frame, until it is done for; gives the number of hits. It
    // blows up in the frame after.
    int hitsToDestroy(std::string_view name) {
        int hits = 0;
        while (gun(name) && !gun(name)->dead() && hits < 500) {
            hit(*gun(name));
            ++hits;
        }
        steps(1);
        EXPECT_FALSE(gun(name)) << name;
        return hits;
    }
};

struct Boss2Fight : PlatformFight<oBoss2> {
    void SetUp() override { start("oLevelBoss2"); }
};
struct Boss3Fight : PlatformFight<oBoss3> {
    void SetUp() override { start("oLevelBoss3"); }
};

// ---- boss 2 -------------------------------------------------------------------------------------

TEST_F(Boss2Fight, ArrivesThenHoldsTheViewOverTheScrollingGround) {
    ASSERT_TRUE(boss());
    EXPECT_EQ(g().bossHealth, 200);
    EXPECT_EQ(g().midGunActivated, 0);
    EXPECT_EQ(gun("oBoss2SideGun")->gunHealth, 50);
    EXPECT_EQ(gun("oBoss2SideGun")->x, 576 - 133);
    EXPECT_EQ(gun("oBoss2SideGun2")->y, kBossY + 108);
    EXPECT_EQ(middle<oBoss2MiddleGun>()->y, kBossY + 70);

    const long long arrival = arrive();
    EXPECT_FALSE(world->exists<oCollider>());
    EXPECT_EQ(g().shake, 100);
    stepTo(arrival + 25);
    EXPECT_TRUE(world->exists<oDarkenBoss>());
    stepTo(arrival + 50);
    ASSERT_TRUE(world->exists<oHealthBoss>());
    EXPECT_EQ(world->first<oHealthBoss>()->healthVar, 200);
    EXPECT_EQ(g().viewMovement, 6) << "the bar shows while the view still climbs";

    stepTo(arrival + 70);
    EXPECT_EQ(g().viewMovement, 0);
    EXPECT_EQ(g().BG2speed, 1) << "the upper scenery goes on drifting";
    const double top = view().y;
    g().viewMovement = 6;
    steps(30);
    EXPECT_EQ(view().y, top);
}

TEST_F(Boss2Fight, SideGunsFireThirtyFramesInNinetyAndKickBackAsTheyFire) {
    const long long arrival = arrive();
    SideGun* left = gun("oBoss2SideGun");
    const double rest = left->y;
    stepTo(arrival + 59);
    EXPECT_EQ(count("oBoss2SideBul"), 0) << "they rest for their first 60 frames";
    int volleys = 0, open = 0;
    double highest = rest;
    // One cycle: 30 frames of fire, 60 of rest.
    for (int f = 0; f < 90; ++f) {
        const int before = count("oBoss2SideBul");
        steps(1);
        open += left->canShoot == 1;
        highest = std::min(highest, left->y);
        if (count("oBoss2SideBul") > before) {
            ++volleys;
            const engine::Instance* shot = world->nearest(kind("oBoss2SideBul"), left->x + 5, left->y + 200);
            ASSERT_TRUE(shot);
            EXPECT_EQ(shot->vspeed(), 25);
            EXPECT_EQ(shot->hspeed(), 0);
        }
    }
    EXPECT_EQ(open, 30) << "it fires for 30 frames, then rests for 60";
    EXPECT_EQ(volleys, 3) << "a volley every 10 frames of its 30";
    EXPECT_LE(highest, rest - 14) << "each volley kicks it up 15 pixels";
    EXPECT_EQ(left->y, rest) << "at rest it is back at its height";
    EXPECT_GE(audio.timesPlayed("sndCarShoot"), 3);
}

TEST_F(Boss2Fight, BothSideGunsTake99OffItsHealthAndTheRightOneDiesAtOne) {
    settle();
    g().playerBulStrength = 1;
    EXPECT_EQ(hitsToDestroy("oBoss2SideGun"), 50) << "the left gun lives at 1";
    EXPECT_EQ(g().bossHealth, 150);
    EXPECT_EQ(alive("oBoss2SideGunBlast"), 1);
    EXPECT_GE(count("oExplosion2"), 1);
    EXPECT_EQ(g().midGunActivated, 0);
    EXPECT_EQ(hitsToDestroy("oBoss2SideGun2"), 49) << "the right gun dies at 1";
    EXPECT_EQ(g().bossHealth, 101) << "the middle gun must take the rest";
    EXPECT_EQ(alive("oBoss2SideGunBlast2"), 1);
    EXPECT_EQ(g().midGunActivated, 1);
    EXPECT_FALSE(won());

    // The wrecks keep to their places beside the platform.
    boss()->x = 700;
    steps(1);
    EXPECT_NEAR(world->first(kind("oBoss2SideGunBlast"))->x, boss()->x - 133, 4);
    EXPECT_NEAR(world->first(kind("oBoss2SideGunBlast2"))->x, boss()->x + 133, 4);
}

TEST_F(Boss2Fight, AtExactlyOneTheRightGunDiesAndTheLeftLives) {
    settle();
    gun("oBoss2SideGun")->gunHealth = 1;
    gun("oBoss2SideGun2")->gunHealth = 1;
    steps(1);
    EXPECT_TRUE(gun("oBoss2SideGun"));
    EXPECT_FALSE(gun("oBoss2SideGun2"));
    EXPECT_EQ(count("oBoss2SideGunBlast2"), 1);
}

TEST_F(Boss2Fight, TheShutteredMiddleGunLetsBulletsByUntilTheSideGunsAreGone) {
    settle();
    g().playerBulStrength = 3;
    auto* mid = middle<oBoss2MiddleGun>();
    hit(*mid);
    EXPECT_EQ(g().bossHealth, 200) << "the bullet passed the gun and stopped on the hull";
    gun("oBoss2SideGun")->gunHealth = 0;
    gun("oBoss2SideGun2")->gunHealth = 0;
    steps(2);
    ASSERT_EQ(g().midGunActivated, 1);
    hit(*mid);
    EXPECT_EQ(g().bossHealth, 197);
    EXPECT_GE(count("oSparkRed"), 1);
}

// A hit that the gun outlives shows on it (its picture lit over itself); the hit that finishes it
// does not.
TEST_F(Boss2Fight, AGunThatOutlivesAHitShinesAMoment) {
    settle();
    const auto lit = [&](const engine::Instance& gun) {
        engine::DrawList list;
        world->draw(list);
        return std::ranges::count_if(list.commands, [&](const engine::DrawCommand& c) {
            return c.owner == gun.serial() && c.blend == engine::Blend::Add;
        });
    };
    SideGun& left = *gun("oBoss2SideGun");
    hit(left);
    EXPECT_GT(lit(left), 0);
    steps(2);
    EXPECT_EQ(lit(left), 0);
    left.gunHealth = 1;  // the left gun lives at 1, so this hit is its last
    hit(left);
    ASSERT_TRUE(left.dead());
    EXPECT_EQ(lit(left), 0) << "the last hit: it blows up";
}

TEST_F(Boss2Fight, TheMiddleGunDoesNotWakeWhilePaused) {
    settle();
    g().paused = 1;
    gun("oBoss2SideGun")->gunHealth = 0;
    gun("oBoss2SideGun2")->gunHealth = 0;
    steps(5);
    EXPECT_FALSE(gun("oBoss2SideGun"));
    EXPECT_EQ(g().midGunActivated, 0);
    g().paused = 0;
    steps(1);
    EXPECT_EQ(g().midGunActivated, 1);
}

TEST_F(Boss2Fight, ThroughARealPauseTheMiddleGunWakesOnlyOnceThePlayResumes) {
    settle();
    gun("oBoss2SideGun")->gunHealth = 0;
    gun("oBoss2SideGun2")->gunHealth = 0;
    // The pause comes in the frame the guns go: everything else is made inactive, side guns or not.
    world->create<oPauseBox>(view().x, view().y);
    steps(20);
    EXPECT_EQ(g().paused, 1);
    EXPECT_EQ(g().midGunActivated, 0);
    resumeLevel(*world);
    steps(2);
    EXPECT_EQ(g().midGunActivated, 1);
}

TEST_F(Boss2Fight, TheWokenMiddleGunFiresOnlyWhileThePlatformStands) {
    settle();
    gun("oBoss2SideGun")->gunHealth = 0;
    gun("oBoss2SideGun2")->gunHealth = 0;
    steps(2);
    auto* mid = middle<oBoss2MiddleGun>();
    bool stood = false, moved = false;
    for (int pick = 0; pick < 60 && !(stood && moved); ++pick) {
        boss()->timer[GunPlatform::kWander] = 1;
        steps(1);
        if (boss()->hspeed() == 0) {
            stood = true;
            EXPECT_EQ(mid->canShoot, 0);
            EXPECT_EQ(mid->timer[PlatformGun::kCycle], 59);
            EXPECT_EQ(mid->timer[PlatformGun::kVolley], 9);
        } else {
            moved = true;
            EXPECT_EQ(mid->canShoot, 0);
            EXPECT_LT(mid->timer[PlatformGun::kCycle], 0) << "moving, its cycle is off";
        }
    }
    EXPECT_TRUE(stood && moved);

    // Standing, it fires its three barrels: a centre shell and two side shells.
    boss()->setHspeed(0);
    mid->startCycle(true);
    boss()->timer[GunPlatform::kWander] = 200;
    world->forEach(kind("PlatformShot"), [](engine::Instance& i) { i.destroy(); });
    steps(75);
    EXPECT_GE(count("oBoss2MidBul"), 1);
    EXPECT_GE(count("oBoss2SideBul"), 2);
}

TEST_F(Boss2Fight, PowerProjectilesOnTheHullHurtTheBossEvenWithTheMiddleGunShut) {
    settle();
    g().powerStrength = 7;
    projectileOn(boss()->x, boss()->y - 80);
    steps(1);
    EXPECT_EQ(g().bossHealth, 193);
    EXPECT_EQ(count("oExplosion2"), 1);
    EXPECT_FALSE(world->exists<oPowerProjectile>());
    EXPECT_EQ(gun("oBoss2SideGun")->gunHealth, 50);

    // On a side gun, it counts against the gun and the boss.
    projectileOn(gun("oBoss2SideGun")->x, gun("oBoss2SideGun")->y + 60);
    steps(1);
    EXPECT_EQ(gun("oBoss2SideGun")->gunHealth, 43);
    EXPECT_EQ(g().bossHealth, 186);
}

TEST_F(Boss2Fight, TheDefeatTakesThePlatformItsGunsWrecksAndShotsIntoTheWinBox) {
    settle();
    gun("oBoss2SideGun")->gunHealth = 0;
    stepTo(frame() + 100);  // the right gun has fired
    ASSERT_GE(count("oBoss2SideBul"), 1);
    g().bossHealth = 1;
    steps(1);
    EXPECT_TRUE(won());
    for (const char* gone : {"oBoss2", "oBoss2MiddleGun", "oBoss2SideGun", "oBoss2SideGun2", "oBoss2SideGunBlast",
                             "oBoss2SideBul", "oBoss2MidBul", "oHealthBoss"})
        EXPECT_EQ(alive(gone), 0) << gone;
    EXPECT_EQ(alive("oBossBlast"), 1);
    EXPECT_EQ(alive("oWinBox"), 1);
}

TEST_F(Boss2Fight, TheShipTouchingTheHullLosesFiveAFrame) {
    settle();
    ship()->x = boss()->x;
    ship()->y = boss()->y - 60;
    g().playerHealth = 100;
    steps(1);
    EXPECT_LE(g().playerHealth, 95);
}

// ---- boss 3 -------------------------------------------------------------------------------------

TEST_F(Boss3Fight, ItsThreeGunsCountDownAndTheCoreWakesToFireEightWays) {
    ASSERT_TRUE(boss());
    EXPECT_EQ(g().bossHealth, 80);
    EXPECT_EQ(g().gunsCount, 3);
    EXPECT_EQ(gun("oBoss3SideGun2")->gunHealth, 16);
    settle();
    g().playerBulStrength = 1;
    EXPECT_EQ(hitsToDestroy("oBoss3SideGun"), 16);
    EXPECT_EQ(g().gunsCount, 2);
    EXPECT_EQ(hitsToDestroy("oBoss3SideGun2"), 15);
    EXPECT_EQ(hitsToDestroy("oBoss3SideGun3"), 15);
    EXPECT_EQ(g().gunsCount, 0);
    EXPECT_EQ(g().bossHealth, 80 - 46);
    EXPECT_EQ(g().midGunActivated, 1);
    for (const char* wreck : {"oBoss3SideGunBlast", "oBoss3SideGunBlast2", "oBoss3SideGunBlast3"}) EXPECT_EQ(count(wreck), 1);

    world->forEach(kind("oBoss3MidBul"), [](engine::Instance& i) { i.destroy(); });
    boss()->timer[oBoss3::kLaser] = -1;
    stepTo(frame() + 70);
    EXPECT_EQ(count("oBoss3MidBul") % 8, 0);
    EXPECT_GE(count("oBoss3MidBul"), 8) << "it fires in its cycle, moving or not";
}

TEST_F(Boss3Fight, ItCanBeBeatenThroughTheCoreAloneWithEveryGunStanding) {
    settle();
    g().playerBulStrength = 3;
    auto* core = middle<oBoss3MiddleGun>();
    ASSERT_TRUE(core);
    EXPECT_EQ(core->x, boss()->x);
    EXPECT_EQ(core->y, boss()->y);
    // Bullets come up from below, past the middle side gun and through the hull, whose armour lies
    // in front of the core; the fortress stands for them.
    boss()->timer[GunPlatform::kWander] = -1;
    boss()->timer[oBoss3::kLaser] = -1;
    boss()->setHspeed(0);
    int hits = 0;
    while (!won() && hits < 100) {
        if (auto* c = middle<oBoss3MiddleGun>()) {
            auto& b = world->create<oPlayerBullet1>(c->x - 46, c->y + 90);
            b.setVspeed(-oPlayerBullet1::kSpeed);
        }
        stepUntil([&] { return count("oPlayerBullet1") == 0; }, 10);
        ++hits;
    }
    EXPECT_TRUE(won());
    EXPECT_EQ(hits, 27) << "27 hits of 3 take 80 to -1, and it falls at the end of that frame";
    for (const char* gone : {"oBoss3", "oBoss3Col", "oBoss3MiddleGun", "oBoss3SideGun", "oBoss3SideGun2", "oBoss3SideGun3",
                             "oBoss3SideBul", "oBoss3Lazer", "oBoss3LazerBul"})
        EXPECT_EQ(alive(gone), 0) << gone;
}

TEST_F(Boss3Fight, BulletsOnTheHullStopWithASparkAndDoNoHarm) {
    settle();
    auto& b = world->create<oPlayerBullet1>(boss()->x - 240, boss()->y - 60);
    b.imageAngle = 0;
    steps(1);
    EXPECT_EQ(count("oPlayerBullet1"), 0);
    EXPECT_EQ(g().bossHealth, 80);
    EXPECT_GE(count("oSpark"), 1);
}

TEST_F(Boss3Fight, EverySixHundredFramesItStandsAndBurnsItsLaser) {
    const long long arrival = arrive();
    stepTo(arrival + 599);
    EXPECT_FALSE(world->exists<oBoss3Lazer>());
    stepTo(arrival + 600);
    ASSERT_TRUE(world->exists<oBoss3Lazer>());
    const auto* lens = world->first<oBoss3Lazer>();
    EXPECT_EQ(lens->x, boss()->x + 20);
    EXPECT_EQ(lens->y, boss()->y + 141);
    boss()->setHspeed(4);
    steps(1);
    EXPECT_EQ(boss()->hspeed(), 0) << "it stands while the laser burns";
    stepTo(arrival + 659);
    EXPECT_FALSE(world->exists<oBoss3LazerBul>());
    stepTo(arrival + 661);
    EXPECT_TRUE(world->exists<oBoss3LazerBul>());
    EXPECT_EQ(world->first<oBoss3LazerBul>()->vspeed(), 40);
    EXPECT_TRUE(audio.isPlaying("sndChimneyLaser"));
    stepTo(arrival + 780);
    EXPECT_FALSE(world->exists<oBoss3Lazer>());
    EXPECT_FALSE(audio.isPlaying("sndChimneyLaser"));
    stepTo(arrival + 1200);
    EXPECT_TRUE(world->exists<oBoss3Lazer>()) << "and again 600 frames later";
}

TEST_F(Boss3Fight, TheBeamCostsFiftyAFrameSoTwoFramesInItAreFatal) {
    settle();
    g().playerHealth = 100;
    auto& beam = world->create<oBoss3LazerBul>(ship()->x, ship()->y);
    beam.setSpeed(0);
    steps(1);
    EXPECT_EQ(g().playerHealth, 50);
    EXPECT_TRUE(beam.alive()) << "the beam goes on through the ship";
    steps(1);
    EXPECT_EQ(g().playerHealth, 0);
}

}  // namespace

// The bullet pickups as the ship meets them: the nine weapon pickups (pattern, strength, the pickup
// timer), the flashing box and the five small boxes that only vanish.
#include <string>

#include "pickups/candies.h"
#include "pickups/weapons.h"
#include "tests/pickups/standing_ship.h"

namespace {

using kestrava::oPlayer;
using playtest::LevelRoom;

// Drops bullet pickups on a standing ship and reads what they change: the ship's pattern and
// pickup timer, and the bullet strength kept in the globals. drop() only places a pickup; the next
// step lets the ship take it, so a case can put two down for the same frame. It gives a handle, so
// a case can still ask for the pickup once it has gone. The ship must be there before drop() or
// pickupTimer() is called.
struct BulletPickups : pickuptest::StandingShipFixture {
    // A pickup right on the ship, taken in the next frame's touching.
    engine::Handle drop(const std::string& kind) { return world->create(kind, ship()->x, ship()->y)->handle(); }
    int pickupTimer() { return ship()->timer[oPlayer::kPickupEnd]; }
};

// ---- the weapon pickups -----------------------------------------------------------------------

struct WeaponCase {
    int pattern;
    double strength;
    bool timed;
    const char* firstBullet;  // the picture of the volley after the pickup
};

class WeaponPickup : public BulletPickups, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponPickup, SetsPatternAndStrengthFlashesSoundsAndGoesTimedPatternsGetTheWholeTime) {
    const auto& c = GetParam();
    auto* s = standingShip();
    // A sweep somewhere in the middle, and a pickup time that a timed pickup replaces.
    g().bullet3Angle = 100;
    g().dirVar = -1;
    s->timer[oPlayer::kPickupEnd] = 250;
    const auto pickup = drop("oPickupBullet" + std::to_string(c.pattern));
    steps(1);

    EXPECT_FALSE(world->get(pickup));
    EXPECT_EQ(s->bulletType, c.pattern);
    EXPECT_EQ(g().playerBulStrength, c.strength);
    // A timed pickup reads the full 600 in the frame it is taken, because that frame's countdown
    // has run before the touching. The untimed one leaves the old 250 alone, which the same
    // countdown has brought to 249.
    EXPECT_EQ(pickupTimer(), c.timed ? 600 : 249);
    EXPECT_EQ(audio.timesPlayed("sndBulletPickup"), 1);
    EXPECT_EQ(world->count<kestrava::oPickupAnim>(), 1);
    // Pattern 3 alone starts its sweep anew, at 75 with direction 1; the others must leave the
    // sweep as it was set above.
    EXPECT_EQ(g().bullet3Angle, c.pattern == 3 ? 75 : 100);
    EXPECT_EQ(g().dirVar, c.pattern == 3 ? 1 : -1);

    // The ship's next volley is the new pattern's.
    newBullets();
    ASSERT_TRUE(stepUntil([&] { return !newBullets().empty(); }, 10));
    // Bullets of the old pattern may still be in flight. The flash was created as the pickup was
    // taken, so a serial above its own picks out the bullets fired since.
    for (const engine::Instance* i : world->allInstances())
        if (i->is<kestrava::oPlayerBullet1>() && i->serial() > world->first<kestrava::oPickupAnim>()->serial()) {
            EXPECT_EQ(world->sprites().info(i->sprite).name, c.firstBullet);
        }
}

INSTANTIATE_TEST_SUITE_P(AllNine, WeaponPickup,
                         ::testing::Values(WeaponCase{1, 1, false, "sPlayerBullet1"},
                                           WeaponCase{2, 1.5, true, "sPlayerBullet2"},
                                           WeaponCase{3, 1.5, true, "sPlayerBullet3"},
                                           WeaponCase{4, 1.75, true, "sPlayerBullet4"},
                                           WeaponCase{5, 2, true, "sPlayerBullet5"},
                                           WeaponCase{6, 2.25, true, "sPlayerBullet6"},
                                           WeaponCase{7, 2.25, true, "sPlayerBullet7"},
                                           WeaponCase{8, 2.5, true, "sPlayerBullet8"},
                                           WeaponCase{9, 2.75, true, "sPlayerBullet9"}),
                         [](const auto& info) { return "Pattern" + std::to_string(info.param.pattern); });

TEST_F(BulletPickups, ATimedPickupOverAnotherRestartsTheFullTimeTheTimesDoNotAddUp) {
    auto* s = standingShip();
    drop("oPickupBullet4");
    steps(1);
    steps(200);
    EXPECT_EQ(pickupTimer(), 400);
    drop("oPickupBullet9");
    steps(1);
    EXPECT_EQ(s->bulletType, 9);
    EXPECT_EQ(pickupTimer(), 600);
    // 599 frames bring the timer from 600 to 1 with pattern 9 still set; the 600th ends it and
    // brings back pattern 1 and strength 1.
    steps(599);
    EXPECT_EQ(s->bulletType, 9);
    steps(1);
    EXPECT_EQ(s->bulletType, 1);
    EXPECT_EQ(g().playerBulStrength, 1);
}

TEST_F(BulletPickups, TheBasicPickupLeavesARunningTimeRunningAndItsEndChangesNothing) {
    auto* s = standingShip();
    drop("oPickupBullet6");
    steps(1);
    steps(100);
    drop("oPickupBullet1");
    steps(1);
    EXPECT_EQ(s->bulletType, 1);
    EXPECT_EQ(g().playerBulStrength, 1);
    // 600 less the 100 frames, less the one in which the basic pickup is taken: it sets pattern
    // and strength but not the timer.
    EXPECT_EQ(pickupTimer(), 499);
    steps(499);
    EXPECT_EQ(pickupTimer(), 0);
    EXPECT_EQ(s->bulletType, 1);
    EXPECT_EQ(g().playerBulStrength, 1);
}

TEST_F(BulletPickups, TwoPickupsInOneFrameAreBothTakenAndTheLastHandledDecides) {
    auto* s = standingShip();
    const auto a = drop("oPickupBullet2");
    const auto b = drop("oPickupBullet8");
    steps(1);
    EXPECT_FALSE(world->get(a));
    EXPECT_FALSE(world->get(b));
    EXPECT_EQ(audio.timesPlayed("sndBulletPickup"), 2);
    EXPECT_EQ(world->count<kestrava::oPickupAnim>(), 2);
    // Whichever came last, pattern and strength belong together.
    ASSERT_TRUE(s->bulletType == 2 || s->bulletType == 8);
    // The order of handling is left open, so the expected strength follows from the pattern that
    // won: 1.5 goes with 2, and 2.5 with 8. A mix of the two pickups would fail here.
    EXPECT_EQ(g().playerBulStrength, s->bulletType == 2 ? 1.5 : 2.5);
    EXPECT_EQ(pickupTimer(), 600);
}

TEST_F(BulletPickups, APickupStandsWhereItIsPlacedAndScrollsByUntaken) {
    // Played without still, so the view climbs away and the pickup, placed below its bottom edge,
    // falls farther behind. A candy that far below is removed; a pickup must stay.
    play(LevelRoom{});
    stepTo(160);
    // Far to the side of the ship's way and below the view: it neither moves nor goes.
    const double placedY = view().y + view().h + 600;
    const auto pickup = world->create("oPickupBullet5", 1100, placedY)->handle();
    steps(300);
    ASSERT_TRUE(world->get(pickup));
    EXPECT_EQ(world->get(pickup)->y, placedY);
    EXPECT_EQ(world->get(pickup)->x, 1100);
    EXPECT_EQ(ship()->bulletType, 1);
}

// ---- the flashing box and the small boxes ------------------------------------------------------

TEST_F(BulletPickups, TheBoxLightComesOnOneFrameAfterItAppearsThenTwentyOnTwentyOff) {
    standingShip();
    auto* box = world->create("oPickupBullet", 300, ship()->y - 400);
    const long long owner = box->serial();
    const auto light = world->spriteId("sPickupBulletLight");
    std::string seen;
    // 62 looks are 1 + 20 + 20 + 20 + 1: the dark frame at first, on, off, on, and one more to see
    // the light go out again. The world is drawn before it is stepped, so look 0 shows the box as
    // created.
    for (int f = 0; f < 62; ++f) {
        engine::DrawList list;
        world->draw(list);
        bool on = false;
        for (const auto& c : list.commands)
            if (c.owner == owner && c.sprite == light) on = true;
        seen += on ? '1' : '0';
        steps(1);
    }
    EXPECT_EQ(seen, std::string("0") + std::string(20, '1') + std::string(20, '0') + std::string(20, '1') + "0");
}

struct SmallCase {
    const char* kind;
    const char* bullet;
    double dx, dy;
};

class SmallBox : public BulletPickups, public ::testing::WithParamInterface<SmallCase> {};

TEST_P(SmallBox, ShowsItsBulletOverTheBoxAndOnlyVanishesWhenTaken) {
    const auto& c = GetParam();
    auto* s = standingShip();
    auto* box = world->create(c.kind, 300, s->y - 400);
    EXPECT_TRUE(box->is<kestrava::oPickupBullet>());
    engine::DrawList list;
    world->draw(list);
    const engine::DrawCommand* bullet = nullptr;
    for (const auto& cmd : list.commands)
        if (cmd.owner == box->serial() && cmd.sprite == world->spriteId(c.bullet)) bullet = &cmd;
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->x, 300 + c.dx);
    EXPECT_EQ(bullet->y, s->y - 400 + c.dy);

    // Starts the timer from rest, so the 0 found after the touch shows that the small box did not
    // start it.
    s->timer[oPlayer::kPickupEnd] = 0;
    const auto handle = drop(c.kind);
    steps(1);
    EXPECT_FALSE(world->get(handle));
    EXPECT_EQ(s->bulletType, 1);
    EXPECT_EQ(g().playerBulStrength, 1);
    EXPECT_EQ(pickupTimer(), 0);
    EXPECT_EQ(audio.timesPlayed("sndBulletPickup"), 0);
    EXPECT_EQ(world->count<kestrava::oPickupAnim>(), 0);
}

// The offsets count from the box: oPickupBul2 at x 300 shows its bullet at x 298, 5 px above the
// box's own y.
INSTANTIATE_TEST_SUITE_P(AllFive, SmallBox,
                         ::testing::Values(SmallCase{"oPickupBul1", "sPlayerBullet1", 0, -10},
                                           SmallCase{"oPickupBul2", "sPlayerBullet2", -2, -5},
                                           SmallCase{"oPickupBul3", "sPlayerBullet3", 0, -5},
                                           SmallCase{"oPickupBul4", "sPlayerBullet4", 0, -5},
                                           SmallCase{"oPickupBul5", "sPlayerBullet5", -1, -10}),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace

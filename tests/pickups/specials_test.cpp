// The special weapons as a player meets them: arming, replacing and ending them, what happens to
// the ship's own fire, the looping sound, and the enemies they kill.
#include <string>

#include "core/shared_kinds.h"
#include "pickups/candies.h"
#include "pickups/specials.h"
#include "tests/pickups/standing_ship.h"

namespace {

using kestrava::oPlayer;
using playtest::LevelRoom;

// Arms special weapons on a ship that stands still and checks what they mount, play, shoot and
// kill. A case calls standingShip() first, because take() and reachEnd() place things by the ship
// and by the view's top collider; both then step one frame, so the touch has happened when they
// return. Kinds are counted by name, so case tables can hold plain strings. ownShots() remembers
// its last look: call it once to clear old bullets, then again to count new ones.
struct Specials : pickuptest::StandingShipFixture {
    // A special pickup on the ship, taken in the next frame.
    void take(const std::string& kind) {
        world->create(kind, ship()->x, ship()->y);
        steps(1);
    }
    // An end marker on the view-top collider, reached in the next frame.
    void reachEnd() {
        const auto* top = world->first<kestrava::oCollider>();
        world->create("oSpecialPickupEnd", 576, top->y);
        steps(1);
    }
    int count(const char* kind) { return world->count(engine::Kinds::registry().find(kind)); }
    std::string spriteOf(const engine::Instance& i) { return world->sprites().info(i.sprite).name; }
    // Duplicates stay in the list, so comparing it with a one-name vector shows at once that the
    // right loop plays, that neither of the others does, and that it is not doubled.
    std::vector<std::string> loops() {
        std::vector<std::string> out;
        for (const auto& s : audio.playing())
            if (s == "sndPickupCutter" || s == "sndPickupFire" || s == "sndPickupLaser") out.push_back(s);
        return out;
    }
    // The ship's own bullets that appeared since the last look.
    int ownShots() { return static_cast<int>(newBullets().size()); }
};

// ---- arming -----------------------------------------------------------------------------------

struct ArmCase {
    const char* pickup;
    const char* sound;
    double shipFire;  // canPlayerShoot after taking it
    std::vector<const char*> parts;
};

class Arm : public Specials, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(Arm, FlashesLoopsItsSoundSetsTheShipsFireAndMountsItsPartsOnTheShip) {
    const auto& c = GetParam();
    auto* s = standingShip();
    take(c.pickup);
    EXPECT_EQ(count(c.pickup), 0);
    EXPECT_EQ(world->count<kestrava::oPickupAnim>(), 1);
    EXPECT_EQ(loops(), std::vector<std::string>{c.sound});
    // The globals keep the sound's handle as a number, hence the cast. This ties the stored handle
    // to a sound that is really playing, which the list of names above cannot show.
    EXPECT_TRUE(audio.isPlaying(static_cast<engine::SoundHandle>(g().soundSpecialPickup)));
    EXPECT_EQ(s->canPlayerShoot, c.shipFire);
    for (const char* part : c.parts) EXPECT_EQ(count(part), 1) << part;

    // The parts ride with the ship wherever it is dragged.
    steps(1, {press(s->x, s->y)});
    steps(1, {move(s->x - 100, s->y + 50)});
    steps(1);
    struct Offset {
        const char* part;
        double dx, dy;
    };
    // The table holds the parts of all three weapons; those not armed in this case are not found
    // and are passed over. Offsets count from where the ship is now, not from how far it was
    // dragged: with the ship at (500, 800) the first cutter must stand at (439, 674).
    for (const Offset& o : {Offset{"oCutterBase", 0, -49}, Offset{"oSpecialCutter1", -61, -126},
                            Offset{"oSpecialCutter2", 62, -126}, Offset{"oSpecialCutter3", -88, 15},
                            Offset{"oSpecialCutter4", 88, 15}, Offset{"oFireGun", 0, -131},
                            Offset{"oGunFire", 0, -148}, Offset{"oLazerGun", 0, -131}}) {
        if (const engine::Instance* p = world->first(engine::Kinds::registry().find(o.part))) {
            EXPECT_EQ(p->x, s->x + o.dx) << o.part;
            EXPECT_EQ(p->y, s->y + o.dy) << o.part;
        }
    }

    // ...and go with it.
    s->timer[oPlayer::kLoss] = 1;
    // The loss timer runs out here and the ship is removed. After that s must not be used, so the
    // next line asks ship() afresh.
    steps(2);
    ASSERT_FALSE(ship());
    for (const char* part : c.parts) EXPECT_EQ(count(part), 0) << part;
}

INSTANTIATE_TEST_SUITE_P(
    EachWeapon, Arm,
    ::testing::Values(ArmCase{"oPickupCutter", "sndPickupCutter", 1,
                              {"oCutterBase", "oSpecialCutter1", "oSpecialCutter2", "oSpecialCutter3", "oSpecialCutter4"}},
                      ArmCase{"oPickupFireGun", "sndPickupFire", 0, {"oFireGun", "oGunFire"}},
                      ArmCase{"oPickupLazer", "sndPickupLaser", 0, {"oLazerGun"}}),
    [](const auto& info) { return std::string(info.param.pickup); });

TEST_F(Specials, EachPickupEndsTheOtherTwoWeaponsAndItsSoundTakesOver) {
    standingShip();
    take("oPickupCutter");
    take("oPickupLazer");
    EXPECT_EQ(count("oCutterBase") + count("oSpecialCutter1") + count("oSpecialCutter4"), 0);
    EXPECT_EQ(count("oLazerGun"), 1);
    EXPECT_EQ(loops(), std::vector<std::string>{"sndPickupLaser"});

    take("oPickupFireGun");
    EXPECT_EQ(count("oLazerGun"), 0);
    EXPECT_EQ(count("oGunFire"), 1);
    EXPECT_EQ(loops(), std::vector<std::string>{"sndPickupFire"});

    take("oPickupCutter");
    EXPECT_EQ(count("oSpecialCutter2"), 1);
    // The flame shows its ending before it and its gun are gone.
    ASSERT_EQ(count("oGunFire"), 1);
    EXPECT_EQ(spriteOf(*world->first(engine::Kinds::registry().find("oGunFire"))), "sFireEnd");
    steps(13);
    EXPECT_EQ(count("oGunFire") + count("oFireGun"), 0);
    EXPECT_EQ(loops(), std::vector<std::string>{"sndPickupCutter"});
}

// A pickup ends the other two weapons but not its own kind, so the counts of 2 below are the rule
// and not a leftover.
TEST_F(Specials, TheSamePickupTwiceArmsASecondSetOnTopOfTheFirst) {
    standingShip();
    take("oPickupCutter");
    take("oPickupCutter");
    EXPECT_EQ(count("oSpecialCutter3"), 2);
    EXPECT_EQ(count("oCutterBase"), 2);
    take("oPickupLazer");
    take("oPickupLazer");
    EXPECT_EQ(count("oLazerGun"), 2);
    // One loop is heard whatever was taken before it.
    EXPECT_EQ(loops(), std::vector<std::string>{"sndPickupLaser"});
}

// ---- the ship's own fire ------------------------------------------------------------------------

struct FireCase {
    const char* pickup;
    bool ownFireWhileArmed;
};

class OwnFire : public Specials, public ::testing::WithParamInterface<FireCase> {};

TEST_P(OwnFire, StopsForTheGunsRunsBesideTheCuttersAndResumesTheFrameAfterTheEndMarker) {
    const auto& c = GetParam();
    auto* s = standingShip();
    take(c.pickup);
    steps(20);  // the last volley's bullets are out of the way
    // The result is dropped on purpose: this look marks the bullets so far as seen, so the count
    // after the next 60 frames holds new ones alone.
    ownShots();
    steps(60);
    EXPECT_EQ(ownShots() > 0, c.ownFireWhileArmed);

    reachEnd();
    EXPECT_EQ(count("oSpecialPickupEnd"), 0);
    EXPECT_EQ(s->canPlayerShoot, 1);
    EXPECT_TRUE(loops().empty());
    ownShots();
    steps(1);
    EXPECT_GT(ownShots(), 0);
    // The fire gun and its flame are left out of this sum because they outlive the marker while
    // the flame plays its ending.
    EXPECT_EQ(count("oCutterBase") + count("oSpecialCutter1") + count("oLazerGun"), 0);
}

INSTANTIATE_TEST_SUITE_P(EachWeapon, OwnFire,
                         ::testing::Values(FireCase{"oPickupCutter", true}, FireCase{"oPickupFireGun", false},
                                           FireCase{"oPickupLazer", false}),
                         [](const auto& info) { return std::string(info.param.pickup); });

TEST_F(Specials, AnEndMarkerWithNoWeaponStillStartsTheStoppedFireLoopAgain) {
    auto* s = standingShip();
    s->canPlayerShoot = 0;
    steps(20);  // the loop has stopped re-arming itself
    ownShots();
    steps(30);
    // Without this proof of silence, a shot after the marker could come from a loop that had never
    // stopped.
    ASSERT_EQ(ownShots(), 0);
    reachEnd();
    EXPECT_EQ(s->canPlayerShoot, 1);
    steps(1);
    EXPECT_GT(ownShots(), 0);
}

TEST_F(Specials, TheFlameShowsItsEndingForThirteenFramesThenItAndItsGunAreGone) {
    standingShip();
    take("oPickupFireGun");
    steps(40);  // well into the loop
    const auto* flame = world->first<kestrava::oGunFire>();
    ASSERT_TRUE(flame);
    EXPECT_EQ(spriteOf(*flame), "sFireAnimLoop");
    const auto handle = flame->handle();
    reachEnd();
    // reachEnd() has already stepped the marker's frame, so f = 0 is the first look at the ending,
    // and the step after f = 12 is the one that removes flame and gun together.
    for (int f = 0; f < 13; ++f) {
        ASSERT_TRUE(world->get(handle)) << f;
        EXPECT_EQ(spriteOf(*world->get(handle)), "sFireEnd") << f;
        EXPECT_EQ(count("oFireGun"), 1);
        steps(1);
    }
    EXPECT_FALSE(world->get(handle));
    EXPECT_EQ(count("oFireGun"), 0);
}

TEST_F(Specials, TheFlamePlaysItsStartOnceThenLoops) {
    standingShip();
    take("oPickupFireGun");
    const auto* flame = world->first<kestrava::oGunFire>();
    ASSERT_TRUE(flame);
    EXPECT_EQ(flame->imageXscale, 1.5);
    EXPECT_EQ(flame->imageYscale, 3);
    // The start animation moves on 0.2 of a picture per frame, so a strip of 10 pictures would
    // last 50 frames. The checks fall two frames short of that length and one frame past it, here
    // 48 and 51.
    const int startFrames = static_cast<int>(world->sprites().info(flame->sprite).frames / 0.2);
    steps(startFrames - 2);
    EXPECT_EQ(spriteOf(*flame), "sFireAnim");
    steps(3);
    EXPECT_EQ(spriteOf(*flame), "sFireAnimLoop");
    EXPECT_EQ(flame->imageSpeed, 0.4);
    steps(200);
    EXPECT_EQ(spriteOf(*flame), "sFireAnimLoop");
}

// ---- what the weapons do to enemies ------------------------------------------------------------

TEST_F(Specials, TheLaserFiresEveryTwoFramesStraightUpUntilItsBulletsLeaveTheView) {
    standingShip();
    take("oPickupLazer");
    steps(1);
    const int before = count("oLazerBul");
    steps(20);
    // Ten new bullets in 20 frames is one every two. The difference would shrink if bullets left
    // the view meanwhile, so the window is kept short: 20 frames carry a bullet 600 px.
    EXPECT_EQ(count("oLazerBul") - before, 10);
    const auto* bul = world->first<kestrava::oLazerBul>();
    ASSERT_TRUE(bul);
    EXPECT_EQ(bul->vspeed(), -30);
    EXPECT_EQ(bul->hspeed(), 0);
    steps(100);
    // The 100 frames above carry a bullet 3000 px, so the ones counted earlier are past the top.
    // The 30 in the bound equals one frame's flight.
    world->forEach<kestrava::oLazerBul>([&](kestrava::oLazerBul& b) { EXPECT_GE(b.y, view().y - 24 - 30); });
}

struct KillCase {
    const char* pickup;
    double dx, dy;  // where the enemies stand from the ship: in reach of the weapon, clear of the ship
};

class Kill : public Specials, public ::testing::WithParamInterface<KillCase> {};

TEST_P(Kill, EveryEnemyTouchedDiesByItsPowerKillAndTheWeaponStays) {
    const auto& c = GetParam();
    auto* s = standingShip();
    take(c.pickup);
    steps(30);
    const double score = g().levelScore[1];
    const double health = g().playerHealth;
    // Two enemies, one after the other, in the same place.
    for (int round = 0; round < 2; ++round) {
        auto& enemy = world->create<kestrava::oEnemyL1>(s->x + c.dx, s->y + c.dy);
        enemy.sprite = world->spriteId("sMonster1");
        const auto handle = enemy.handle();
        EXPECT_TRUE(stepUntil([&] { return !world->get(handle); }, 20)) << "round " << round;
    }
    EXPECT_EQ(g().levelScore[1], score + 2 * kestrava::oEnemyL1::kReward);
    EXPECT_EQ(g().playerHealth, health);
    EXPECT_EQ(audio.timesPlayed("sndMonsterBlast"), 2);
    EXPECT_EQ(count("oSpecialCutter1") + count("oGunFire") + count("oLazerGun"), 1);
}

// Up is negative y. The cutter case puts the enemy 70 px left of and 60 px above the first
// cutter's mount at (-61, -126). The flame, mounted at -148, meets its enemy 272 px farther up.
INSTANTIATE_TEST_SUITE_P(EachWeapon, Kill,
                         ::testing::Values(KillCase{"oPickupCutter", -61 - 70, -126 - 60},
                                           KillCase{"oPickupFireGun", 0, -420},
                                           KillCase{"oPickupLazer", 0, -700}),
                         [](const auto& info) { return std::string(info.param.pickup); });

TEST_F(Specials, LaserBulletsFlyOnThroughWhatTheyKillAndAfterTheGunHasGone) {
    auto* s = standingShip();
    take("oPickupLazer");
    steps(1);
    reachEnd();
    ASSERT_EQ(count("oLazerGun"), 0);
    // The last bullet fired is still on its way, and kills what it meets.
    const kestrava::oLazerBul* last = nullptr;
    world->forEach<kestrava::oLazerBul>([&](kestrava::oLazerBul& b) {
        // y grows downward and the bullets climb at one speed, so the greatest y belongs to the
        // one fired last.
        if (!last || b.y > last->y) last = &b;
    });
    ASSERT_TRUE(last);
    const auto bullet = last->handle();
    auto& enemy = world->create<kestrava::oEnemyL1>(s->x, last->y - 200);
    enemy.sprite = world->spriteId("sMonster1");
    const auto target = enemy.handle();
    // At 30 px a frame the bullet climbs 300 px here, past the spot 200 px above it where the
    // enemy was put, so finding it alive afterwards means the kill did not use it up.
    steps(10);
    EXPECT_FALSE(world->get(target));
    EXPECT_TRUE(world->get(bullet));
}

}  // namespace

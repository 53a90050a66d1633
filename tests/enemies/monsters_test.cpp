// Ground monsters and their eyes, and the ring shooter.
#include <cmath>
#include <set>
#include <vector>

#include "enemies/monsters.h"
#include "enemies/shots.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using enemytest::EnemyFixture;
using kestrava::EyeLook;
using kestrava::GroundMonster;
using kestrava::MonsterEye;
using kestrava::oEnemyL1;
using kestrava::oMonster2Shooting;
using kestrava::oMonsterShootingBullet;

// ---- members: health, eyes at their offsets, eyes gone with the monster ---------------------------------

struct Eye {
    // The offsets are room pixels from the monster's position, with y pointing down, so a negative
    // dy puts the eye above it.
    const char* object;
    double dx, dy;
};
struct MemberCase {
    const char* monster;
    bool secondOfPair;  // takes `monster2H` rather than `monster1H`
    // The order counts: the eyes are compared one by one with the monster's own list.
    std::vector<Eye> eyes;
};

class MonsterMember : public EnemyFixture, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(MonsterMember, TakesItsHealthAndCarriesItsEyesForExactlyItsLife) {
    const MemberCase& c = GetParam();
    play();
    // The two values differ so that the health shows which of them was read, and they are set
    // before the monster is made because it takes its health on creation.
    g().monster1H = 4;
    g().monster2H = 9;
    auto& m = static_cast<GroundMonster&>(place(c.monster));
    EXPECT_EQ(m.shooterHealth, c.secondOfPair ? 9 : 4);
    // Adding 1 to the name skips its leading o, so oMonster41 is expected to wear sMonster41.
    EXPECT_EQ(m.sprite, world->spriteId(std::string("s") + (c.monster + 1)));
    ASSERT_EQ(m.eyes().size(), c.eyes.size());
    for (std::size_t i = 0; i < c.eyes.size(); ++i) {
        const engine::Instance* eye = world->get(m.eyes()[i]);
        ASSERT_NE(eye, nullptr);
        EXPECT_EQ(eye->kindName(), c.eyes[i].object);
        EXPECT_EQ(eye->x, m.x + c.eyes[i].dx);
        EXPECT_EQ(eye->y, m.y + c.eyes[i].dy);
        // A lower depth is drawn later and so lies on top.
        EXPECT_LT(eye->depth, m.depth) << "an eye is drawn over its monster";
    }
    steps(30);
    for (engine::Handle h : m.eyes()) EXPECT_EQ(world->get(h)->x, world->get(h)->xstart) << "eyes never move";

    // The list is copied because the monster that holds it is gone after the next step.
    const std::vector<engine::Handle> eyes = m.eyes();
    m.timer[oEnemyL1::kPowerKillTimer] = 1;
    steps(1);
    for (engine::Handle h : eyes) EXPECT_FALSE(world->get(h));
}

// The rows cannot be worked out from the monster's name: oMonster42 carries the eye kind of
// oMonster41, the pairs of oMonster61 and oMonster71 are not symmetrical, and oMonster71 lists its
// left eye first where the other pairs list the right one.
INSTANTIATE_TEST_SUITE_P(
    Family, MonsterMember,
    ::testing::Values(MemberCase{"oMonster1", false, {{"oMonster1Eye", 0, -6}}},
                      MemberCase{"oMonster2", true, {{"oMonster2Eye", 0, 4}}},
                      MemberCase{"oMonster21", false, {{"oMonster21Eye", 0, 0}}},
                      MemberCase{"oMonster22", true, {{"oMonster22Eye", 0, -58}}},
                      MemberCase{"oMonster31", false, {{"oMonster31Eye", 20, -26}, {"oMonster31Eye", -20, -26}}},
                      MemberCase{"oMonster32", true, {{"oMonster32Eye", 0, -56}}},
                      MemberCase{"oMonster41", false, {{"oMonster41Eye", 76, -26}, {"oMonster41Eye", -76, -26}}},
                      MemberCase{"oMonster42", true, {{"oMonster41Eye", 0, -31}}},
                      MemberCase{"oMonster51", false, {{"oMonster51Eye", 0, -11}}},
                      MemberCase{"oMonster52", true, {{"oMonster52Eye", 0, -30}}},
                      MemberCase{"oMonster61", false, {{"oMonster61Eye", 35, -44}, {"oMonster61Eye", -36, -44}}},
                      MemberCase{"oMonster62", true, {{"oMonster62Eye", 0, -31}}},
                      MemberCase{"oMonster71", false, {{"oMonster71Eye", -35, -67}, {"oMonster71Eye", 28, -67}}},
                      MemberCase{"oMonster72", true, {{"oMonster72Eye", 0, 0}}}),
    [](const auto& info) { return std::string(info.param.monster); });

// Three ways of leaving happen in one single frame: the bullet, the ship and the collider below
// the view each take one monster when hit runs its step.
TEST_F(EnemyFixture, EyesGoWithAMonsterShotDownRammedOrLeftBehind) {
    play();
    stepTo(160);
    auto& shot = static_cast<GroundMonster&>(place("oMonster41"));
    shot.shooterHealth = 1;
    auto& rammed = static_cast<GroundMonster&>(place("oMonster61", ship()->x, ship()->y - 6));
    auto& behind = static_cast<GroundMonster&>(place("oMonster71", 800, view().y + view().h + 300 + 40));
    std::vector<engine::Handle> eyes;
    // The handles of all six eyes, two for each monster, are gathered while the monsters still
    // exist.
    for (const auto* m : {&shot, &rammed, &behind}) eyes.insert(eyes.end(), m->eyes().begin(), m->eyes().end());
    ASSERT_EQ(eyes.size(), 6u);
    hit(shot);
    for (engine::Handle h : eyes) EXPECT_FALSE(world->get(h));
}

// ---- eyes follow the ship -----------------------------------------------------------------------------

struct LookCase {
    // Directions are in degrees, counterclockwise from 0 on the right, so 90 is straight up and
    // 270 straight down.
    EyeLook look;
    double direction;  // from the eye to the ship
    double shown;
};

class EyeAngle : public ::testing::TestWithParam<LookCase> {};

TEST_P(EyeAngle, TheFirstEyeLooksIntoTheLowerHalfOnly) {
    EXPECT_DOUBLE_EQ(MonsterEye::angleFor(GetParam().look, GetParam().direction), GetParam().shown);
}

// For the limited eye, directions from 200 to 340 pass unchanged. The others go to the limit on
// their own side, with the split at straight up: 90 gives 340 but 90.5 gives 200, and 359.9 gives
// 340. The unlimited look returns each direction as it is.
INSTANTIATE_TEST_SUITE_P(
    Limits, EyeAngle,
    ::testing::Values(LookCase{EyeLook::LowerHalf, 90, 340},     // ship straight above
                      LookCase{EyeLook::LowerHalf, 135, 200},    // up and to the left
                      LookCase{EyeLook::LowerHalf, 0, 340}, LookCase{EyeLook::LowerHalf, 45, 340},
                      LookCase{EyeLook::LowerHalf, 90.5, 200}, LookCase{EyeLook::LowerHalf, 199.9, 200},
                      LookCase{EyeLook::LowerHalf, 200, 200}, LookCase{EyeLook::LowerHalf, 270, 270},
                      LookCase{EyeLook::LowerHalf, 340, 340}, LookCase{EyeLook::LowerHalf, 340.5, 340},
                      LookCase{EyeLook::LowerHalf, 359.9, 340}, LookCase{EyeLook::Ship, 90, 90},
                      LookCase{EyeLook::Ship, 135, 135}, LookCase{EyeLook::Ship, 359.9, 359.9}));

struct PlacedLook {
    const char* monster;
    // As y points down, (0, -500) means the ship is straight above, direction 90, and (-400, -400)
    // means 135. An eye limited to the lower half then shows 340 and 200.
    double dx, dy;  // ship minus eye, room pixels (y down)
    double shown;
};

class EyeFollowsShip : public EnemyFixture, public ::testing::WithParamInterface<PlacedLook> {};

TEST_P(EyeFollowsShip, EachFrameTheEyeTurnsTowardTheShip) {
    const PlacedLook& c = GetParam();
    // With the view at rest the ship does not drift between placing the eye and the step, which
    // would change the angle being checked.
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    stepTo(160);
    auto& m = static_cast<GroundMonster&>(place(c.monster));
    // Eyes never move by themselves; the test puts this one where the case wants it.
    engine::Instance* e = world->get(m.eyes()[0]);
    e->x = ship()->x - c.dx;
    e->y = ship()->y - c.dy;
    steps(1);
    EXPECT_NEAR(e->imageAngle, c.shown, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Ship, EyeFollowsShip,
    ::testing::Values(PlacedLook{"oMonster1", 0, -500, 340},     // ship straight above the eye
                      PlacedLook{"oMonster1", -400, -400, 200},  // up and to the left
                      PlacedLook{"oMonster1", 300, 300, 315},    // down and to the right: as it is
                      PlacedLook{"oMonster2", 0, -500, 90},      // the others are not limited
                      PlacedLook{"oMonster31", -400, -400, 135}));

TEST_F(EnemyFixture, WithoutAShipEyesKeepTheirLastAngle) {
    play();
    stepTo(160);
    auto& m = static_cast<GroundMonster&>(place("oMonster2", 300, ship()->y - 600));
    // One frame with the ship present gives the eye a real angle to keep.
    steps(1);
    const double last = world->get(m.eyes()[0])->imageAngle;
    ship()->destroy();
    steps(5);
    EXPECT_EQ(world->get(m.eyes()[0])->imageAngle, last);
}

// ---- the ring shooter ---------------------------------------------------------------------------------

struct RingShooterTest : EnemyFixture {
    // The frames in which the shooter threw a new ring (a ring thrown above the view leaves the shot
    // box at once, so the shooter's own list tells).
    std::vector<long long> ringFrames;
    // Runs up to the given number of frames and notes each one in which the shooter's last ring
    // was replaced. New shots have new handles, so comparing the lists is enough. Frames are added
    // to ringFrames, and watching ends early when the shooter is gone.
    void watchRings(const oMonster2Shooting& r, int frames) {
        const engine::Handle h = r.handle();
        for (int i = 0; i < frames && world->get(h); ++i) {
            const std::vector<engine::Handle> before = r.lastRing();
            steps(1);
            if (r.lastRing() != before) {
                EXPECT_EQ(r.lastRing().size(), 8u) << "a ring is eight shots";
                ringFrames.push_back(frame());
            }
        }
    }
};

TEST_F(RingShooterTest, DisarmedUntilInViewThenARingEverySixtyFrames) {
    play();
    g().enemyBulPower = 0;  // the ship may take a few shots here
    // Above the view: it reaches the view-top collider as the view climbs.
    auto& r = static_cast<oMonster2Shooting&>(place("oMonster2Shooting", kAsideX, view().y - 64 - 103 - 60));
    EXPECT_EQ(r.shooterHealth, 20);
    EXPECT_FALSE(r.armed());
    long long armedAt = -1;
    // The loop stops at the first armed frame; its limit of 40 makes a shooter that is never armed
    // fail the check below instead of running on.
    for (int i = 0; i < 40 && armedAt < 0; ++i) {
        steps(1);
        if (r.armed()) armedAt = frame();
    }
    ASSERT_GT(armedAt, 1) << "it must not be armed from the start";
    EXPECT_EQ(count("oMonsterShootingBullet"), 0);
    watchRings(r, 200);
    ASSERT_GE(ringFrames.size(), 3u);
    // The first ring comes one frame after arming, and then one every 60 frames: +1, +61, +121.
    // The 200 frames watched leave room for all three.
    EXPECT_EQ(ringFrames[0], armedAt + 1);
    EXPECT_EQ(ringFrames[1], armedAt + 61);
    EXPECT_EQ(ringFrames[2], armedAt + 121);
}

TEST_F(RingShooterTest, EightDirectionsAtFifteenSlowingToSixAndGoneAfter180Frames) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& r = static_cast<oMonster2Shooting&>(place("oMonster2Shooting", kAsideX, view().y + 300));
    // Setting the timer by hand fires the ring in the next step without waiting for the shooter to
    // be armed.
    r.timer[oMonster2Shooting::kRingTimer] = 1;
    steps(1);
    const long long made = frame();
    std::set<double> directions;
    world->forEach<oMonsterShootingBullet>([&](oMonsterShootingBullet& s) {
        directions.insert(s.direction());
        EXPECT_EQ(s.speed(), 15);
    });
    EXPECT_EQ(directions, (std::set<double>{0, 45, 90, 135, 180, 225, 270, 315}));

    // Follow the downward shot: it stays in the shot box the longest.
    oMonsterShootingBullet* down = nullptr;
    world->forEach<oMonsterShootingBullet>([&](oMonsterShootingBullet& s) {
        if (s.direction() == 270) down = &s;
    });
    ASSERT_NE(down, nullptr);
    const engine::Handle h = down->handle();
    r.timer[oMonster2Shooting::kRingTimer] = 0;  // no more rings
    std::vector<double> moved;                    // how far it flew in each frame of its life
    // Starting 15 pixels back makes the first entry of the list the flight of the frame in which
    // the shot was made.
    double lastY = down->y - 15;                  // it flew 15 in the frame it was made
    // The handle is asked before the shot is read, because the pointer is no longer valid once the
    // shot is gone. The frame limit ends the loop if the shot outlives its 180 frames.
    while (world->get(h) && frame() < made + 200) {
        moved.push_back(down->y - lastY);
        lastY = down->y;
        steps(1);
    }
    ASSERT_EQ(moved.size(), 180u) << "it lives 180 frames";
    for (int f = 0; f < 180; ++f) {
        // The whole-number division takes off 1 every ten frames: 15 for frames 0 to 9, 7 for
        // frames 80 to 89, then 6 from frame 90 on. That adds up to 990 + 540 = 1530 pixels, which
        // is why the shooter stands near the top of the view.
        const double expected = std::max(6.0, 15.0 - f / 10);
        EXPECT_DOUBLE_EQ(moved[static_cast<std::size_t>(f)], expected) << "frame " << f;
    }
}

TEST_F(RingShooterTest, LeftBehindItTakesItsLastRingWithItButNotTheOlderOnes) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& r = static_cast<oMonster2Shooting&>(place("oMonster2Shooting", 200, view().y + 400));
    r.timer[oMonster2Shooting::kRingTimer] = 1;
    // With the timer at 1 the first ring comes in the first of these steps and the second 60
    // frames later, in the 61st, so the watch ends right on the second ring.
    watchRings(r, 61);
    ASSERT_EQ(ringFrames.size(), 2u);
    // This has to be a copy, since the shooter and its list are gone after the step below.
    std::vector<engine::Handle> last = r.lastRing();
    ASSERT_EQ(last.size(), 8u);
    // Shots of the first ring still in the box.
    int older = count("oMonsterShootingBullet") - 8;
    ASSERT_GT(older, 0);
    // Moving the shooter onto the collider below the view makes it leave unrewarded instead of
    // being shot down.
    r.y = view().y + view().h + 300 + 32;
    const engine::Handle shooter = r.handle();  // gone after the step
    steps(1);
    EXPECT_FALSE(world->get(shooter));
    for (engine::Handle h : last) EXPECT_FALSE(world->get(h));
    EXPECT_EQ(count("oMonsterShootingBullet"), older);
    EXPECT_EQ(count("oExplosion"), 0);
}

TEST_F(RingShooterTest, LeftBehindBeforeItFiredRemovesNoShots) {
    play({}, [](kestrava::Globals& s) { s.viewMovement = 0; });
    auto& other = static_cast<oMonster2Shooting&>(place("oMonster2Shooting", 200, view().y + 400));
    other.timer[oMonster2Shooting::kRingTimer] = 1;
    steps(1);
    ASSERT_EQ(count("oMonsterShootingBullet"), 8);
    // This one has never fired, so its last ring is empty; the eight shots on the field belong to
    // the other shooter and must survive its leaving.
    auto& idle = place("oMonster2Shooting", 900, view().y + view().h + 300 + 32);
    const engine::Handle h = idle.handle();
    steps(1);
    EXPECT_FALSE(world->get(h));
    EXPECT_EQ(count("oMonsterShootingBullet"), 8);
}

TEST_F(RingShooterTest, ARingShotThatTakesTheLastHealthStartsTheGameOverBox) {
    play();
    stepTo(160);
    g().playerHealth = 30;  // level 1-1's ring shot takes 50
    // Standing straight above the ship, the shooter sends the downward shot of its ring at it.
    auto& r = static_cast<oMonster2Shooting&>(place("oMonster2Shooting", ship()->x, ship()->y - 400));
    r.shooterHealth = 1000;  // the ship's fire must not end the test
    r.timer[oMonster2Shooting::kRingTimer] = 1;
    const engine::KindId box = kind("oGameOverBox");
    // The wait ends on the frame of the first loss. 30 - 50 would be -20, and the health must read
    // 0 instead.
    ASSERT_TRUE(stepUntil([&] { return g().playerHealth < 30; }, 60));
    EXPECT_EQ(g().playerHealth, 0);
    EXPECT_EQ(count("oSpark2"), 1);
    // The box is not there yet when the health runs out; it takes the controller one more frame.
    steps(1);
    bool made = false;
    for (const engine::Instance* i : world->allInstances())
        if (i->kind() == box) made = true;
    EXPECT_TRUE(made) << "the controller opens the game-over box in the next frame";
}

}  // namespace

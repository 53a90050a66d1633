// The power buttons and what the powers release, in a level built on the real game's data: the
// level's surface object makes and places the buttons, a tap on a button fires its power, and the
// effects meet the enemies by touching.
#include <optional>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/shared_kinds.h"
#include "enemies/effects.h"
#include "enemies/shots.h"
#include "powers/buttons.h"
#include "powers/effects.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/game_fixture.h"

namespace {

using namespace kestrava;

// Taps the power buttons of a playable level, steps the world a frame at a time and checks what
// each power releases, how long it lasts and what it does to enemies. The tests call playWith
// first: it sets the slots and levels before the level starts, and only then do right() and left()
// have buttons to refer to. Frame counts depend on tap costing two steps, with the power fired in
// the first. Tests of a single effect put it into the world directly and leave the buttons out.
// The last test enters a real level from a written save instead.
struct PowerFixture : enemytest::EnemyFixture {
    // For runs longer than the level: a view that does not climb never reaches the finish line.
    static void standStill(Globals& s) { s.viewMovement = 0; }

    // A level with its surface object, holding `right` on the right button and `left` on the left one.
    void playWith(int right, int left, const std::function<void(Globals&)>& more = {}) {
        playtest::LevelRoom r;
        r.extra.push_back({"oSurfaceResize", 0, 0, {}, 6});
        play(r, [&](Globals& s) {
            s.powera = right;
            s.powerb = left;
            s.playerHealth = 100;
            if (more) more(s);
        });
        steps(1);  // the buttons take their places
    }

    // Dereferences the lookup unchecked, so the level must already hold its buttons: call this
    // only after playWith.
    PowerButton& right() { return *world->first<oPower>(); }
    PowerButton& left() { return *world->first<oPowerChange>(); }

    // A finger on the button and off again, as a player taps it: the press fires.
    void tap(const PowerButton& b) {
        // Input is in display pixels while the button stands in room coordinates that move with
        // the view, so the position is converted afresh for every tap.
        const engine::Vec2 d = view().roomToDisplay(b.x, b.y);
        steps(1, {press(d.x, d.y)});
        steps(1, {release(d.x, d.y)});
    }

    // Steps `frames` frames and says at which (counted from the first of them, 0) new instances of the
    // kind appeared, and how many.
    std::map<int, int> newOnes(std::string_view kindName, int frames, std::set<long long>& seen) {
        // Looking comes before stepping, so whatever exists on entry is reported at frame 0. The
        // serial keeps an instance that lives for many frames from being counted twice, and a
        // caller can pass in a filled `seen` to leave out earlier ones. Something created and
        // destroyed within one step is missed.
        std::map<int, int> at;
        const engine::KindId k = kind(kindName);
        auto look = [&](int f) {
            world->forEach(k, [&](engine::Instance& i) {
                if (seen.insert(i.serial()).second) at[f] += 1;
            });
        };
        for (int f = 0; f < frames; ++f) {
            look(f);
            steps(1);
        }
        return at;
    }
};

// ---- the buttons --------------------------------------------------------------------------------

TEST_F(PowerFixture, TheButtonsShowTheirSlotsPowersAtTheBottomOfTheView) {
    playWith(kRocketPower, kNoPower);
    EXPECT_EQ(g().powerType, kRocketPower);
    EXPECT_EQ(g().powerType2, kNoPower);
    EXPECT_EQ(world->sprites().info(right().sprite).name, "sPower3Icon");
    // An empty slot still gets its button, with the empty icon, and it can't be clicked.
    EXPECT_EQ(world->sprites().info(left().sprite).name, "sIconNone");
    EXPECT_EQ(right().clickable, 1);
    EXPECT_EQ(left().clickable, 0);
    EXPECT_DOUBLE_EQ(right().x, view().x + view().w - 100);
    EXPECT_DOUBLE_EQ(left().x, view().x + 100);
    EXPECT_DOUBLE_EQ(right().y, view().y + 1340);
}

TEST_F(PowerFixture, ATapShakesDarkensAndStartsTheRecharge) {
    playWith(kShurikenPower, kNoPower, standStill);
    // Drops the sounds of the level's start, so that the count below belongs to the tap alone.
    audio.clearLog();
    tap(right());
    EXPECT_EQ(audio.timesPlayed("sndScreenShakePower"), 1);
    EXPECT_EQ(world->count<oDarkenPower>(), 1);
    EXPECT_GT(g().shake, 30);  // 40, already running down
    EXPECT_EQ(right().clickable, 0);
    EXPECT_EQ(world->count<oShuriken>(), 3);
    EXPECT_EQ(g().powerStrength, 5);

    // Ready again after 3600 frames, whatever the level; then a tap fires once more.
    steps(PowerButton::kRecharge - 2);
    // The tap's release was already the first frame after the press, so 3598 more make 3599, one
    // short of the recharge.
    EXPECT_EQ(right().clickable, 0);
    steps(1);
    EXPECT_EQ(right().clickable, 1);
    audio.clearLog();
    tap(right());
    EXPECT_EQ(audio.timesPlayed("sndScreenShakePower"), 1);
}

TEST_F(PowerFixture, ARechargingOrEmptyButtonDoesNothingAndPlaysNothing) {
    playWith(kRocketPower, kNoPower);
    tap(right());
    // The wait also lets the first tap's shade and shake run out, so the zero checks below can
    // only be broken by a new firing. It stays far below the 3600 frames of the recharge, so the
    // right button is still blocked.
    steps(200);  // every wave of the first tap is out
    audio.clearLog();
    for (PowerButton* b : {&right(), &left()}) {
        const int rockets = world->count<oRocket>();
        tap(*b);
        for (const auto& e : audio.log()) EXPECT_TRUE(e.action != "play" && e.action != "loop") << e.sound;
        EXPECT_EQ(world->count<oDarkenPower>(), 0) << b->kindName();
        EXPECT_EQ(g().shake, 0) << b->kindName();
        // At most, not equal: rockets of the first tap may leave play during this tap, but none
        // may be added.
        EXPECT_LE(world->count<oRocket>(), rockets) << b->kindName();
    }
}

TEST_F(PowerFixture, TheShadeCoversTheButtonAndDrainsUpward) {
    playWith(kShieldPower, kNoPower, standStill);
    tap(right());
    // A copy of the shade's command: the frame's draw list goes when the call returns.
    auto shade = [&]() -> std::optional<engine::DrawCommand> {
        engine::DrawList list;
        world->draw(list);
        // The owner's serial picks out the right button's own rectangle; other instances may draw
        // rectangles in the same frame. No match means that the button draws no shade.
        for (const auto& c : list.commands)
            if (c.owner == right().serial() && c.type == engine::DrawCommand::Type::Rect) return c;
        return std::nullopt;
    };
    const auto full = shade();
    ASSERT_TRUE(full.has_value());
    EXPECT_NEAR(full->y2 - full->y, 116, 1);
    EXPECT_DOUBLE_EQ(full->alpha, 0.7);
    steps(PowerButton::kRecharge / 2);
    const auto half = shade();
    ASSERT_TRUE(half.has_value());
    // After 1800 of 3600 frames half of the height is gone: 116 - 58.5 = 57.5, with some room for
    // the frames of the tap.
    EXPECT_NEAR(half->y2 - half->y, 116 - 117.0 / 2, 1.5);
    steps(PowerButton::kRecharge / 2);
    EXPECT_FALSE(shade().has_value());
}

// Powers with repeats: 1 + the larger of 1 and the level waves, 60 frames apart.
struct WaveCase {
    int power;
    // A pointer to member, so that each row names the global that holds its own power's level; the
    // test writes `value` through it before the level starts.
    double Globals::* level;
    int value;
    const char* kind;
    int perWave;
    std::vector<int> at;
};

class Waves : public PowerFixture, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(Waves, ComeSixtyFramesApart) {
    const WaveCase& c = GetParam();
    playWith(c.power, kNoPower, [&](Globals& s) { s.*c.level = c.value; });
    const engine::Vec2 d = view().roomToDisplay(right().x, right().y);
    std::set<long long> seen;
    steps(1, {press(d.x, d.y)});
    // The press has already been stepped, so its wave is found at frame 0. The 400 frames reach
    // past the latest expected wave, at 300, so one too many, at 360, would show up as well.
    auto at = newOnes(c.kind, 400, seen);
    std::vector<int> frames;
    for (const auto& [f, n] : at) {
        frames.push_back(f);
        EXPECT_EQ(n, c.perWave) << "at frame " << f;
    }
    // Frames after the press, which released the first wave.
    EXPECT_EQ(frames, c.at);
}

// Level 3 gives 1 + max(1, 3) = 4 waves, the last at 180, and level 0 still gives 1 + max(1, 0) =
// 2. The warrior and the massive guns come once even at level 5.
INSTANTIATE_TEST_SUITE_P(
    Powers, Waves,
    ::testing::Values(WaveCase{kRocketPower, &Globals::power3, 3, "oRocket", 5, {0, 60, 120, 180}},
                      WaveCase{kRocketPower, &Globals::power3, 0, "oRocket", 5, {0, 60}},
                      WaveCase{kShurikenPower, &Globals::power2, 5, "oShuriken", 3, {0, 60, 120, 180, 240, 300}},
                      WaveCase{k301Power, &Globals::power4, 1, "o301Attack", 6, {0, 60}},
                      WaveCase{kGrenadePower, &Globals::power6, 2, "oGrenade", 3, {0, 60, 120}},
                      WaveCase{kWarriorPower, &Globals::power5, 5, "oTripleWarrior", 1, {0}},
                      WaveCase{kMassivePower, &Globals::power7, 5, "oMassiveGun1", 3, {0}}),
    [](const auto& info) {
        // Skips the leading "o" of the kind and adds the level, as in RocketLevel3 and
        // RocketLevel0. Without the level the two rocket rows would share a name, which the test
        // library rejects.
        return std::string(info.param.kind + 1) + "Level" + std::to_string(info.param.value);
    });

TEST_F(PowerFixture, BothButtonsFireAndTheLastWaveSetsTheStrength) {
    playWith(kRocketPower, kWarriorPower, [](Globals& s) { s.power3 = 1; });
    tap(right());
    EXPECT_EQ(g().powerStrength, 2);
    tap(left());
    EXPECT_EQ(g().powerStrength, 20);
    EXPECT_EQ(right().clickable, 0);
    EXPECT_EQ(left().clickable, 0);
    // The rockets' second wave comes 60 frames after their tap and sets its own strength again.
    steps(56);
    // The first tap's release and the second tap's two frames are 3 frames after the rockets'
    // press, and 56 more make 59. The next step is the 60th, when the second wave is due.
    EXPECT_EQ(g().powerStrength, 20);
    steps(1);
    EXPECT_EQ(g().powerStrength, 2);
}

TEST_F(PowerFixture, TheShieldSetsNoStrength) {
    playWith(kShieldPower, kNoPower, [](Globals& s) { s.powerStrength = 3; });
    tap(right());
    EXPECT_EQ(world->count<oShield>(), 1);
    // The value set before the level started survives, so a shield raised while other effects are
    // out doesn't change their strength.
    EXPECT_EQ(g().powerStrength, 3);
}

// ---- the darkening ------------------------------------------------------------------------------

TEST_F(PowerFixture, TheDarkeningHoldsThenFadesAndGoesAfter64Frames) {
    playWith(kShieldPower, kNoPower);
    auto& dark = world->create<oDarkenPower>(10, 10);
    const engine::Handle h = dark.handle();
    std::vector<double> alpha;
    int lived = 0;
    // Each alpha is read before its step, so alpha[n] is the value after n frames and alpha[0] the
    // one at creation. The lookup by handle gives null once the instance is gone, which ends the
    // loop.
    while (auto* d = world->get<oDarkenPower>(h)) {
        alpha.push_back(d->imageAlpha);
        steps(1);
        ++lived;
        // Ends the test if the darkening never goes, where the loop would otherwise run forever.
        ASSERT_LT(lived, 200);
    }
    EXPECT_EQ(lived, 64);
    EXPECT_DOUBLE_EQ(alpha[27], 0.7);
    EXPECT_NEAR(alpha[28], 0.65, 1e-9);
    EXPECT_NEAR(alpha.back(), 0.1, 1e-9);
}

// ---- the shield ---------------------------------------------------------------------------------

class ShieldLength : public PowerFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ShieldLength, LastsSixHundredFramesAndThreeHundredMoreALevel) {
    const auto [level, frames] = GetParam();
    // A named copy: clang 14 cannot capture a structured binding.
    const int shieldLevel = level;
    // power1 holds the extra frames themselves, not a level: level 5 stores 1500, and 600 + 1500 =
    // 2100. The view stands still because the longer run would outlast the level.
    playWith(kShieldPower, kNoPower, [&](Globals& s) {
        standStill(s);
        s.power1 = 300 * shieldLevel;
    });
    auto& shield = world->create<oShield>(ship()->x, ship()->y);
    const engine::Handle h = shield.handle();
    steps(frames - 1);
    ASSERT_NE(world->get(h), nullptr);
    // The reference may be read here only because the handle was just shown to be alive; after the
    // next step only the handle is used.
    EXPECT_EQ(shield.imageIndex, oShield::kHeldFrame);  // opened, and holding its last picture
    EXPECT_DOUBLE_EQ(shield.x, ship()->x);
    steps(1);
    EXPECT_EQ(world->get(h), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShieldLength, ::testing::Values(std::pair{0, 600}, std::pair{5, 2100}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.first); });

TEST_F(PowerFixture, TheShieldStopsAnEnemyShotByTouchingIt) {
    playWith(kShieldPower, kNoPower);
    world->create<oShield>(ship()->x, ship()->y);
    steps(1);
    // A shot just above the ship, inside the shield but not yet on the ship.
    auto& shot = world->create<oEnemyBullet>(ship()->x, ship()->y - 130);
    const engine::Handle h = shot.handle();
    const int sparks = world->count<oSpark2>();
    steps(1);
    EXPECT_EQ(world->get(h), nullptr);
    EXPECT_EQ(world->count<oSpark2>(), sparks + 1);
    EXPECT_EQ(g().playerHealth, 100);
}

// ---- what happens on touching an enemy ------------------------------------------------------------

struct StrikeCase {
    const char* kind;
    // Whether the effect survives its hit and can go on to strike further enemies.
    bool goesOn;
};

class Strike : public PowerFixture, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(Strike, KillsTheEnemyByThePowerKill) {
    playWith(kNoPower, kNoPower);
    auto& enemy = place("oMonster1", 300, 9300);
    const double score = g().levelScore[1];
    engine::Instance& effect = place(GetParam().kind, enemy.x, enemy.y);
    const engine::Handle h = effect.handle();
    steps(1);
    // The touch only sets the timer to 1; the enemy dies when it falls due in the next step. That
    // is why the kill and the score are checked a frame later than the effect's own end.
    EXPECT_EQ(enemy.timer[oEnemyL1::kPowerKillTimer], 1);
    EXPECT_EQ(world->get(h) != nullptr, GetParam().goesOn);
    steps(1);
    EXPECT_EQ(count("oMonster1"), 0);
    // Exactly one reward, also for the shield and the warrior, which are still there after the
    // first touch.
    EXPECT_EQ(g().levelScore[1], score + oEnemyL1::kReward);
}

INSTANTIATE_TEST_SUITE_P(Effects, Strike,
                         ::testing::Values(StrikeCase{"oShield", true}, StrikeCase{"oTripleWarrior", true},
                                           StrikeCase{"oShuriken", false}, StrikeCase{"oRocket", false},
                                           StrikeCase{"o301Attack", false}, StrikeCase{"oGrenade", false},
                                           StrikeCase{"oMassiveBul", false}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(PowerFixture, RocketsAndGrenadesLeaveTheirBlasts) {
    playWith(kNoPower, kNoPower);
    for (auto [effect, blast] : {std::pair{"oRocket", "oExplosion3"}, std::pair{"oGrenade", "oExplosion2"}}) {
        auto& enemy = place("oMonster1", 300, 9300);
        // Both rounds share one world, so the blast is measured against the count before it.
        const int before = count(blast);
        place(effect, enemy.x, enemy.y);
        steps(2);
        EXPECT_EQ(count(blast), before + 1) << effect;
    }
    // The total over both rounds: the rocket and the grenade together play this sound once.
    EXPECT_EQ(audio.timesPlayed("sndGrenadeBlast"), 1);
}

TEST_F(PowerFixture, EveryProjectileIsOfThePowerProjectileKindAndTheShieldIsNot) {
    playWith(kNoPower, kNoPower);
    for (const char* k : {"oShuriken", "oRocket", "o301Attack", "oTripleWarrior", "oGrenade", "oMassiveBul"})
        EXPECT_TRUE(place(k, 0, 0).is<oPowerProjectile>()) << k;
    EXPECT_FALSE(place("oShield", 0, 0).is<oPowerProjectile>());
}

// ---- the effects on their own --------------------------------------------------------------------

TEST_F(PowerFixture, TheWarriorIsSlowerAtHigherLevels) {
    for (int level : {0, 5}) {
        playWith(kNoPower, kNoPower, [&](Globals& s) { s.power5 = level; });
        // Up is negative: -20 at level 0, and -20 + 10 = -10 at level 5.
        EXPECT_DOUBLE_EQ(place("oTripleWarrior").vspeed(), -20 + 2 * level);
    }
}

TEST_F(PowerFixture, LoopingSoundsStopWhenTheirEffectLeavesAboveTheView) {
    playWith(kNoPower, kNoPower);
    place("oShuriken", 300, view().y + 300);
    place("oTripleWarrior", 600, view().y + 300);
    EXPECT_TRUE(audio.isPlaying("sndShuriken"));
    EXPECT_TRUE(audio.isPlaying("sndTripleWarrior"));
    steps(60);
    EXPECT_EQ(count("oShuriken") + count("oTripleWarrior"), 0);
    EXPECT_FALSE(audio.isPlaying("sndShuriken"));
    EXPECT_FALSE(audio.isPlaying("sndTripleWarrior"));
}

// The grenade thrown by timer 0 after 25 frames waits longer than a scrolling view leaves it in play.
TEST_F(PowerFixture, AScrollingLevelLosesTheLateGrenadeAStillViewThrowsAll) {
    for (double scroll : {6.0, 0.0}) {
        playWith(kGrenadePower, kNoPower, [&](Globals& s) { s.viewMovement = scroll; });
        // Releases the wave without a button, so the 25 frames of the late grenade count from
        // here.
        releaseWave(*world, kGrenadePower);
        std::vector<engine::Handle> grenades;
        // Handles, because a grenade may be gone before the check; a lost one then reads as null
        // and isn't counted as thrown.
        world->forEach<oGrenade>([&](oGrenade& gr) { grenades.push_back(gr.handle()); });
        ASSERT_EQ(grenades.size(), 3u);
        steps(26);
        int thrown = 0;
        for (engine::Handle h : grenades)
            if (auto* gr = world->get<oGrenade>(h); gr && gr->vspeed() < 0) ++thrown;
        EXPECT_EQ(thrown, scroll > 0 ? 2 : 3) << "scroll " << scroll;
    }
}

TEST_F(PowerFixture, AMassiveGunFiresFromFrame30EveryFifteenAndWithdraws) {
    playWith(kMassivePower, kNoPower, [](Globals& s) { s.power7 = 0; });
    const engine::Vec2 d = view().roomToDisplay(right().x, right().y);
    steps(1, {press(d.x, d.y)});
    const auto* gun = world->first<oMassiveGun1>();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(audio.isPlaying("sndMassiveGuns") == false);
    const engine::Handle h = gun->handle();
    std::set<long long> seen;
    std::vector<int> shots;  // frames after the press at which the six guns fired
    int lived = 0;
    // Frame 0 is the press itself. `lived` ends as the number of the step that removed the gun,
    // and 300 bounds the loop if it never leaves.
    for (int f = 1; f <= 300 && world->get(h); ++f) {
        steps(1);
        lived = f;
        bool fired = false;
        // The `|=` doesn't short-circuit, so every bullet's serial is stored even after one was
        // found new. With `||` the others would look new on the next frame and add a false shot
        // there.
        world->forEach<oMassiveBul>([&](oMassiveBul& b) { fired |= seen.insert(b.serial()).second; });
        if (fired) shots.push_back(f);
        if (f == 30) {
            EXPECT_DOUBLE_EQ(gun->x, 125);
            // Measured from the view's top, since the view climbs while the gun slides in.
            EXPECT_DOUBLE_EQ(gun->y, view().y + 200);
            EXPECT_DOUBLE_EQ(world->first<oMassiveGun2>()->x, 1027);
        }
        if (f == 31) EXPECT_TRUE(audio.isPlaying("sndMassiveGuns"));
    }
    std::vector<int> expected;
    // Twelve shots, 30 + 11 * 15 = 195. The gun then lives until frame 240 without firing again.
    for (int f = 30; f <= 195; f += 15) expected.push_back(f);  // the shot due at time-up still comes
    EXPECT_EQ(shots, expected);
    EXPECT_EQ(lived, 240);
    EXPECT_EQ(world->count<oMuzzleFire>(), 0);
    EXPECT_FALSE(audio.isPlaying("sndMassiveGuns"));
}

// ---- the real level -----------------------------------------------------------------------------

struct PowerButtonsInPlay : gametest::GameFixture {};

TEST_F(PowerButtonsInPlay, LevelOneOneShowsTheSavedPowersAndAShieldWhenNoneIsSaved) {
    writeSave("[default]\npowera=6\npowerb=2\n");
    enter("rLevel11");
    steps(2);
    // A missing button gives "none", so the comparison fails with a readable name instead of
    // dereferencing null.
    auto name = [&](const engine::Instance* b) { return b ? world->sprites().info(b->sprite).name : std::string("none"); };
    EXPECT_EQ(name(world->first<oPower>()), "sPower6Icon");
    EXPECT_EQ(name(world->first<oPowerChange>()), "sPower2Icon");

    writeSave("[default]\n");
    // The level is entered again after the new save is written. With no power saved, only the
    // right button gets the shield; the left stays empty.
    enter("rLevel11");
    steps(2);
    EXPECT_EQ(name(world->first<oPower>()), "sPower1Icon");
    EXPECT_EQ(name(world->first<oPowerChange>()), "sIconNone");
}

}  // namespace

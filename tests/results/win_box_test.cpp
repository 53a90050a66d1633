// The win box: its bookkeeping as it opens (unlock, candies, best score, each in the save file at
// once), its rise into the view, the count-up with its rolling sound, the fireworks, and what it
// draws where.
#include <set>

#include "level/controller.h"
#include "platform/headless/simulated_services.h"
#include "results/buttons.h"
#include "results/pause.h"
#include "services/share.h"
#include "tests/results/results_fixture.h"

namespace {

using kestrava::oWinBox;
using resultstest::ResultsFixture;

using WinBoxTest = ResultsFixture;

// The two globals as they stand before the box opens, the value levelUnlocked must have after it,
// and whether the save file gets that value. A row with written false expects the key to be absent
// from the save, not merely unchanged.
struct UnlockCase {
    double unlocked, level;
    double after;
    bool written;
};

class WinBoxUnlock : public ResultsFixture, public ::testing::WithParamInterface<UnlockCase> {};

// Only a level equal to the highest unlocked one moves the mark: with 1 and 1 it becomes 2, with 9
// unlocked and 4 played it stays 9. The globals go in after the level is up and before the box is
// created, because creating it is what does the bookkeeping. No frame is stepped before the
// checks.
TEST_P(WinBoxUnlock, OnlyTheHighestUnlockedLevelOpensTheNext) {
    const UnlockCase c = GetParam();
    level();
    g().levelUnlocked = c.unlocked;
    g().currentLevel = c.level;
    openWinBox();
    EXPECT_EQ(g().levelUnlocked, c.after);
    EXPECT_EQ(saved("levelUnlocked"), c.written ? std::optional<double>(c.after) : std::nullopt);
}

// The last two rows belong together: winning 24 raises the mark to 25, and winning 24 once more
// finds 25 there, no longer equal, so nothing moves and nothing is written.
INSTANTIATE_TEST_SUITE_P(Levels, WinBoxUnlock,
                         ::testing::Values(UnlockCase{1, 1, 2, true},     // the first win of the game
                                           UnlockCase{9, 4, 9, false},    // an old level played again
                                           UnlockCase{24, 24, 25, true},  // the last level
                                           UnlockCase{25, 24, 25, false}));

// The sums run 300 + 7 = 307 for the score and 40 + 7 = 47 for the balance. The candies must be
// added before the comparison with the old best, or 300 and not 307 would be stored.
TEST_F(WinBoxTest, CandiesCountIntoTheScoreAndTheBalanceAndANewBestIsStored) {
    level();
    g().totalCandies = 40;
    g().tempCandies = 7;
    g().levelScore[1] = 300;
    g().bestScore[1] = 250;
    auto& box = openWinBox();

    EXPECT_EQ(g().levelScore[1], 307);
    EXPECT_EQ(g().totalCandies, 47);
    EXPECT_EQ(saved("totalCandies"), 47);
    EXPECT_EQ(box.best, 1);
    EXPECT_EQ(g().bestScore[1], 307);
    EXPECT_EQ(saved("bestScore1"), 307);
    // The displayed count starts sixty below the final score, 307 - 60 = 247, and has not moved
    // yet because no frame has run.
    EXPECT_EQ(box.tempScore, 247);
}

// The comparison is strict: 120 against 120 leaves the flag at 0 and writes no best score. With no
// candies to add, the score is still 120 when it is compared.
TEST_F(WinBoxTest, AScoreEqualToTheBestIsNoNewBest) {
    level();
    g().tempCandies = 0;
    g().levelScore[1] = 120;
    g().bestScore[1] = 120;
    auto& box = openWinBox();
    EXPECT_EQ(box.best, 0);
    EXPECT_EQ(g().bestScore[1], 120);
    EXPECT_EQ(saved("bestScore1"), std::nullopt);
    EXPECT_EQ(saved("totalCandies"), 0);  // the candies are written, none or not
}

// Signed out on Android, the box logs in and its timer 8 asks every frame whether the service has
// come; once it has, the achievement is paid on top of the candies the box has already written.
TEST_F(WinBoxTest, TheAchievementCheckRunsAfterTheBookkeepingAndTimerEightRetriesIt) {
    headless::SimulatedServices phone(headless::parseServiceScript("login after 5\n"));
    platform = &phone;
    level(2, engine::OsKind::Android);
    g().tempCandies = 5;
    auto& box = openWinBox();
    EXPECT_EQ(saved("totalCandies"), 5);
    // A timer at 1 is due in the next frame. Finding 1 again after three more steps means it fired
    // and armed itself anew each time, while the balance stayed at 5.
    EXPECT_EQ(box.timer[oWinBox::kAchievement], 1);
    steps(3);
    EXPECT_EQ(box.timer[oWinBox::kAchievement], 1);  // asked again every frame
    EXPECT_EQ(g().totalCandies, 5);
    steps(4);
    // Seven frames have passed by now, more than the five the script holds the login back. The
    // timer rests at 0 and the balance has gone from 5 to 105, so the achievement pays 100, once.
    EXPECT_EQ(box.timer[oWinBox::kAchievement], 0);
    EXPECT_EQ(g().totalCandies, 105);
    EXPECT_EQ(saved("totalCandies"), 105);
}

// The box starts at top + 1728 + 17304 = top + 19032 and climbs 80 a frame. After 234 frames it
// has covered 18720 and stands at top + 312, still short of the 304 mark; the next frame takes it
// to 232. The mark is noticed one frame later, which is why it rests at 232 and not at 304.
TEST_F(WinBoxTest, RisesIntoAStillViewAndComesToRestAtTopPlus232) {
    level();
    g().viewMovement = 0;
    auto& box = openWinBox();
    const double top = view().y;
    for (int move = 1; move <= 234; ++move) steps(1);
    EXPECT_EQ(box.y, top + 312);
    EXPECT_EQ(box.created, 0);
    EXPECT_FALSE(world->exists<kestrava::oDarken>());
    steps(1);
    EXPECT_EQ(box.y, top + 232);
    steps(1);  // below top + 304: it stops, darkens the screen and starts counting
    EXPECT_EQ(box.y, top + 232);
    EXPECT_EQ(box.vspeed(), 0);
    EXPECT_EQ(box.created, 1);
    EXPECT_EQ(world->count<kestrava::oDarken>(), 1);
    // The long wait proves that arriving happens once: a box that kept finding itself past the
    // mark would add another darkening every frame.
    steps(50);
    EXPECT_EQ(box.y, top + 232);
    EXPECT_EQ(world->count<kestrava::oDarken>(), 1);
}

TEST_F(WinBoxTest, OutClimbsTheViewForAQuarterSecondThenKeepsPaceWithIt) {
    level();
    // The distances below hold only for a view climbing 6 a frame, so the test stops here if the
    // level's speed is different.
    ASSERT_EQ(g().viewMovement, 6);
    auto& box = openWinBox();
    EXPECT_EQ(box.multiplier, 2);
    EXPECT_EQ(box.timer[oWinBox::kMultiplierEnd], 15);
    double last = box.y - view().y;
    steps(1);
    // 80 px of its own and 12 more, against a view that climbs 6.
    EXPECT_EQ(box.y - view().y, last - 86);
    // With the step above this makes 14 frames, one short of the timer's 15. The following step is
    // the fifteenth and drops the multiplier to 1.
    steps(13);
    EXPECT_EQ(box.multiplier, 2);
    steps(1);
    EXPECT_EQ(box.multiplier, 1);
    last = box.y - view().y;
    steps(1);
    // With the multiplier at 1 the box's extra 6 cancels the view's own 6, leaving the plain 80 a
    // frame.
    EXPECT_EQ(box.y - view().y, last - 80);

    ASSERT_TRUE(stepUntil([&] { return box.created == 1; }, 300));
    // The exact resting place depends on how the steps fall. The box stops the first time it is
    // found under 304, and one step closes at most 80 here, so it rests somewhere from 224 up to
    // 304.
    const double rest = box.y - view().y;
    EXPECT_LT(rest, 304);
    EXPECT_GE(rest, 304 - 80);
    steps(40);
    EXPECT_EQ(box.y - view().y, rest);
    // The buttons ride along at their places.
    const auto* next = world->first<kestrava::oButtonNext>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->x, box.x + 804);
    EXPECT_EQ(next->y, box.y + 650);
}

// The score is 300 + 7 = 307, so the count runs from 247 to 307 in sixty ticks and ends with a
// separate sound on the step after the last one.
TEST_F(WinBoxTest, CountsUpTheLastSixtyPointsOneAFrameToTheRollingSound) {
    level();
    g().viewMovement = 0;
    g().tempCandies = 7;
    g().levelScore[1] = 300;
    auto& box = openWinBox();
    EXPECT_TRUE(playing("sndYouWin"));
    // In a still view the box is at rest after 236 steps, so the limit of 300 leaves room. The
    // helper returns as soon as the condition holds, so no tick of the count is lost before the
    // next check.
    ASSERT_TRUE(stepUntil([&] { return box.created == 1; }, 300));
    EXPECT_EQ(box.tempScore, 247);

    steps(1);
    // The rolling has started by the first tick.
    EXPECT_EQ(box.tempScore, 248);
    EXPECT_NE(box.rolling, engine::kNoSound);
    EXPECT_EQ(audio.timesPlayed("sndScoreRolling"), 1);
    for (int tick = 2; tick <= 60; ++tick) {
        steps(1);
        ASSERT_EQ(box.tempScore, 247 + tick);
    }
    // Tick 60 has brought the count to 247 + 60 = 307, yet the stop sound is not due until the
    // next step, which finds nothing left to add.
    EXPECT_EQ(audio.timesPlayed("sndScoreRollingStop"), 0);
    steps(1);
    EXPECT_EQ(box.tempScore, 307);
    EXPECT_FALSE(playing("sndScoreRolling"));
    EXPECT_EQ(audio.timesPlayed("sndScoreRolling"), 1);
    EXPECT_EQ(audio.timesPlayed("sndScoreRollingStop"), 1);
    steps(30);
    EXPECT_EQ(box.tempScore, 307);
    EXPECT_EQ(audio.timesPlayed("sndScoreRollingStop"), 1);
}

// With a score of 0 there are no sixty points to climb. The extra steps at the end make sure that
// the rolling does not start late and the stop sound does not repeat.
TEST_F(WinBoxTest, AScoreOfNothingEndsTheCountUpInItsFirstTickWithNoRollingLeft) {
    level();
    g().viewMovement = 0;
    g().tempCandies = 0;
    g().levelScore[1] = 0;
    auto& box = openWinBox();
    ASSERT_TRUE(stepUntil([&] { return box.created == 1; }, 300));
    steps(1);
    EXPECT_EQ(box.tempScore, 0);
    EXPECT_EQ(audio.timesPlayed("sndScoreRollingStop"), 1);
    EXPECT_FALSE(playing("sndScoreRolling"));
    steps(5);
    EXPECT_FALSE(playing("sndScoreRolling"));
    EXPECT_EQ(audio.timesPlayed("sndScoreRollingStop"), 1);
}

struct BossCase {
    double level;
    bool blast;
};

class WinBoxSounds : public ResultsFixture, public ::testing::WithParamInterface<BossCase> {};

TEST_P(WinBoxSounds, BossLevelsEndOnABlastOverTheWinningTune) {
    // Only the level number is changed, after the level is up, so the room and its music stay
    // those of 1-1. The music has to be heard first, or its silence afterwards would prove
    // nothing.
    level();
    g().currentLevel = GetParam().level;
    ASSERT_TRUE(playing("sndIsland"));
    openWinBox();
    EXPECT_FALSE(playing("sndIsland"));
    EXPECT_TRUE(playing("sndYouWin"));
    EXPECT_EQ(playing("sndBossBlast"), GetParam().blast);
}

INSTANTIATE_TEST_SUITE_P(Levels, WinBoxSounds,
                         ::testing::Values(BossCase{5, true}, BossCase{10, true}, BossCase{15, true}, BossCase{24, true},
                                           BossCase{1, false}, BossCase{19, false}, BossCase{23, false}));

TEST_F(WinBoxTest, FreezesAllButTheTopScreenAndTheLevelsControlsAndKeepsTheViewScrolling) {
    level();
    const engine::View& v = view();
    // The two objects are only markers, one at height 1200 and one at 5000, to show which part of
    // the level is still active once the box is open.
    auto& near = world->create<kestrava::oDarken>(500, 1200);  // on the top screen
    auto& far = world->create<kestrava::oDarken>(500, 5000);   // further down the level
    view().angle = 1.2;  // a shake in progress
    openWinBox();

    EXPECT_TRUE(near.active());
    EXPECT_FALSE(far.active());
    EXPECT_FALSE(world->exists<kestrava::oPause>());
    for (const char* hud : {"oHealth", "oCandyBar", "oSurfaceResize"}) {
        // The kinds are looked up by name, and a name the registry does not know is passed over
        // without failing the test.
        const engine::KindId k = engine::Kinds::registry().find(hud);
        if (k != engine::kNoKind) {
            EXPECT_FALSE(world->exists(k)) << hud;
        }
    }
    EXPECT_EQ(view().angle, 0);
    // The controller lives on the level's bottom screen, yet the view must go on climbing.
    EXPECT_TRUE(world->exists<kestrava::LevelController>());
    const double top = v.y;
    steps(3);
    // Three frames at 6 a frame make 18. The old top was copied as a number, since the view
    // reference itself follows the movement.
    EXPECT_EQ(view().y, top - 18);
    EXPECT_EQ(world->count<kestrava::oButtonLevels>(), 1);
    EXPECT_EQ(world->count<kestrava::oButtonRestart>(), 1);
    EXPECT_EQ(world->count<kestrava::oButtonNext>(), 1);
    EXPECT_EQ(world->count<kestrava::obj_share_button_facebook>(), 1);
    EXPECT_EQ(world->count<kestrava::obj_share_button_twitter>(), 1);
}

TEST_F(WinBoxTest, AsksForTheRatingOncePerRunOfTheGame) {
    headless::SimulatedServices phone;
    platform = &phone;
    level(2, engine::OsKind::Ios);
    g().viewMovement = 0;
    EXPECT_EQ(g().rated, 0);
    auto& box = openWinBox();
    ASSERT_TRUE(stepUntil([&] { return box.created == 1; }, 300));
    EXPECT_EQ(g().rated, 1);
    // The log is counted afresh at each call, so the same check serves before and after the second
    // box.
    auto prompts = [&] { return std::ranges::count_if(phone.log(), [](const auto& e) { return e["op"] == "rating"; }); };
    EXPECT_EQ(prompts(), 1);
    // A second win in the same run asks no more.
    auto& again = openWinBox();
    ASSERT_TRUE(stepUntil([&] { return again.created == 1; }, 300));
    EXPECT_EQ(prompts(), 1);
}

TEST_F(WinBoxTest, DrawsItsWordsAndNumbersAtTheirPlacesShowingTheNewBestAtOnce) {
    level();
    g().viewMovement = 0;
    g().tempCandies = 7;
    g().levelScore[1] = 300;
    g().bestScore[1] = 100;
    auto& box = openWinBox();
    ASSERT_TRUE(stepUntil([&] { return box.created == 1; }, 300));
    // Ten ticks put the running count at 247 + 10 = 257 while the best already reads 307, so the
    // two numbers cannot be mistaken for each other.
    steps(10);
    const engine::DrawList list = drawn();

    EXPECT_EQ(pictureAt(list, box.x, box.y), "sWinBox");
    struct Number {
        double dx, dy;
        std::string text;
    };
    for (const Number& n : {Number{684, 270, "257"}, Number{684, 349, "307"}, Number{684, 424, "7"}}) {
        const auto text = textAt(list, box.x + n.dx, box.y + n.dy);
        ASSERT_TRUE(text) << n.text;
        EXPECT_EQ(text->text, n.text);
        EXPECT_EQ(text->font, "font1");
        EXPECT_EQ(text->colour, engine::kWhite);
    }
    struct Label {
        double picture, dx, dy;
    };
    for (const Label& l : {Label{g().UYouWin, 590, 165}, Label{g().UYourScore, 527, 319},
                           Label{g().UBestScore, 557, 389}, Label{g().UCandies, 567, 459}}) {
        const std::string name = "sLabel" + std::to_string(static_cast<int>(l.picture));
        if (!world->sprites().valid(world->spriteId(name))) continue;  // the label pictures are baked elsewhere
        EXPECT_EQ(pictureAt(list, box.x + l.dx, box.y + l.dy), name);
    }
    // Over the darkening, which covers the whole view and more.
    std::size_t darken = list.commands.size(), boxAt = 0;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const auto& c = list.commands[i];
        if (c.type == engine::DrawCommand::Type::Rect && c.alpha == 0.7) {
            darken = i;
            EXPECT_EQ(c.x, view().x - 100);
            EXPECT_EQ(c.y2, view().y + view().h + 100);
        }
        if (c.type == engine::DrawCommand::Type::Sprite && c.x == box.x && c.y == box.y) boxAt = i;
    }
    // Later commands are drawn over earlier ones. The starting values make a missing piece fail
    // too: without the darkening its index stays at the list's size, and without the box the other
    // stays at 0.
    EXPECT_LT(darken, boxAt);
}

TEST_F(WinBoxTest, FireworksBurstEveryTwentyFramesAndBangOnARandomBeat) {
    level();
    openWinBox();
    const auto* maker = world->first<kestrava::oWinStarsGenerator>();
    ASSERT_NE(maker, nullptr);
    steps(49);
    EXPECT_EQ(world->count<kestrava::oWinStars>(), 0);
    EXPECT_EQ(audio.timesPlayed("sndFireworks"), 0);
    steps(1);
    EXPECT_EQ(world->count<kestrava::oWinStars>(), 1);
    EXPECT_EQ(audio.timesPlayed("sndFireworks"), 1);
    // After the first bang the timer holds the wait until the next one, drawn from five values ten
    // frames apart.
    const int beat = maker->timer[kestrava::oWinStarsGenerator::kBang];
    EXPECT_TRUE(beat == 20 || beat == 30 || beat == 40 || beat == 50 || beat == 60) << beat;

    std::set<double> scales;
    std::set<long long> seen;
    for (int i = 0; i < 1000; ++i) {
        steps(1);
        const engine::View& v = view();
        for (const engine::Instance* s : world->allInstances()) {
            // A burst lives for several frames, so its serial number decides whether it is new;
            // each one is measured only in the frame it is first seen.
            if (!s->is<kestrava::oWinStars>() || !seen.insert(s->serial()).second) continue;
            scales.insert(s->imageXscale);
            EXPECT_EQ(s->imageXscale, s->imageYscale);
            EXPECT_GE(s->x, v.x);
            EXPECT_LE(s->x, v.x + 1500 + 6);
            EXPECT_GE(s->y, v.y + 192);
            EXPECT_LE(s->y, v.y + 192 + 768 + 12);
        }
    }
    // The burst from step 50 is still alive when the loop begins, and 1000 frames at one every 20
    // add 50 more: 51 in all.
    EXPECT_EQ(seen.size(), 1u + 1000 / 20);
    EXPECT_EQ(scales, (std::set<double>{0.3, 0.5, 0.7, 0.9, 1}));
    // A burst plays its eight pictures once, at a fifth of a picture a frame, and is gone.
    EXPECT_LE(world->count<kestrava::oWinStars>(), 40 / 20 + 1);
}

}  // namespace

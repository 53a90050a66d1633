// The game-over box: opened by the level controller when the ship's health is gone, it banks the
// run, freezes the level but for the backgrounds and the exploding ship, and rises into view.
#include "level/controller.h"
#include "results/buttons.h"
#include "results/pause.h"
#include "services/share.h"
#include "tests/results/results_fixture.h"

namespace {

using kestrava::oGameOverBox;
using resultstest::ResultsFixture;

using GameOverBoxTest = ResultsFixture;

// The level's objects that exist in this build of the game, by name.
bool awake(engine::World& w, const char* kind) {
    // A name the registry lacks counts as not awake. exists() passes over sleeping instances, so a
    // frozen object gives false here just as a missing one does.
    const engine::KindId k = engine::Kinds::registry().find(kind);
    return k != engine::kNoKind && w.exists(k);
}

// The run's candies are added to both the level's score and the total: 96 + 4 = 100 and 10 + 4 =
// 14. As 100 beats the stored 50 it becomes the new best, and the count-up starts 60 points below
// it, at 40.
TEST_F(GameOverBoxTest, TheLostRunIsBankedButOpensNoLevel) {
    level(200);
    g().levelUnlocked = 1;
    g().totalCandies = 10;
    g().tempCandies = 4;
    g().levelScore[1] = 96;
    g().bestScore[1] = 50;
    g().playerHealth = 0;
    steps(1);
    auto* box = world->first<oGameOverBox>();
    ASSERT_NE(box, nullptr);

    EXPECT_EQ(g().levelScore[1], 100);
    EXPECT_EQ(g().totalCandies, 14);
    EXPECT_EQ(saved("totalCandies"), 14);
    EXPECT_EQ(box->best, 1);
    EXPECT_EQ(g().bestScore[1], 100);
    EXPECT_EQ(saved("bestScore1"), 100);
    EXPECT_EQ(g().levelUnlocked, 1);
    EXPECT_EQ(saved("levelUnlocked"), std::nullopt);
    EXPECT_EQ(box->tempScore, 40);
    EXPECT_TRUE(playing("sndGameOver"));
    EXPECT_FALSE(playing("sndIsland"));
}

// Without candies the final score is exactly the stored 30. The comparison must be strict: a tie
// sets no best and writes nothing to the save. Starting the count-up 60 below 30 would be
// negative, so it is held at 0.
TEST_F(GameOverBoxTest, AnEqualScoreIsNoNewBest) {
    level(200);
    g().tempCandies = 0;
    g().levelScore[1] = 30;
    g().bestScore[1] = 30;
    auto& box = openGameOverBox();
    EXPECT_EQ(box.best, 0);
    EXPECT_EQ(saved("bestScore1"), std::nullopt);
    EXPECT_EQ(box.tempScore, 0);
}

TEST_F(GameOverBoxTest, FreezesEverythingButTheBackgroundsTheShipAndTheBoxAndEndsTheTilt) {
    level(200);
    // A shake still has frames to run when the ship is lost, so the box must level the view and
    // nothing may tilt it again afterwards.
    g().shake = 20;
    steps(1);
    ASSERT_TRUE(awake(*world, "oPause"));
    // An oDarken made by hand stands for an ordinary object of the level. It is there before the
    // box opens, so it must fall asleep with the rest.
    auto& enemyLike = world->create<kestrava::oDarken>(view().x + 300, view().y + 300);
    view().angle = 0.8;
    world->background(0).vspeed = -1;
    g().playerHealth = 0;
    steps(1);
    ASSERT_TRUE(world->exists<oGameOverBox>());

    EXPECT_EQ(view().angle, 0);
    EXPECT_EQ(g().viewMovement, 0);
    EXPECT_EQ(world->background(0).vspeed, 0);
    EXPECT_FALSE(enemyLike.active());
    for (const char* frozen : {"oPause", "oHealth", "oCandyBar", "oSurfaceResize", "oFire", "oStarCollector"})
        EXPECT_FALSE(awake(*world, frozen)) << frozen;
    EXPECT_FALSE(world->exists<kestrava::LevelController>());
    // A kind that the registry lacks would read as not awake and fail the check, so such a name is
    // passed over.
    for (const char* keeper : {"oBG2Control", "oFlusher"})
        if (engine::Kinds::registry().find(keeper) != engine::kNoKind) {
            EXPECT_TRUE(awake(*world, keeper)) << keeper;
        }

    // The ship was told to explode; it does so in the next frame, and the view stays where it is.
    ASSERT_NE(ship(), nullptr);
    // A timer of 1 runs out in the next step, so the ship is still there now and gives way to
    // oHeroBlast one frame later.
    EXPECT_EQ(ship()->timer[kestrava::oPlayer::kLoss], 1);
    steps(1);
    EXPECT_EQ(ship(), nullptr);
    EXPECT_TRUE(awake(*world, "oHeroBlast"));
    const double top = view().y;
    steps(20);
    EXPECT_EQ(view().y, top);
    EXPECT_EQ(view().angle, 0);
    EXPECT_EQ(world->count<oGameOverBox>(), 1);
    EXPECT_EQ(world->count<kestrava::oButtonLevels>(), 1);
    EXPECT_EQ(world->count<kestrava::oButtonRestart>(), 1);
    EXPECT_EQ(world->count<kestrava::oButtonNext>(), 0);
    EXPECT_EQ(world->count<kestrava::obj_share_button_facebook>(), 1);
    EXPECT_EQ(world->count<kestrava::obj_share_button_twitter>(), 1);
}

// The box starts 7032 px below the view's top and climbs 80 px a frame: 7032 - 85 * 80 = 232, its
// resting height. The darkening and created = 1 come one step after the last move, not with it.
TEST_F(GameOverBoxTest, RisesInEightyFiveMovesAndCountsUpUnderItsCryingFace) {
    level(200);
    g().tempCandies = 3;
    g().levelScore[1] = 70;
    g().playerHealth = 0;
    const double top = view().y;
    steps(1);  // opened in the controller's step, it makes its first move in the same frame
    auto* box = world->first<oGameOverBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->y, top + 7032 - 80);
    steps(84);
    EXPECT_EQ(box->y, top + 232);
    EXPECT_EQ(box->created, 0);
    EXPECT_FALSE(world->exists<kestrava::oDarken>());
    steps(1);
    EXPECT_EQ(box->y, top + 232);
    EXPECT_EQ(box->created, 1);
    EXPECT_EQ(world->count<kestrava::oDarken>(), 1);

    auto* face = world->get<kestrava::oGameOverCry>(box->cry());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->x, box->x + 421);
    EXPECT_EQ(face->y, box->y + 243);
    EXPECT_DOUBLE_EQ(face->imageSpeed, 0.2);
    const auto* levels = world->first<kestrava::oButtonLevels>();
    const auto* restart = world->first<kestrava::oButtonRestart>();
    EXPECT_EQ(levels->x, box->x + 302);
    EXPECT_EQ(levels->y, box->y + 826);
    EXPECT_EQ(restart->x, box->x + 512);
    EXPECT_EQ(restart->y, box->y + 828);

    // 73 points: the count-up runs from 13 to 73 and stops on the next tick.
    EXPECT_EQ(box->tempScore, 13);
    // The count goes up by one a frame, 13 + 60 = 73. The frame that reaches the score leaves the
    // rolling sound on; the next tick swaps it for the stop sound.
    steps(60);
    EXPECT_EQ(box->tempScore, 73);
    EXPECT_EQ(audio.timesPlayed("sndScoreRolling"), 1);
    EXPECT_EQ(audio.timesPlayed("sndScoreRollingStop"), 0);
    steps(1);
    EXPECT_FALSE(playing("sndScoreRolling"));
    EXPECT_EQ(audio.timesPlayed("sndScoreRollingStop"), 1);

    const engine::DrawList list = drawn();
    EXPECT_EQ(pictureAt(list, box->x, box->y), "sGameOverBox");
    EXPECT_EQ(pictureAt(list, face->x, face->y), "sCryingFace");
    for (auto [dx, dy, text] : {std::tuple{470.0, 501.0, "73"}, {470.0, 580.0, "73"}, {470.0, 655.0, "3"}}) {
        const auto drawnText = textAt(list, box->x + dx, box->y + dy);
        ASSERT_TRUE(drawnText) << text;
        EXPECT_EQ(drawnText->text, text);
        EXPECT_EQ(drawnText->font, "font1");
    }

    box->destroy();
    steps(1);
    EXPECT_FALSE(world->exists<kestrava::oGameOverCry>());
}

// Health falls to 0 with the win box already open. Five frames are ample, since in a running level
// a single one is enough to open the game-over box.
TEST_F(GameOverBoxTest, AWonLevelCannotBeLostAfterwards) {
    level(200);
    openWinBox();
    g().playerHealth = 0;
    steps(5);
    EXPECT_FALSE(world->exists<oGameOverBox>());
    EXPECT_EQ(world->count<kestrava::oWinBox>(), 1);
    EXPECT_EQ(audio.timesPlayed("sndGameOver"), 0);
}

}  // namespace

// The menu screens played with touches where the player sees them: the buttons' timing and guard,
// the sound and music switches, the main menu's total, the back key, the chapter column's paging,
// taps against swipes, what a save opens, the controls screen, the menu clouds, and the road from
// the main menu into level 1-1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/labels.h"
#include "core/music.h"
#include "menus/buttons.h"
#include "menus/chapters.h"
#include "menus/languages.h"
#include "menus/screens.h"
#include "results/buttons.h"
#include "results/pause.h"
#include "scenery/menu_clouds.h"
#include "scenery/weather.h"
#include "tests/game_fixture.h"

namespace {

using engine::InputEvent;
using kestrava::oChapterController;

struct MenuFixture : gametest::GameFixture {
    template <typename T>
    T& the() {
        // Finds the first instance of T in the current room. The reference belongs to that room's
        // instance, so the tests ask again after each change of room instead of keeping it.
        T* i = world->first<T>();
        EXPECT_NE(i, nullptr) << T::kName << " is not on " << world->roomName();
        return *i;
    }
    engine::Instance& named(std::string_view kind) {
        engine::Instance* i = world->first(engine::Kinds::registry().find(kind));
        EXPECT_NE(i, nullptr) << kind << " is not on " << world->roomName();
        return *i;
    }
    // Steps until the room changes (or `limit` frames pass); returns the frames it took.
    int stepsUntilLeft(int limit = 30) {
        // Copied, so that the comparison still has the old name after the change. Counting starts
        // at 1 for the first step taken here; a caller that has just released a button gets the
        // frames after the release frame, or -1 if the room was not left.
        const std::string here = world->roomName();
        for (int i = 1; i <= limit; ++i) {
            world->step();
            if (world->roomName() != here) return i;
        }
        return -1;
    }
    // A swipe from the middle of the screen by dy room pixels, held for a few frames.
    void swipe(double dy) {
        // The finger passes the halfway point before the end, so dy = -300 goes 900, 750, 600. The
        // release is at the same point as the last move, which leaves the full dy as the distance
        // travelled.
        const double x = 576, y = 900;
        pressAt(x, y);
        moveTo(x, y + dy / 2);
        moveTo(x, y + dy);
        releaseAt(x, y + dy);
    }
    bool playing(std::string_view sound) const { return audio.isPlaying(sound); }
    // Has to run before enter, which starts the game from the save.
    void saveUnlocked(int levelUnlocked) { writeSave("[default]\nlevelUnlocked=" + std::to_string(levelUnlocked) + "\n"); }
};

// ---- the buttons --------------------------------------------------------------------------------

TEST_F(MenuFixture, BackButtonIgnoresAReleaseInItsFirstTwoFramesAndLaterLeadsHomeAfterThreeFrames) {
    enter("rSettings");
    auto& back = the<kestrava::oButtonBack>();
    // The touch that opened the screen ends on the back button: ignored, without a click.
    world->step({touch(InputEvent::Type::Release, onScreen(back.x, back.y))});
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 0);
    // Longer than the button's three-frame delay, so a release that had counted would have changed
    // the room by now.
    steps(10);
    EXPECT_EQ(world->roomName(), "rSettings");

    pressAt(back.x, back.y);
    EXPECT_EQ(back.imageIndex, 1) << "pressed look";
    releaseAt(back.x, back.y);
    EXPECT_EQ(back.imageIndex, 0);
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);
    EXPECT_EQ(stepsUntilLeft(), 3);
    EXPECT_EQ(world->roomName(), "rMenu");
}

TEST_F(MenuFixture, BackButtonsKeepToTheBottomCornerOfATallScreen) {
    struct Case {
        engine::OsKind os;
        int w, h;
    };
    // A 2:3 desktop window, a tall screen and a wide one. The room is entered anew for each, and
    // the button must sit 104 room pixels above the view's lower edge, wherever that edge falls.
    for (const Case c : {Case{engine::OsKind::Desktop, 480, 720}, Case{engine::OsKind::Android, 1080, 2400},
                         Case{engine::OsKind::Android, 1600, 1200}}) {
        enter("rHelp", c.os, c.w, c.h);
        const auto& v = world->view();
        auto& back = the<kestrava::oButtonSettings>();
        EXPECT_DOUBLE_EQ(v.y + v.h - back.y, 104) << c.w << "x" << c.h;
    }
}

TEST_F(MenuFixture, ATouchThatSlidesOffAButtonDoesNothing) {
    enter("rMenu");
    auto& start = the<kestrava::oStart>();
    pressAt(start.x, start.y);
    EXPECT_EQ(start.imageIndex, 1);
    moveTo(start.x + 400, start.y);
    EXPECT_EQ(start.imageIndex, 0);
    releaseAt(start.x + 400, start.y);
    EXPECT_EQ(stepsUntilLeft(20), -1);
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 0);
}

// One button and the room it opens. `delay` counts frames after the release frame, as
// stepsUntilLeft returns them.
struct Road {
    const char* room;
    const char* button;
    int delay;
    const char* leadsTo;
};

class MenuRoads : public MenuFixture, public ::testing::WithParamInterface<Road> {};

TEST_P(MenuRoads, EachButtonLeadsToItsScreenAfterItsDelay) {
    const Road r = GetParam();
    enter(r.room);
    steps(3);
    // Values that oStart has to replace, so finding 100 and 6 further down shows that they were
    // set on this road. For the other roads they are not looked at.
    g().playerHealth = 40;
    g().viewMovement = 0;
    auto& button = named(r.button);
    pressAt(button.x, button.y);
    releaseAt(button.x, button.y);
    EXPECT_EQ(stepsUntilLeft(), r.delay);
    EXPECT_EQ(world->roomName(), r.leadsTo);
    if (std::string(r.button) == "oStart") {
        EXPECT_EQ(g().playerHealth, 100);
        EXPECT_EQ(g().viewMovement, 6);
    }
}

// The test name joins room and button because a button such as oButtonBack stands on several
// screens, and names within a suite must differ. The roads by oHelp and oCredits take five frames,
// the others three.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuRoads,
    ::testing::Values(Road{"rMenu", "oStart", 3, "rChapters"}, Road{"rMenu", "oStore", 3, "rCharSelection"},
                      Road{"rMenu", "oSettings", 3, "rSettings"}, Road{"rSettings", "oHelp", 5, "rHelp"},
                      Road{"rSettings", "oCredits", 5, "rCredits"}, Road{"rHelp", "oButtonSettings", 3, "rSettings"},
                      Road{"rCredits", "oButtonSettings", 3, "rSettings"}, Road{"rSocial", "oButtonBack", 3, "rMenu"},
                      Road{"rCharSelection", "oButtonBack", 3, "rMenu"}, Road{"rChapters", "oButtonBack", 3, "rMenu"},
                      Road{"rChapter3", "oButtonBack2", 3, "rChapters"}),
    [](const auto& info) { return std::string(info.param.room) + "_" + info.param.button; });

TEST_F(MenuFixture, TheHeartGoesToTheSocialScreenOnThePressItself) {
    enter("rMenu");
    auto& like = the<kestrava::oLike>();
    // No release follows: pressAt runs the frame itself, and the room has changed by the time it
    // returns.
    pressAt(like.x, like.y);
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);
    EXPECT_EQ(world->roomName(), "rSocial");
}

// ---- the back key -------------------------------------------------------------------------------

struct BackKey {
    const char* room;
    const char* leadsTo;  // "" : the game closes
};

class BackKeys : public MenuFixture, public ::testing::WithParamInterface<BackKey> {};

TEST_P(BackKeys, OnWindowsPhoneTheBackKeyLeavesAtOnce) {
    enter(GetParam().room, engine::OsKind::WinPhone, 480, 800);
    steps(3);
    world->step({InputEvent{InputEvent::Type::Back}});
    world->step();
    // An empty leadsTo is the row for the main menu, the one screen in the table where the key
    // closes the game; on the others it must not.
    if (*GetParam().leadsTo == '\0') {
        EXPECT_TRUE(world->closing());
    } else {
        EXPECT_FALSE(world->closing());
        EXPECT_EQ(world->roomName(), GetParam().leadsTo);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeys,
                         ::testing::Values(BackKey{"rMenu", ""}, BackKey{"rSettings", "rMenu"},
                                           BackKey{"rHelp", "rSettings"}, BackKey{"rCredits", "rSettings"},
                                           BackKey{"rSocial", "rMenu"}, BackKey{"rChapters", "rMenu"},
                                           BackKey{"rChapter2", "rChapters"}, BackKey{"rCharSelection", "rMenu"}),
                         [](const auto& info) { return std::string(info.param.room); });

TEST_F(MenuFixture, PhonesWithoutTheBackKeyAndTheDesktopIgnoreIt) {
    for (auto os : {engine::OsKind::Desktop, engine::OsKind::Android}) {
        enter("rMenu", os, 480, 720);
        steps(3);
        world->step({InputEvent{InputEvent::Type::Back}});
        steps(5);
        EXPECT_FALSE(world->closing());
        EXPECT_EQ(world->roomName(), "rMenu");
    }
}

// ---- sound and music ----------------------------------------------------------------------------

TEST_F(MenuFixture, MenuMusicStartsOnceAndRunsOnAcrossTheMenuScreens) {
    enter("rMenu");
    EXPECT_TRUE(playing(kestrava::kMenuMusic.name));
    tap(the<kestrava::oSettings>());
    stepsUntilLeft();
    ASSERT_EQ(world->roomName(), "rSettings");
    // Gets past the frames in which the back button ignores a release; the tap could be lost
    // otherwise.
    steps(3);
    tap(the<kestrava::oButtonBack>());
    stepsUntilLeft();
    ASSERT_EQ(world->roomName(), "rMenu");
    // rMenu has been entered twice by now, so a count of 1 shows that the running music was left
    // alone the second time.
    EXPECT_EQ(audio.timesPlayed(kestrava::kMenuMusic.name), 1) << "not started again over itself";
}

TEST_F(MenuFixture, SoundOffSilencesTheMenuMusicAndTheNextLevelAndOnRestoresThem) {
    enter("rSettings");
    auto& sound = the<kestrava::oSound>();
    EXPECT_EQ(sound.imageIndex, 1) << "the sound switch's normal look is frame 1";
    // Turning sound off works through the master gain: music goes on being played at gain 0, so
    // nothing has to be started again when the gain returns to 1.
    tap(sound);
    steps(3);
    EXPECT_EQ(g().sound, 0);
    EXPECT_EQ(audio.masterGain(), 0);
    // goTo stays in the running game, so the switch's setting is carried from room to room; enter
    // would start anew.
    world->goTo("rLevel11");
    steps(2);
    EXPECT_TRUE(playing("sndIsland")) << "the level's music runs, unheard";
    EXPECT_EQ(audio.masterGain(), 0);
    world->goTo("rSettings");
    steps(3);
    EXPECT_EQ(g().sound, 0) << "the choice holds for the run";
    tap(the<kestrava::oSound>());
    steps(3);
    EXPECT_EQ(g().sound, 1);
    EXPECT_EQ(audio.masterGain(), 1);
}

// The music switch differs from the sound switch: it stops the track itself and leaves the master
// gain at 1. After that neither the menu nor a level may start its music, until the second tap,
// which starts the menu music in rSettings without a change of room.
TEST_F(MenuFixture, MusicOffStopsEveryMusicButNotTheEffectsAndHoldsForTheRun) {
    enter("rMenu");
    ASSERT_TRUE(playing(kestrava::kMenuMusic.name));
    world->goTo("rSettings");
    steps(3);
    auto& music = the<kestrava::oMusic>();
    tap(music);
    steps(3);
    EXPECT_EQ(g().music, 0);
    EXPECT_FALSE(playing(kestrava::kMenuMusic.name));
    EXPECT_EQ(audio.masterGain(), 1) << "effects play on";

    world->goTo("rMenu");
    steps(3);
    EXPECT_FALSE(playing(kestrava::kMenuMusic.name));
    world->goTo("rLevel12");
    steps(3);
    EXPECT_FALSE(playing("sndForest"));

    world->goTo("rSettings");
    steps(3);
    tap(the<kestrava::oMusic>());
    steps(3);
    EXPECT_EQ(g().music, 1);
    EXPECT_TRUE(playing(kestrava::kMenuMusic.name));
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 2);
}

// Flashes and shakes are on unless the player spares them; the switch shows which, and a storm level
// played afterwards keeps its bolts but neither lights the sky nor tilts the view.
TEST_F(MenuFixture, SparingFlashesAndShakesHoldsForTheRunAndCalmsTheStorms) {
    enter("rSettings");
    EXPECT_EQ(g().reduceFlashes, 0) << "the rules' flashes and shakes by default";
    // Draws the room and looks for the icon's sprite at exactly the switch's position, so the same
    // picture drawn elsewhere does not count.
    auto shows = [&](std::string_view icon) {
        engine::DrawList list;
        world->draw(list);
        const auto id = world->spriteId(icon);
        const auto& b = the<kestrava::oReduceFlashes>();
        return std::ranges::any_of(list.commands, [&](const auto& c) { return c.sprite == id && c.x == b.x && c.y == b.y; });
    };
    steps(1);
    EXPECT_TRUE(shows("sFlashesOn"));
    tap(the<kestrava::oReduceFlashes>());
    steps(3);
    EXPECT_EQ(g().reduceFlashes, 1);
    EXPECT_TRUE(shows("sFlashesOff"));
    EXPECT_FALSE(shows("sFlashesOn"));

    world->goTo("rLevel21");
    int bolts = 0;
    for (int f = 0; f < 900; ++f) {
        // A shake forced in by hand at frame 300, so that the view has a reason to tilt; its angle
        // must stay 0 on that frame and after.
        if (f == 300) g().shake = 30;
        world->step();
        bolts += world->count<kestrava::objThunder_fork_complex>() > 0;
        EXPECT_EQ(world->count<kestrava::objThunder_sheet>(), 0) << "frame " << f;
        EXPECT_EQ(world->view().angle, 0) << "frame " << f;
    }
    // Without a bolt, the checks inside the loop would have passed on a calm sky and shown
    // nothing.
    EXPECT_GT(bolts, 0) << "the storm goes on";

    world->goTo("rSettings");
    steps(3);
    EXPECT_EQ(g().reduceFlashes, 1) << "the choice holds for the run";
    tap(the<kestrava::oReduceFlashes>());
    steps(3);
    EXPECT_EQ(g().reduceFlashes, 0);
}

// ---- the main menu ------------------------------------------------------------------------------

TEST_F(MenuFixture, TotalBestScoreCountsTheFirstFourChaptersOnly) {
    // Levels 20 to 24 are the fifth chapter, so a save with scores only there must total 0, in the
    // number shown and in uploaded_score alike.
    writeSave("[default]\nbestScore20=500\nbestScore24=900\n");
    enter("rMenu");
    EXPECT_EQ(the<kestrava::oBestScore>().total, 0);
    EXPECT_EQ(g().uploaded_score, 0);

    // 100 + 20 + 3 = 123, with level 19 as the last that counts and the 500 of level 20 left out.
    writeSave("[default]\nbestScore1=100\nbestScore7=20\nbestScore19=3\nbestScore20=500\n");
    enter("rMenu");
    EXPECT_EQ(the<kestrava::oBestScore>().total, 123);
    EXPECT_EQ(g().uploaded_score, 123);
}

TEST_F(MenuFixture, TheMenuCandyTurnsADegreeAFrameAndComesRound) {
    enter("rMenu");
    auto& candy = the<kestrava::oMenuCandy>();
    const double before = candy.imageAngle;
    steps(10);
    EXPECT_DOUBLE_EQ(candy.imageAngle, before + 10);
    candy.imageAngle = 359;
    steps(1);
    EXPECT_EQ(candy.imageAngle, 0);
}

TEST_F(MenuFixture, CreditsRollUpAndStartAgainFromBelow) {
    enter("rCredits");
    auto& roll = the<kestrava::oCreditsDisplay>();
    const double y0 = roll.y;
    steps(5);
    // Four pixels a frame: five frames make 20.
    EXPECT_DOUBLE_EQ(roll.y, y0 - 20);
    // The next step of 4 takes -2572 to -2576, past the limit of -2574, so the jump falls in the
    // one frame stepped here.
    roll.y = -2572;
    steps(1);
    EXPECT_DOUBLE_EQ(roll.y, 1728) << "past -2574 it jumps to the room's bottom";
}

// ---- titles -------------------------------------------------------------------------------------

TEST_F(MenuFixture, TitlesKeepTheirLanguageUntilTheScreenIsEnteredAgain) {
    enter("rSettings");
    auto& title = the<kestrava::oSettingsName>();
    const auto english = title.sprite;
    EXPECT_EQ(english, kestrava::labelSprite(*world, 142));
    auto& language = the<kestrava::oLanguage>();
    tap(language);
    steps(kestrava::oLanguage::kDelay);
    EXPECT_EQ(g().language, 1);
    EXPECT_EQ(title.sprite, english);
    // Entering the room again makes a new title, which takes its picture from the labels as they
    // are now: 355 for language 1.
    world->goTo("rSettings");
    steps(2);
    EXPECT_EQ(the<kestrava::oSettingsName>().sprite, kestrava::labelSprite(*world, 355));
}

// ---- the chapter column ------------------------------------------------------------------------

class Chapters : public MenuFixture {
protected:
    oChapterController* column = nullptr;
    // Every call starts the game anew on page 0 and refreshes `column`. The default of 25 unlocks
    // all five chapters.
    void open(int levelUnlocked = 25) {
        saveUnlocked(levelUnlocked);
        enter("rChapters");
        steps(2);
        column = world->first<oChapterController>();
        ASSERT_NE(column, nullptr);
    }
    // Time for the column to come to rest: it closes a fifth of the gap each frame, so 60 frames
    // leave about 0.0000015 of it.
    void settle() { steps(60); }
};

TEST_F(Chapters, OpensOnPageZeroWithTheButtonsAtRest) {
    open();
    settle();
    EXPECT_EQ(column->page, 0);
    for (int k = 1; k <= 5; ++k) {
        auto& b = named("oCh" + std::to_string(k));
        EXPECT_EQ(b.x, 576);
        EXPECT_EQ(b.y, 600 * k);
    }
}

TEST_F(Chapters, ASwipeTurnsAPageOnlyWhenLongerThanOneHundredPixels) {
    struct Case {
        double dy;
        int page;
    };
    // The limit is exclusive: 100 pixels leave the page as it was and 101 turn it. Each case opens
    // the screen again, so the page turned by one does not carry into the next.
    for (const Case c : {Case{-100, 0}, Case{-101, -1}, Case{100, 0}, Case{-60, 0}}) {
        open();
        swipe(c.dy);
        EXPECT_EQ(column->page, c.page) << "swipe " << c.dy;
    }
}

TEST_F(Chapters, SwipesStopAtTheFirstAndLastChapter) {
    open();
    swipe(300);
    EXPECT_EQ(column->page, 0);
    // Six swipes where four reach the last page, so the last two test the stop. Pages count
    // downwards from 0: at -4 the column has moved up by 4 * 600, which brings oCh5 from 3000 to
    // 600.
    for (int i = 0; i < 6; ++i) swipe(-300);
    EXPECT_EQ(column->page, -4);
    settle();
    EXPECT_NEAR(named("oCh5").y, 600, 1);
}

// A drag of 40 moves the column with the finger but is below the page limit, so on release it
// returns to page 0. The easing only comes near its goal, hence the tolerance at the end.
TEST_F(Chapters, AHeldColumnFollowsTheFingerAndGlidesBackOnAShortRelease) {
    open();
    pressAt(576, 900);
    moveTo(576, 860);
    // score_x is set to the finger's -40, then eased a fifth back towards the page: -32.
    EXPECT_DOUBLE_EQ(column->score_x, -32);
    releaseAt(576, 860);
    settle();
    EXPECT_NEAR(column->score_x, 0, 0.01);
}

TEST_F(Chapters, HeldArrowKeysTurnPagesButStayInTheColumn) {
    open();
    world->step({InputEvent{InputEvent::Type::KeyDown, 0, 0, engine::Key::Right}});
    steps(10);
    EXPECT_EQ(column->page, -4);
    world->step({InputEvent{InputEvent::Type::KeyUp, 0, 0, engine::Key::Right}});
    world->step({InputEvent{InputEvent::Type::KeyDown, 0, 0, engine::Key::Left}});
    steps(10);
    EXPECT_EQ(column->page, 0);
}

TEST_F(Chapters, AChapterButtonThatMovedThirtyPixelsClicksButDoesNotOpen) {
    struct Case {
        double moved;
        bool opens;
    };
    for (const Case c : {Case{30, false}, Case{29, true}}) {
        open();
        settle();
        auto& ch1 = named("oCh1");
        const double x = ch1.x, y = ch1.y;
        pressAt(x, y);
        // The column follows the finger; the button is moved by hand to the exact distance.
        ch1.y = y - c.moved;
        // The button measures its travel from tempy, so setting tempy to the old y and moving the
        // button by c.moved gives exactly 30 or 29. The cast holds because oCh1 is a
        // ChapterButton.
        auto* button = static_cast<kestrava::ChapterButton*>(&ch1);
        button->tempy = y;
        releaseAt(x, ch1.y);
        EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);
        EXPECT_EQ(stepsUntilLeft(5) > 0, c.opens) << c.moved;
        audio.clearLog();
    }
}

struct Unlock {
    int levelUnlocked;
    int openChapters;  // chapters 1..n open
};

class ChapterLocks : public Chapters, public ::testing::WithParamInterface<Unlock> {};

TEST_P(ChapterLocks, ChaptersOpenAsTheirFirstLevelIsUnlocked) {
    open(GetParam().levelUnlocked);
    for (int k = 1; k <= 5; ++k) {
        auto* b = static_cast<kestrava::ChapterButton*>(&named("oCh" + std::to_string(k)));
        // `locked` is 0 for an open chapter. Comparing two truth values checks both sides at once:
        // chapters up to the number must be open and the later ones shut.
        EXPECT_EQ(b->locked == 0, k <= GetParam().openChapters) << "chapter " << k;
    }
}

// The values sit on both sides of a chapter's first level: 5 and 6 for chapter 2, 19 and 20 for
// chapter 5.
INSTANTIATE_TEST_SUITE_P(Saves, ChapterLocks,
                         ::testing::Values(Unlock{1, 1}, Unlock{5, 1}, Unlock{6, 2}, Unlock{16, 4}, Unlock{19, 4},
                                           Unlock{20, 5}, Unlock{25, 5}));

TEST_F(Chapters, ALockedChapterClicksAndStaysShut) {
    open(1);
    settle();
    auto& ch2 = named("oCh2");
    tap(ch2);
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);
    EXPECT_EQ(stepsUntilLeft(10), -1);
}

// ---- level buttons ------------------------------------------------------------------------------

struct LevelList {
    int levelUnlocked;
    const char* room;
    std::vector<int> present;  // level indices with a button
    int locks;                 // lock marks in the room
};

class LevelLists : public MenuFixture, public ::testing::WithParamInterface<LevelList> {};

TEST_P(LevelLists, ButtonsStandForUnlockedLevelsAndLockMarksForTheRest) {
    const LevelList c = GetParam();
    saveUnlocked(c.levelUnlocked);
    enter(c.room);
    steps(1);
    std::vector<int> present;
    world->forEach<kestrava::oLevelSelect>([&](kestrava::oLevelSelect& b) { present.push_back(b.level); });
    EXPECT_EQ(present, c.present);
    EXPECT_EQ(world->count<kestrava::oLevelLocked>(), c.locks);
}

// The lock count is the number of marks in the room, not of missing buttons: with 25 unlocked,
// rChapter5 has all five buttons and still five marks, and rChapter4 has four of each.
INSTANTIATE_TEST_SUITE_P(
    Saves, LevelLists,
    ::testing::Values(LevelList{1, "rChapter1", {1}, 4}, LevelList{6, "rChapter2", {6}, 5},
                      LevelList{20, "rChapter5", {20}, 5}, LevelList{25, "rChapter4", {16, 17, 18, 19}, 4},
                      LevelList{25, "rChapter5", {20, 21, 22, 23, 24}, 5}));

TEST(LevelButtons, LeadToTheirLevelsAndShowTheirPlaceInTheChapter) {
    // Level 1 is the exception: its button goes to the controls screen, which then leads on to
    // rLevel11.
    EXPECT_EQ(kestrava::levelButtonRoom(1), "rControls");
    EXPECT_EQ(kestrava::levelButtonRoom(5), "rBoss1");
    EXPECT_EQ(kestrava::levelButtonRoom(19), "rLevel44");
    EXPECT_EQ(kestrava::levelButtonRoom(20), "rLevel51");
    EXPECT_EQ(kestrava::levelButtonRoom(24), "rBoss5");
    EXPECT_EQ(kestrava::placeInChapter(19), 4);
    // Chapter 4 has only four levels, 16 to 19. Counting in fives throughout would make 20 its
    // fifth; instead 20 is the first of chapter 5 and 24 the fifth.
    EXPECT_EQ(kestrava::placeInChapter(20), 1);
    EXPECT_EQ(kestrava::placeInChapter(24), 5);
}

TEST_F(MenuFixture, ALevelButtonEntersItsLevelTwoFramesAfterTheRelease) {
    saveUnlocked(25);
    enter("rChapter2");
    steps(2);
    kestrava::oLevelSelect* third = nullptr;
    world->forEach<kestrava::oLevelSelect>([&](kestrava::oLevelSelect& b) {
        // Chapter 2 begins at level 6, so 8 is its third: it shows sNumber3 and leads to rLevel23.
        if (b.level == 8) third = &b;
    });
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->textToDraw, world->spriteId("sNumber3"));
    pressAt(third->x, third->y);
    EXPECT_EQ(third->imageIndex, 1);
    releaseAt(third->x, third->y);
    EXPECT_EQ(stepsUntilLeft(), 2);
    EXPECT_EQ(world->roomName(), "rLevel23");
}

// ---- the controls screen and the road into 1-1 --------------------------------------------------

TEST_F(MenuFixture, TheControlsScreenLeadsIntoLevelOneAfterThreeSecondsOrAtATouch) {
    enter("rControls");
    // The limit is raised to 200 because the default of 30 frames would give up before kShowFor is
    // reached.
    EXPECT_EQ(stepsUntilLeft(200), kestrava::oSelectController::kShowFor);
    EXPECT_EQ(world->roomName(), "rLevel11");

    enter("rControls");
    steps(10);
    pressAt(576, 864);
    steps(1);
    EXPECT_EQ(world->roomName(), "rLevel11");
}

TEST_F(MenuFixture, FromTheMainMenuWithTapsOnlyIntoLevelOneOne) {
    enter("rMenu");
    steps(5);
    tap(the<kestrava::oStart>());
    stepsUntilLeft();
    ASSERT_EQ(world->roomName(), "rChapters");
    steps(40);
    tap(named("oCh1"));
    stepsUntilLeft();
    ASSERT_EQ(world->roomName(), "rChapter1");
    steps(3);
    tap(the<kestrava::oLevelSelect>());
    stepsUntilLeft();
    ASSERT_EQ(world->roomName(), "rControls");
    stepsUntilLeft(200);
    EXPECT_EQ(world->roomName(), "rLevel11");
    EXPECT_TRUE(playing("sndIsland"));
    EXPECT_FALSE(playing(kestrava::kMenuMusic.name));
}

TEST_F(MenuFixture, ThePauseBoxsLevelsButtonLandsOnAWorkingChapterScreen) {
    // With 7 unlocked, chapter 2 is open and holds levels 6 and 7, which is where the two buttons
    // at the end come from.
    saveUnlocked(7);
    enter("rLevel12");
    steps(200);
    auto& pause = the<kestrava::oPause>();
    tap(pause);
    // The box slides in from the right and comes to rest in the middle of the view.
    steps(30);
    auto& levels = the<kestrava::oButtonLevels>();
    tap(levels);
    stepsUntilLeft();
    ASSERT_EQ(world->roomName(), "rChapters");
    EXPECT_TRUE(playing(kestrava::kMenuMusic.name));
    steps(40);
    auto* ch2 = static_cast<kestrava::ChapterButton*>(&named("oCh2"));
    EXPECT_EQ(ch2->locked, 0);
    // Turns one page, which brings oCh2 from 1200 to 600 before it is tapped.
    swipe(-300);
    steps(40);
    tap(*ch2);
    stepsUntilLeft();
    EXPECT_EQ(world->roomName(), "rChapter2");
    EXPECT_EQ(world->count<kestrava::oLevelSelect>(), 2);
}

// ---- menu clouds --------------------------------------------------------------------------------

TEST_F(MenuFixture, RandomRightwardCloudsStartAtOnceAndEverySixHundredFrames) {
    enter("rMenu");
    // Clears the room's own creator and clouds, and steps once, so that the clouds counted below
    // come from the creator made after it.
    world->forEach<kestrava::oMenuCloudCreator>([](auto& c) { c.destroy(); });
    world->forEach<kestrava::oMenuCloud>([](auto& c) { c.destroy(); });
    world->step();
    world->create<kestrava::oMenuCloudCreator>(0, 0);
    std::vector<int> starts;
    long long seen = 0;
    for (int f = 1; f <= 1300; ++f) {
        world->step();
        world->forEach<kestrava::oMenuCloud>([&](kestrava::oMenuCloud& c) {
            // Serials rise with creation, so a cloud above the highest one seen is new; each cloud
            // is recorded once, on its first frame.
            if (c.serial() <= seen) return;
            seen = c.serial();
            starts.push_back(f);
            // Its depth row: small, slow and low, or large, fast and high.
            const auto& depth = kestrava::menuCloudDepth(static_cast<int>(c.hspeed()));
            EXPECT_EQ(c.y, depth.y);
            EXPECT_EQ(c.scale, depth.scale);
            EXPECT_EQ(c.imageXscale, depth.scale);
        });
    }
    EXPECT_EQ(starts, (std::vector<int>{1, 601, 1201}));
}

TEST_F(MenuFixture, FixedCloudsCrossForEverAndLeftwardCloudsHandOn) {
    enter("rMenu");
    auto& fast = the<kestrava::oMenuCloud3>();
    EXPECT_EQ(fast.hspeed(), 3);
    EXPECT_EQ(fast.y, 230);
    EXPECT_DOUBLE_EQ(fast.imageXscale, 1.4);
    // Past the right edge it is put back at the left one, and moves on from there in the same frame.
    fast.x = 1653;
    steps(1);
    EXPECT_EQ(fast.x, -500 + 3);

    auto& left = the<kestrava::oMenuClouds>();
    EXPECT_TRUE(left.hspeed() == -4 || left.hspeed() == -6);
    EXPECT_TRUE(left.y == 312 || left.y == 560);
    const long long first = left.serial();
    // Just past -500 on the left, the cloud goes and another takes its place beyond the right
    // side; the count of 1 shows that neither both nor none remain.
    left.x = -501;
    steps(1);
    ASSERT_EQ(world->count<kestrava::oMenuClouds>(), 1);
    auto& next = the<kestrava::oMenuClouds>();
    EXPECT_NE(next.serial(), first);
    EXPECT_GT(next.x, 1600);
}

}  // namespace

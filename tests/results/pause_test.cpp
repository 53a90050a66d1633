// Pausing a level: the pause button, the pause box's slide over the frozen level, the ship that
// stays awake but hidden, the way back into the level, and the ways out of it.
#include <set>

#include "level/controller.h"
#include "player/fire.h"
#include "results/buttons.h"
#include "results/pause.h"
#include "tests/results/results_fixture.h"

namespace {

using kestrava::oPause;
using kestrava::oPauseBox;
using kestrava::oPlayer;
using resultstest::ResultsFixture;

struct PauseTest : ResultsFixture {
    // The pause box's resting place in the view.
    double restX() { return view().x + view().w / 2 - 436; }
    double restY() { return view().y + view().h / 2 - 493; }

    oPauseBox& pauseByTap() {
        oPause* button = world->first<oPause>();
        EXPECT_NE(button, nullptr);
        tap(*button);
        oPauseBox* box = world->first<oPauseBox>();
        EXPECT_NE(box, nullptr);
        return *box;
    }

    // Serial numbers tell one shot from another, so two sets taken some frames apart differ as
    // soon as a shot was fired or has gone. Sleeping bullets are left out.
    std::set<long long> bulletsNow() {
        std::set<long long> out;
        for (const engine::Instance* i : world->allInstances())
            if (i->is<kestrava::oPlayerBullet1>() && i->active()) out.insert(i->serial());
        return out;
    }
};

// A press changes the picture and does no more; the pause comes with a release on the button.
// Sliding off brings the normal picture back, and letting go there opens nothing.
TEST_F(PauseTest, TheButtonSitsTopRightAndShowsItsPressedPictureWhileHeld) {
    level(5);
    oPause* button = world->first<oPause>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x, view().x + view().w - 60);
    EXPECT_EQ(button->y, view().y + 60);
    press(*button);
    EXPECT_EQ(button->imageIndex, oPause::kPressed);
    EXPECT_FALSE(world->exists<oPauseBox>());
    const engine::Vec2 away = view().roomToDisplay(view().x + 400, view().y + 700);
    world->step({touch(engine::InputEvent::Type::Move, away)});
    EXPECT_EQ(button->imageIndex, oPause::kNormal);
    world->step({touch(engine::InputEvent::Type::Release, away)});
    EXPECT_FALSE(world->exists<oPauseBox>());
}

// The box comes in from the right, 1040 px off its resting place, at 80 px a frame: 1040 / 80 = 13
// moves. The first belongs to the frame of the release, so 11 more leave it 80 px short and the
// next one lands it exactly. Its height is right from the start.
TEST_F(PauseTest, TheBoxSlidesInOverAFrozenLevelInThirteenMoves) {
    level(200);
    view().angle = 0.9;  // a shake in progress
    oPause* button = world->first<oPause>();
    ASSERT_NE(button, nullptr);
    press(*button);
    release(*button);  // the box is made in this frame and makes its first move in it
    const auto* box = world->first<oPauseBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);
    EXPECT_EQ(view().angle, 0);
    EXPECT_EQ(box->y, restY());
    EXPECT_EQ(box->x, restX() + 1040 - 80);
    steps(11);
    EXPECT_EQ(box->x, restX() + 80);
    steps(1);
    EXPECT_EQ(box->x, restX());
    steps(10);
    EXPECT_EQ(box->x, restX());
    EXPECT_EQ(box->hspeed(), 0);

    EXPECT_EQ(g().paused, 1);
    EXPECT_EQ(g().viewMovement, 0);
    EXPECT_EQ(world->background(0).vspeed, 0);
    EXPECT_EQ(ship()->vspeed(), 0);
    EXPECT_FALSE(ship()->visible);
    // The controller and the pause button are asleep, not destroyed, and exists() passes over
    // sleeping instances. The resume wakes both again.
    EXPECT_FALSE(world->exists<kestrava::LevelController>());
    EXPECT_FALSE(world->exists<oPause>());
    EXPECT_EQ(world->count<kestrava::oDarken>(), 1);
    struct Place {
        const char* button;
        double dx, dy;
    };
    for (const Place& p : {Place{"oButtonClose", 788, 391}, Place{"oButtonLevels", 214, 791},
                           Place{"oButtonPlay", 434, 791}, Place{"oButtonRestart", 655, 791}}) {
        const engine::Instance* b = world->first(engine::Kinds::registry().find(p.button));
        ASSERT_NE(b, nullptr) << p.button;
        EXPECT_EQ(b->x, box->x + p.dx) << p.button;
        EXPECT_EQ(b->y, box->y + p.dy) << p.button;
    }
    const double top = view().y;
    steps(30);
    EXPECT_EQ(view().y, top);
}

TEST_F(PauseTest, TheShipIsHiddenAndHeldButGoesOnFiringWithItsPickupHeld) {
    level(20);  // still flying in: its fire starts at frame 90 and its entry ends at 150
    oPlayer* s = ship();
    ASSERT_NE(s, nullptr);
    s->bulletType = 4;
    // The pickup gets 100 frames, and just a few of them pass before the pause takes hold, so the
    // value the box keeps in tempAlarm has to be above 90.
    s->timer[oPlayer::kPickupEnd] = 100;
    world->step();
    pauseByTap();
    EXPECT_FALSE(s->visible);
    EXPECT_EQ(s->canDrag, 0);
    EXPECT_EQ(s->dragged, 0);
    const double heldAt = world->first<oPauseBox>()->tempAlarm;
    EXPECT_GT(heldAt, 90);

    // 250 frames outlast both the rest of the pickup and the ship's entry. The ship stays awake
    // meanwhile, so its timer has to be held at the kept value, or the pickup would end during the
    // pause.
    steps(250);
    ASSERT_EQ(ship(), s);
    EXPECT_TRUE(s->active());
    EXPECT_FALSE(s->visible);
    EXPECT_EQ(s->timer[oPlayer::kPickupEnd], heldAt);
    EXPECT_EQ(s->bulletType, 4);
    // The end of the entry does not hand the hidden ship back to the finger.
    EXPECT_EQ(s->canDrag, 0);
    const double x = s->x;
    // A full drag, from press to release, must leave the hidden ship where it is.
    world->step({touch(engine::InputEvent::Type::Press, {240, 600})});
    world->step({touch(engine::InputEvent::Type::Move, {100, 650})});
    world->step({touch(engine::InputEvent::Type::Release, {100, 650})});
    EXPECT_EQ(s->x, x);
    // Its shots go on flying beneath the darkening.
    const auto before = bulletsNow();
    steps(10);
    const auto after = bulletsNow();
    EXPECT_FALSE(after.empty());
    EXPECT_NE(before, after);
}

TEST_F(PauseTest, ASecondPauseCannotBeOpened) {
    level(200);
    oPause* button = world->first<oPause>();
    ASSERT_NE(button, nullptr);
    tap(*button);
    ASSERT_EQ(world->count<oPauseBox>(), 1);
    tap(*button);  // where the pause button was: it sleeps with the level
    steps(15);
    EXPECT_EQ(world->count<oPauseBox>(), 1);
    // Losing focus is the second way into a pause and must be refused just as the button is. The
    // single click counted below belongs to the first tap, so a refused pause is silent too.
    kestrava::pauseOnFocusLoss(*world);
    EXPECT_EQ(world->count<oPauseBox>(), 1);
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);
}

class ResumeButtons : public PauseTest, public ::testing::WithParamInterface<std::string> {};

// Both buttons take the same course: for nine frames after the release the level stays paused, and
// in the tenth the box, its buttons and the darkening go and the level wakes.
TEST_P(ResumeButtons, TheLevelGoesOnAtTheFixedSpeedsTenFramesAfterTheRelease) {
    level(200);
    g().shake = 0;
    // The -3 differs from the -1 expected after the resume, which shows that the scroll speed is
    // set afresh and not put back to what it was.
    world->background(0).vspeed = -3;
    ship()->timer[oPlayer::kPickupEnd] = 500;
    pauseByTap();
    steps(20);
    const double held = ship()->timer[oPlayer::kPickupEnd];
    EXPECT_GT(held, 490);
    engine::Instance* button = world->first(engine::Kinds::registry().find(GetParam()));
    ASSERT_NE(button, nullptr);
    tap(*button);
    steps(9);
    EXPECT_TRUE(world->exists<oPauseBox>());
    EXPECT_EQ(g().paused, 1);
    steps(1);

    EXPECT_FALSE(world->exists<oPauseBox>());
    EXPECT_FALSE(world->exists<kestrava::oDarken>());
    for (const char* b : {"oButtonClose", "oButtonLevels", "oButtonPlay", "oButtonRestart"})
        EXPECT_FALSE(world->exists(engine::Kinds::registry().find(b))) << b;
    EXPECT_EQ(g().paused, 0);
    EXPECT_EQ(g().viewMovement, 6);
    EXPECT_EQ(world->background(0).vspeed, -1);
    oPlayer* s = ship();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->visible);
    EXPECT_EQ(s->canDrag, 1);
    // y grows downwards, so -6 makes the ship climb at the same 6 px a frame as the view.
    EXPECT_EQ(s->vspeed(), -6);
    EXPECT_TRUE(world->exists<kestrava::LevelController>());
    EXPECT_TRUE(world->exists<oPause>());
    // The pickup counts down again from where the pause held it.
    EXPECT_EQ(s->timer[oPlayer::kPickupEnd], held - 1);

    const double top = view().y;
    steps(5);
    EXPECT_EQ(view().y, top - 30);
    EXPECT_EQ(world->roomName(), "rLevel11");
}

INSTANTIATE_TEST_SUITE_P(PlayAndClose, ResumeButtons, ::testing::Values("oButtonPlay", "oButtonClose"));

// The values are chosen so that banking would show: the total would become 36 and the best at
// least 900. oButtonLevels waits one frame, so the room is still the level right after the tap and
// changes with the next step.
TEST_F(PauseTest, LeavingFromThePauseBoxBanksNothing) {
    level(200);
    g().totalCandies = 30;
    g().tempCandies = 6;
    g().levelScore[1] = 900;
    g().bestScore[1] = 10;
    pauseByTap();
    steps(15);
    tap(*world->first<kestrava::oButtonLevels>());
    EXPECT_EQ(world->roomName(), "rLevel11");
    steps(1);
    ASSERT_EQ(world->roomName(), "rChapters");
    EXPECT_EQ(g().totalCandies, 30);
    EXPECT_EQ(g().bestScore[1], 10);
    EXPECT_EQ(saved("totalCandies"), std::nullopt);
    EXPECT_EQ(saved("bestScore1"), std::nullopt);
    EXPECT_EQ(g().paused, 0);
    EXPECT_EQ(g().playerHealth, 100);
    EXPECT_EQ(g().viewMovement, 6);
    EXPECT_TRUE(playing("sndUIBg"));
}

TEST_F(PauseTest, RestartFromThePauseBoxStartsTheLevelAfresh) {
    level(200);
    g().playerHealth = 20;
    pauseByTap();
    steps(15);
    tap(*world->first<kestrava::oButtonRestart>());
    // The restart button waits ten frames, so after nine the pause box is still up and the tenth
    // brings the fresh room.
    steps(9);
    EXPECT_TRUE(world->exists<oPauseBox>());
    steps(1);
    EXPECT_EQ(world->roomName(), "rLevel11");
    EXPECT_LE(world->roomFrame(), 1);
    EXPECT_EQ(g().paused, 0);
    EXPECT_EQ(g().playerHealth, 100);
    EXPECT_EQ(g().viewMovement, 6);
    EXPECT_FALSE(world->exists<oPauseBox>());
    EXPECT_EQ(saved("totalCandies"), std::nullopt);
}

// The run's 450 points already beat the stored 77, yet the box shows 77: the best changes when a
// run is banked, not while it is being played.
TEST_F(PauseTest, TheBoxShowsTheLevelsNameAndItsStoredBestScore) {
    level(200);
    g().bestScore[1] = 77;
    g().levelScore[1] = 450;
    auto& box = pauseByTap();
    steps(15);
    const engine::DrawList list = drawn();
    EXPECT_EQ(pictureAt(list, box.x, box.y), "sPauseBox");
    const auto name = textAt(list, box.x + 495, box.y + 490);
    const auto best = textAt(list, box.x + 490, box.y + 570);
    ASSERT_TRUE(name && best);
    EXPECT_EQ(name->text, "1-1");
    EXPECT_EQ(best->text, "77");
    EXPECT_EQ(best->font, "font1");
    EXPECT_EQ(best->colour, engine::kWhite);
}

TEST_F(PauseTest, TheShipThatTheFinishSendsOutKeepsItsFlightThroughAPause) {
    level(200);
    oPlayer* s = ship();
    ASSERT_NE(s, nullptr);
    // As the finish line leaves it: no control, no fire, climbing 12 px a frame faster than the view.
    s->clampPos = 800;
    s->canDrag = 0;
    s->canPlayerShoot = 0;
    // The usual resume gives the ship a speed of -6 and sets canDrag to 1, as ResumeButtons
    // checks. This ship is on its way out, so it must come back with its own -18, the view's 6
    // plus 12, and still without control.
    s->setVspeed(-18);
    pauseByTap();
    steps(15);
    tap(*world->first<kestrava::oButtonPlay>());
    steps(10);
    ASSERT_FALSE(world->exists<oPauseBox>());
    EXPECT_EQ(s->vspeed(), -18);
    EXPECT_EQ(s->canDrag, 0);
    EXPECT_TRUE(s->visible);
}

struct BackKeyCase {
    engine::OsKind os;
    std::string roomAfter;
};

class BackKey : public ResultsFixture, public ::testing::WithParamInterface<BackKeyCase> {};

// The room is read right after the one step that carries the key, so on WinPhone the change comes
// at once, without the delay of the buttons. On the other two systems the room stays the same.
TEST_P(BackKey, OnlyWindowsPhonesBackKeyLeavesTheLevelForTheMenu) {
    level(100, GetParam().os);
    g().playerHealth = 40;
    engine::InputEvent back;
    back.type = engine::InputEvent::Type::Back;
    world->step({back});
    EXPECT_EQ(world->roomName(), GetParam().roomAfter);
    EXPECT_EQ(g().playerHealth, 40) << "the menu's start button resets health, not the back key";
}

INSTANTIATE_TEST_SUITE_P(Systems, BackKey,
                         ::testing::Values(BackKeyCase{engine::OsKind::WinPhone, "rMenu"},
                                           BackKeyCase{engine::OsKind::Android, "rLevel11"},
                                           BackKeyCase{engine::OsKind::Desktop, "rLevel11"}));

// On the menu the event opens no box; in a running level it opens one, with the button's click.
// Getting the focus back does not resume the level, and a second loss adds no second box.
TEST_F(PauseTest, LosingFocusPausesARunningLevelOnly) {
    const std::vector<engine::InputEvent> lost{{engine::InputEvent::Type::FocusLost}};
    enter("rMenu");
    steps(3);
    steps(1, lost);
    EXPECT_FALSE(world->exists<oPauseBox>());

    level(100);
    steps(1, lost);
    ASSERT_EQ(world->count<oPauseBox>(), 1);
    EXPECT_EQ(g().paused, 1);
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);
    EXPECT_FALSE(world->hasFocus());
    steps(1, {{engine::InputEvent::Type::FocusGained}});
    EXPECT_TRUE(world->hasFocus());
    EXPECT_EQ(g().paused, 1) << "the level waits for the player to resume it";
    steps(1, lost);
    EXPECT_EQ(world->count<oPauseBox>(), 1);

    // A level that has ended cannot be paused.
    level(100);
    openWinBox();
    steps(1, lost);
    EXPECT_FALSE(world->exists<oPauseBox>());
}

}  // namespace

// The result buttons, touched where the player sees them: the pressed look, the click, the delay
// before the screen changes, and where each one leads with which values reset.
#include <algorithm>

#include "results/buttons.h"
#include "tests/results/results_fixture.h"

namespace {

using resultstest::ResultsFixture;

struct ButtonCase {
    std::string room;    // where the level is won
    std::string button;  // oButtonLevels, oButtonRestart, oButtonNext
    int delay;           // frames from the release to the change of room
    std::string leadsTo;
    bool menuMusic;      // the chapter select's music starts with the release or the change
};

std::ostream& operator<<(std::ostream& os, const ButtonCase& c) { return os << c.room << " " << c.button; }

class WinButtons : public ResultsFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(WinButtons, ReleaseClicksAndTheRoomChangesAfterTheButtonsDelay) {
    const ButtonCase c = GetParam();
    enter(c.room);
    steps(2);
    g().viewMovement = 0;
    auto& box = openWinBox();
    ASSERT_TRUE(stepUntil([&] { return box.created == 1; }, 300));
    g().playerHealth = 35;
    g().shake = 12;
    g().viewMovementTemp = 6;

    engine::Instance* button = world->first(engine::Kinds::registry().find(c.button));
    ASSERT_NE(button, nullptr);
    press(*button);
    EXPECT_FALSE(button->visible);  // the press hides it; the box shows its pressed look there
    engine::DrawList list;
    world->draw(list);
    EXPECT_TRUE(std::any_of(list.commands.begin(), list.commands.end(), [&](const engine::DrawCommand& cmd) {
        return cmd.sprite == button->sprite && cmd.frame == kestrava::BoxButton::kPressed && cmd.x == button->x &&
               cmd.y == button->y;
    }));
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 0);
    release(*button);
    EXPECT_TRUE(button->visible);
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);

    const long long frameBefore = world->roomFrame();
    steps(c.delay - 1);
    EXPECT_EQ(world->roomName(), c.room);
    EXPECT_EQ(world->roomFrame(), frameBefore + c.delay - 1);
    EXPECT_EQ(g().playerHealth, 35);
    steps(1);
    EXPECT_EQ(world->roomName(), c.leadsTo);
    EXPECT_LE(world->roomFrame(), 1) << "a fresh room";
    EXPECT_FALSE(world->exists<kestrava::oWinBox>());
    EXPECT_EQ(g().playerHealth, 100);
    EXPECT_EQ(g().shake, 0);
    EXPECT_EQ(g().paused, 0);
    if (c.leadsTo.starts_with("rLevel") || c.leadsTo.starts_with("rBoss")) {
        EXPECT_EQ(g().viewMovement, 6);
    }
    EXPECT_EQ(playing("sndUIBg"), c.menuMusic);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, WinButtons,
    ::testing::Values(ButtonCase{"rLevel11", "oButtonLevels", 1, "rChapters", true},
                      ButtonCase{"rLevel11", "oButtonRestart", 10, "rLevel11", false},
                      ButtonCase{"rLevel11", "oButtonNext", 10, "rLevel12", false},
                      ButtonCase{"rLevel14", "oButtonNext", 10, "rBoss1", false},
                      // After the game's last fight the credits roll, to the menu's music.
                      ButtonCase{"rBoss5", "oButtonNext", 10, "rCredits", true}));

TEST_F(ResultsFixture, ATouchThatSlidesOffAButtonLeavesItUntouched) {
    level();
    g().viewMovement = 0;
    auto& box = openWinBox();
    ASSERT_TRUE(stepUntil([&] { return box.created == 1; }, 300));
    auto* restart = world->first<kestrava::oButtonRestart>();
    ASSERT_NE(restart, nullptr);

    press(*restart);
    EXPECT_FALSE(restart->visible);
    const engine::Vec2 away = view().roomToDisplay(box.x + 100, box.y + 100);
    world->step({touch(engine::InputEvent::Type::Move, away)});
    EXPECT_TRUE(restart->visible);
    world->step({touch(engine::InputEvent::Type::Release, away)});
    steps(20);
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 0);
    EXPECT_EQ(world->roomName(), "rLevel11");
    EXPECT_TRUE(world->exists<kestrava::oWinBox>());
}

TEST_F(ResultsFixture, TheLevelsButtonCutsTheClickShortWithTheMenusMusic) {
    level();
    g().viewMovement = 0;
    auto& box = openWinBox();
    ASSERT_TRUE(stepUntil([&] { return box.created == 1; }, 300));
    tap(*world->first<kestrava::oButtonLevels>());
    EXPECT_EQ(audio.timesPlayed("sndUIButton"), 1);
    EXPECT_FALSE(playing("sndUIButton"));
    EXPECT_TRUE(playing("sndUIBg"));
}

}  // namespace

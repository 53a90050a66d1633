// Fitting the views to the display: the view's size, its left edge, whether it may follow the ship
// sideways, and where each kind of room opens.
#include <gtest/gtest.h>

#include "core/display.h"
#include "tests/game_fixture.h"

namespace {

using gametest::GameFixture;

struct Display {
    const char* name;
    engine::OsKind os;
    int w, h;
    double viewW, viewH, left, canMove, menuTop, firstLevelTop;
};

class Fitting : public GameFixture, public ::testing::WithParamInterface<Display> {};

TEST_P(Fitting, FitsEveryRoomToTheDisplay) {
    const auto& d = GetParam();
    enter("rMenu", d.os, d.w, d.h);
    const auto& v = world->view();
    EXPECT_EQ(v.w, d.viewW);
    EXPECT_EQ(v.h, d.viewH);
    EXPECT_EQ(v.x, d.left);
    EXPECT_EQ(v.y, d.menuTop);
    EXPECT_EQ(v.angle, 0);
    EXPECT_TRUE(v.visible);
    EXPECT_EQ(g().viewCanMove, d.canMove);
    // The port covers the whole display (desktops count as 480 x 720).
    const bool desktop = d.os == engine::OsKind::Desktop || d.os == engine::OsKind::Browser;
    EXPECT_EQ(v.portX, 0);
    EXPECT_EQ(v.portY, 0);
    EXPECT_EQ(v.portW, desktop ? 480 : d.w);
    EXPECT_EQ(v.portH, desktop ? 720 : d.h);

    const auto level = world->roomView("rLevel11");
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->y, d.firstLevelTop);
    EXPECT_EQ(level->x, d.left);
    EXPECT_EQ(level->w, d.viewW);
    // The start room keeps the view its map gives; it is left before the fitting matters.
    EXPECT_FALSE(world->roomView("rStart").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Display, Fitting,
    ::testing::Values(
        // name                    os                          display     view        left  move  menu  level 1
        Display{"Desktop", engine::OsKind::Desktop, 480, 720, 960, 1440, 96, 1, 144, 8800},
        Display{"DesktopIgnoresItsScreen", engine::OsKind::Desktop, 768, 1024, 960, 1440, 96, 1, 144, 8800},
        Display{"Browser", engine::OsKind::Browser, 1920, 1080, 960, 1440, 96, 1, 144, 8800},
        Display{"PhoneTallerThan2by3", engine::OsKind::Ios, 640, 1136, 960, 1704, 96, 1, 12, 8668},
        Display{"TabletWiderThan2by3", engine::OsKind::Ios, 768, 1024, 1080, 1440, 36, 0, 144, 8800},
        Display{"PhoneExactly2by3", engine::OsKind::Android, 320, 480, 960, 1440, 96, 1, 144, 8800},
        Display{"PhoneRoundsToTheNearestPixel", engine::OsKind::Android, 1080, 1920, 960, 1707, 96, 1, 10.5, 8666.5},
        Display{"LandscapeTablet", engine::OsKind::WinPhone, 1024, 768, 1920, 1440, -384, 0, 144, 8800}),
    [](const auto& info) { return std::string(info.param.name); });

struct Opening {
    const char* room;
    double top;
};
class LevelOpening : public GameFixture, public ::testing::WithParamInterface<Opening> {};

TEST_P(LevelOpening, OpensAtTheBottomOfTheLevelByItsPlaceInTheChapter) {
    enter(GetParam().room);
    EXPECT_EQ(world->view().y, GetParam().top);
    EXPECT_EQ(world->view().x, 96);
    EXPECT_EQ(world->view().h, 1440);
    // The room is as high as its start height: the view opens 144 px above the room's bottom edge.
    EXPECT_EQ(world->roomHeight() - (world->view().y + world->view().h), 144);
}

INSTANTIATE_TEST_SUITE_P(Display, LevelOpening,
                         ::testing::Values(Opening{"rLevel11", 8800}, Opening{"rLevel51", 8800}, Opening{"rBoss3", 8800},
                                           Opening{"rBoss4", 8800}, Opening{"rLevel22", 23000 - 1584},
                                           Opening{"rLevel53", 61245 - 1584}, Opening{"rLevel44", 80233 - 1584}),
                         [](const auto& info) { return std::string(info.param.room); });

}  // namespace

// The road from launch to the main menu, the start values of the game state, and --room.
#include <gtest/gtest.h>

#include "core/startup.h"
#include "tests/game_fixture.h"

namespace {

using gametest::GameFixture;
using StartUp = GameFixture;

// Nothing is stepped after the launch, so these values must be in place before the first frame
// runs.
TEST_F(StartUp, GivesTheGameStateItsStartValues) {
    launch();
    const auto& s = g();
    EXPECT_EQ(s.playerHealth, 100);
    EXPECT_EQ(s.viewMovement, 6);
    EXPECT_EQ(s.viewMovementTemp, 6);
    EXPECT_EQ(s.viewCanMove, 1);
    EXPECT_EQ(s.expression.name, "sFaceNormal");
    EXPECT_EQ(s.bulletPickupTime, 600);
    EXPECT_EQ(s.bgSpawnTime, 300);
    EXPECT_EQ(s.turrentRot, 1);
    EXPECT_EQ(s.powerStrength, 5);
    EXPECT_EQ(s.enemyBulPower, 2);
    EXPECT_EQ(s.enemyPower, 5);
    EXPECT_EQ(s.shooter1S, 100);
    EXPECT_EQ(s.snakeMo2H, 9);
    EXPECT_EQ(s.sound, 1);
    EXPECT_EQ(s.achieve_system, 0);
    EXPECT_EQ(s.UStart, 140);
    auto* control = world->first<kestrava::oScreenControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->heights.posL1, 10384);
    EXPECT_EQ(control->heights.posL4, 80233);

    // The dump names every global by its own name and nothing of the game's bookkeeping.
    const auto dump = world->dump()["globals"];
    // The names are a sample from the dump, not the whole list, so a new global needs no change
    // here. The start-up's own note of which room comes next must stay out of the dump.
    for (const char* name : {"playerHealth", "levelUnlocked", "bestScore", "UControllerDes", "achieve_system", "levelName"})
        EXPECT_TRUE(dump.contains(name)) << name;
    EXPECT_FALSE(dump.contains("roomAfterStartUp"));
}

// Rooms are expected at frames 3, 153 and 333, so the 400-frame loop also watches 67 frames of the
// menu, where one more room change would add an entry and fail the comparison.
TEST_F(StartUp, ReachesTheMainMenuThroughTheLogoAndLoadingScreensUntouched) {
    launch();
    EXPECT_EQ(world->roomName(), "rStart");
    // A finger on the glass shortens nothing.
    const std::vector<engine::InputEvent> tap{{engine::InputEvent::Type::Press, 240, 360},
                                              {engine::InputEvent::Type::Release, 240, 360}};
    std::vector<std::pair<long long, std::string>> road;
    for (int f = 1; f <= 400; ++f) {
        // Press and release arrive in the same step, on frames 20, 40, 60 and so on. Several taps
        // therefore fall in the logo and loading rooms, and a screen cut short by one would show
        // up as an earlier frame number in the road.
        world->step(f % 20 == 0 ? tap : std::vector<engine::InputEvent>{});
        if (road.empty() || road.back().second != world->roomName()) road.emplace_back(world->frame(), world->roomName());
    }
    const std::vector<std::pair<long long, std::string>> expected{
        {1, "rStart"}, {3, "rCompanyLogo"}, {3 + 150, "rLoading"}, {3 + 150 + 180, "rMenu"}};
    EXPECT_EQ(road, expected);
}

TEST_F(StartUp, OpensOnTheColourTheLogoFadesInOver) {
    // The start room's frames come before the logo's: drawn black, they would flash dark before
    // the cream logo screen.
    launch();
    ASSERT_EQ(world->roomName(), "rStart");
    engine::DrawList start;
    world->draw(start);
    // Frame 3 is the one that enters the logo room, so three steps give its first picture.
    steps(3);
    ASSERT_EQ(world->roomName(), "rCompanyLogo");
    engine::DrawList logo;
    world->draw(logo);
    EXPECT_EQ(start.clearColour, logo.clearColour);
    EXPECT_NE(logo.clearColour, engine::kBlack);
}

// framesInRoom counts the steps taken after the frame that entered the logo room; 0 means the logo
// has just been made.
struct Fade {
    int framesInRoom;
    double alpha;
};
class LogoFade : public GameFixture, public ::testing::WithParamInterface<Fade> {};

TEST_P(LogoFade, RisesByThreeHundredthsUntilFullyOpaque) {
    launch();
    steps(3);
    ASSERT_EQ(world->roomName(), "rCompanyLogo");
    steps(GetParam().framesInRoom);
    auto* logo = world->first<kestrava::oCompanyLogo>();
    ASSERT_NE(logo, nullptr);
    // Adding 0.03 again and again is not exact in binary, hence the tolerance.
    EXPECT_NEAR(logo->imageAlpha, GetParam().alpha, 1e-9);
    // It is drawn with that opacity, unscaled and unturned.
    engine::DrawList list;
    world->draw(list);
    // The draw command is matched by the serial of its owner, so other things drawn in the same
    // room cannot be mistaken for the logo.
    const auto it = std::find_if(list.commands.begin(), list.commands.end(),
                                 [&](const engine::DrawCommand& c) { return c.owner == logo->serial(); });
    ASSERT_NE(it, list.commands.end());
    EXPECT_EQ(it->sprite, world->spriteId("sCompanyLogo"));
    EXPECT_NEAR(it->alpha, GetParam().alpha, 1e-9);
    EXPECT_EQ(it->xscale, 1);
    EXPECT_EQ(it->angle, 0);
    EXPECT_EQ(it->colour, engine::kWhite);
}

// After 33 frames the opacity is 33 x 0.03 = 0.99; the 34th would give 1.02 and has to stop at 1.
// 149 is the last frame count before the loading room takes over.
INSTANTIATE_TEST_SUITE_P(StartUp, LogoFade,
                         ::testing::Values(Fade{0, 0}, Fade{1, 0.03}, Fade{10, 0.3}, Fade{33, 0.99}, Fade{34, 1},
                                           Fade{149, 1}));

// Frame 3 + 149 = 152 still shows the logo and frame 153 opens the loading room, which pins the
// change from both sides.
TEST_F(StartUp, TheLogoStaysUntilItsHundredAndFiftiethFrame) {
    launch();
    steps(3 + 149);
    EXPECT_EQ(world->roomName(), "rCompanyLogo");
    steps(1);
    EXPECT_EQ(world->roomName(), "rLoading");
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores and must differ from the others; w and h are the display size.
struct Screen {
    const char* name;
    engine::OsKind os;
    int w, h;
};
class LoadingPicture : public GameFixture, public ::testing::WithParamInterface<Screen> {};

TEST_P(LoadingPicture, FillsTheWholeViewOnEveryDisplayShape) {
    const auto& d = GetParam();
    launch("", d.os, d.w, d.h);
    steps(3 + 150 + 1);
    ASSERT_EQ(world->roomName(), "rLoading");
    engine::DrawList list;
    world->draw(list);
    const auto& info = world->sprites().info(world->spriteId("sLoadingScreen"));
    // The box starts inside out, so the first piece drawn sets all four sides. If the picture is
    // not drawn at all, the sides keep these values and the checks below fail.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& c : list.commands) {
        if (c.sprite != world->spriteId("sLoadingScreen")) continue;
        const bool whole = c.type == engine::DrawCommand::Type::Sprite;
        // A whole sprite is placed by its origin, so its corner lies at the position minus the
        // scaled origin. A part is placed by its own top left corner and measured by the size of
        // the part.
        const double l = whole ? c.x - info.originX * c.xscale : c.x, t = whole ? c.y - info.originY * c.yscale : c.y;
        const double w = (whole ? info.width : c.partWidth) * c.xscale, h = (whole ? info.height : c.partHeight) * c.yscale;
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, l + w);
        bottom = std::max(bottom, t + h);
        // The picture itself keeps its shape.
        if (whole) {
            // Only the whole picture is held to equal scales; the parts may be stretched to fill
            // what it leaves uncovered.
            EXPECT_EQ(c.xscale, c.yscale);
        }
    }
    const auto& v = world->view();
    // The pieces together must end exactly at the view's borders: a strip left bare at a border
    // fails, and so does a piece reaching past one.
    EXPECT_NEAR(left, v.x, 1e-6);
    EXPECT_NEAR(top, v.y, 1e-6);
    EXPECT_NEAR(right, v.x + v.w, 1e-6);
    EXPECT_NEAR(bottom, v.y + v.h, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(StartUp, LoadingPicture,
                         ::testing::Values(Screen{"Desktop", engine::OsKind::Desktop, 480, 720},
                                           Screen{"TallPhone", engine::OsKind::Ios, 640, 1136},
                                           Screen{"WideTablet", engine::OsKind::Android, 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, ARoomNamedOnTheCommandLineTakesThePlaceOfTheLogo) {
    // The save has to exist before the launch for the start-up to find it.
    writeSave("[default]\nlevelUnlocked=3\n");
    launch("rChapters");
    // The start room keeps its two frames, and the named room is entered in frame 3, exactly when
    // the logo would have been.
    steps(2);
    EXPECT_EQ(world->roomName(), "rStart");
    steps(1);
    EXPECT_EQ(world->roomName(), "rChapters");
    // The start-up ran as usual: the save file is loaded and the views are fitted.
    EXPECT_EQ(g().levelUnlocked, 3);
    EXPECT_TRUE(world->roomView("rLevel11").has_value());
}

TEST_F(StartUp, AMapFileNamedOnTheCommandLineOpensWithACentredView) {
    // The path is built from the source folder, so the test does not depend on the working
    // directory. The room's name is then this whole path.
    const std::string file = std::string(KESTRAVA_SOURCE_DIR) + "/tests/rooms/rEngineDemo.tmj";
    launch(file, engine::OsKind::Android, 640, 1136);
    steps(3);
    EXPECT_EQ(world->roomName(), file);
    // The view keeps the display's shape: 960 x 1136 / 640 = 1704. Its centre is (96 + 480, 12 +
    // 852) = (576, 864).
    EXPECT_EQ(world->view().w, 960);
    EXPECT_EQ(world->view().h, 1704);
    EXPECT_EQ(world->view().x, 96);
    EXPECT_EQ(world->view().y, 864 - 852);
}

// The error has to come out of launch itself, before a frame is run. An exception of another type
// is not caught here and fails the test as well.
TEST_F(StartUp, ARoomThatDoesNotExistStopsTheGameNamingIt) {
    try {
        launch("rNoSuchRoom");
        FAIL() << "the game started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("rNoSuchRoom.tmj"), std::string::npos) << e.what();
    }
}

}  // namespace

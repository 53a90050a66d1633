// The rooms as data files: the room order, what every level room holds and in which order, and the
// rooms' start-up code (textures, music, the boss-5 skip on small iOS displays).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/assets.h"
#include "core/rooms.h"
#include "tests/game_fixture.h"

namespace {

using gametest::GameFixture;
using Rooms = GameFixture;

TEST_F(Rooms, TheRoomOrderRunsFromTheStartRoomThroughTheControlsScreenToTheLevelsInPlayOrder) {
    launch();
    const auto& order = world->roomOrder();
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"rStart", "rCompanyLogo", "rLoading", "rMenu"}));
    const auto level11 = std::find(order.begin(), order.end(), "rLevel11");
    ASSERT_NE(level11, order.end());
    EXPECT_EQ(*(level11 - 1), kestrava::kControlsRoom);
    // Level index N is the Nth room after the controls screen; rBoss4 comes after them all.
    const std::vector<std::string> playOrder{"rLevel11", "rLevel12", "rLevel13", "rLevel14", "rBoss1",   "rLevel21",
                                             "rLevel22", "rLevel23", "rLevel24", "rBoss2",   "rLevel31", "rLevel32",
                                             "rLevel33", "rLevel34", "rBoss3",   "rLevel41", "rLevel42", "rLevel43",
                                             "rLevel44", "rLevel51", "rLevel52", "rLevel53", "rLevel54", "rBoss5",
                                             "rBoss4"};
    EXPECT_EQ(std::vector<std::string>(level11, order.end()), playOrder);
    for (const char* screen : {"rChapters", "rChapter1", "rChapter5", "rCharSelection", "rPowerSelection", "rSettings",
                               "rHelp", "rCredits", "rSocial"}) {
        const auto at = std::find(order.begin(), order.end(), screen);
        ASSERT_NE(at, order.end()) << screen;
        EXPECT_LT(at, level11) << screen;
    }
}

TEST_F(Rooms, EveryRoomHoldsWhatItsPlayNeedsInCreationOrder) {
    launch();
    for (const auto& name : world->roomOrder()) {
        SCOPED_TRACE(name);
        const auto& room = world->room(name);
        EXPECT_EQ(room.width, 1152);
        const auto* level = kestrava::levelRoom(name);
        if (!level) {
            // The power shop's list scrolls, so its room is taller than the screen; the others fit it.
            if (name == "rPowerSelection") EXPECT_GT(room.height, 1728 + 2 * 144);
            else EXPECT_EQ(room.height, 1728);
            continue;
        }
        const double start = std::vector<double>{0, 10384, 23000, 61245, 80233}[static_cast<std::size_t>(level->position)];
        EXPECT_EQ(room.height, start);
        std::vector<std::string> kinds;
        for (const auto& p : room.instances) kinds.push_back(p.kind);
        std::vector<std::string> spine{std::string(level->controller), "oPlayer", "oCollider", "oCollider2"};
        if (!level->boss) spine.emplace_back("oFinish");
        ASSERT_GE(kinds.size(), spine.size());
        EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + static_cast<long>(spine.size())), spine);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "oFinish"), level->boss ? 0 : 1);
        // The ship starts inside the opening view's lower part; the finish line stands near the top.
        const auto& ship = room.instances[1];
        EXPECT_GT(ship.y, start - 864 - 720 + 720);
        EXPECT_LT(ship.y, start - 144);
        if (!level->boss) {
            EXPECT_LT(room.instances[4].y, 1440);
        }
        for (const auto& p : room.instances) {
            if (p.kind == "oCollider" || p.kind == "oCollider2") {
                EXPECT_EQ(p.x, 0);
            }
        }
        // The scenery is background layer 0, repeating down the level.
        ASSERT_FALSE(room.backgrounds.empty());
        EXPECT_EQ(room.backgrounds[0].picture, level->background.name);
        EXPECT_NE(room.backgrounds[0].sprite, engine::kNoSprite);
        EXPECT_TRUE(room.backgrounds[0].tileY);
    }
}

struct Music {
    const char* room;
    const char* music;
    const char* background;
};
class LevelStart : public GameFixture, public ::testing::WithParamInterface<Music> {};

TEST_P(LevelStart, StopsTheMenuMusicAndLoopsTheLevelsOwn) {
    launch(GetParam().room);
    steps(2);
    audio.playNamed("sndUIBg", true);
    steps(1);
    ASSERT_EQ(world->roomName(), GetParam().room);
    EXPECT_FALSE(audio.isPlaying("sndUIBg"));
    EXPECT_TRUE(audio.isPlaying(GetParam().music));
    const auto& log = audio.log();
    const auto loop = std::find_if(log.begin(), log.end(), [&](const auto& e) { return e.sound == GetParam().music; });
    ASSERT_NE(loop, log.end());
    EXPECT_EQ(loop->action, "loop");
    EXPECT_EQ(world->backgrounds().at(0).picture, GetParam().background);
}

INSTANTIATE_TEST_SUITE_P(Rooms, LevelStart,
                         ::testing::Values(Music{"rLevel11", "sndIsland", "bLevel01"},
                                           Music{"rLevel12", "sndForest", "bLevel02"},
                                           Music{"rLevel13", "sndIce", "bLevel05"},
                                           Music{"rLevel14", "sndEgypt", "bLevel07"},
                                           Music{"rLevel21", "sndNight", "bLevel06"},
                                           Music{"rLevel22", "sndForest", "bLevel03"},
                                           Music{"rLevel23", "sndDesert", "bLevel04"},
                                           Music{"rBoss1", "sndBossMusic", "bBoss"},
                                           Music{"rBoss2", "sndBossMusic", "bBoss"},
                                           Music{"rBoss3", "sndBossMusic", "bBoss"},
                                           Music{"rBoss4", "sndBossMusic", "bBoss"}),
                         [](const auto& info) { return std::string(info.param.room); });

struct Boss5 {
    const char* name;
    engine::OsKind os;
    int w, h;
    bool skipped;
};
class LastBoss : public GameFixture, public ::testing::WithParamInterface<Boss5> {};

TEST_P(LastBoss, IsSkippedToTheCreditsOnlyOnSmallIosDisplays) {
    const auto& d = GetParam();
    launch("rBoss5", d.os, d.w, d.h);
    steps(3);
    ASSERT_EQ(world->roomName(), "rBoss5");
    if (!d.skipped) {
        EXPECT_TRUE(audio.isPlaying("sndBossMusic"));
        steps(1);
        EXPECT_EQ(world->roomName(), "rBoss5");
        return;
    }
    EXPECT_FALSE(audio.isPlaying("sndBossMusic"));
    EXPECT_TRUE(audio.isPlaying("sndUIBg"));
    // Nothing of the fight runs in the frame before the credits: the queen stands in the room, asleep
    // with the rest, and her brood's skittering is never heard.
    int queens = 0;
    for (const auto* i : world->allInstances()) {
        EXPECT_FALSE(i->active()) << i->kindName();
        queens += i->kindName() == "oBoss5";
    }
    EXPECT_EQ(queens, 1);
    EXPECT_FALSE(audio.isPlaying(kestrava::sndChildSpider));
    steps(1);
    EXPECT_EQ(world->roomName(), "rCredits");
    EXPECT_TRUE(audio.isPlaying("sndUIBg"));
}

INSTANTIATE_TEST_SUITE_P(Rooms, LastBoss,
                         ::testing::Values(Boss5{"Ipad1024", engine::OsKind::Ios, 768, 1024, true},
                                           Boss5{"Iphone960", engine::OsKind::Ios, 640, 960, true},
                                           Boss5{"Iphone1136", engine::OsKind::Ios, 640, 1136, false},
                                           Boss5{"Android1024", engine::OsKind::Android, 768, 1024, false},
                                           Boss5{"Desktop", engine::OsKind::Desktop, 480, 720, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The command line's start-up: the rooms are read on a thread of their own while the start-up room
// plays its frames, and the start-up takes them as it leaves.
TEST_F(Rooms, RoomsReadWhileTheStartUpRoomPlaysAreTakenAsItLeaves) {
    struct Road {
        std::string room;  // --room
        std::string next;  // where the start-up goes
    };
    for (const Road& road : {Road{"", "rCompanyLogo"}, Road{"rLevel11", "rLevel11"},
                             Road{std::string(KESTRAVA_SOURCE_DIR) + "/tests/rooms/rEngineDemo.tmj",
                                  std::string(KESTRAVA_SOURCE_DIR) + "/tests/rooms/rEngineDemo.tmj"}}) {
        roomsOnAThread = true;
        launch(road.room);
        steps(2);
        EXPECT_EQ(world->roomName(), "rStart") << road.room;
        steps(1);
        EXPECT_EQ(world->roomName(), road.next) << road.room;
        // Every room of the order is there to go to, with its view fitted to the display.
        for (const auto& name : world->roomOrder()) EXPECT_NO_THROW(world->room(name)) << name;
        EXPECT_TRUE(world->roomView("rMenu").has_value());
    }
}

TEST_F(Rooms, ABrokenRoomStopsTheGameAtStartNamingItsFile) {
    const auto root = saveDir / "copy";
    std::filesystem::create_directories(root / "data");
    std::filesystem::copy(std::string(KESTRAVA_SOURCE_DIR) + "/data/rooms", root / "data/rooms",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::string(KESTRAVA_SOURCE_DIR) + "/data/services.json", root / "data/services.json");
    std::ofstream(root / "data/rooms/rSettings.tmj") << "{\"orientation\": \"orthogonal\", \"layers\": [";
    folders.root = root.string();
    // Read before the start-up room, or while it plays (the command line's way): either way the game
    // stops before any other room runs, with the same error.
    auto stops = [&](const std::string& file) {
        for (const bool onAThread : {false, true}) {
            roomsOnAThread = onAThread;
            try {
                launch();
                steps(3);
                FAIL() << "the game left the start-up with " << file << " broken";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(root.string() + "/data/rooms/" + file), std::string::npos) << e.what();
            }
            // No room but the start-up's was entered.
            EXPECT_EQ(world->roomName(), onAThread ? "rStart" : "");
        }
    };
    stops("rSettings.tmj");
    // A room of the order that is missing altogether stops it the same way.
    std::filesystem::copy_file(std::string(KESTRAVA_SOURCE_DIR) + "/data/rooms/rSettings.tmj", root / "data/rooms/rSettings.tmj",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(root / "data/rooms/rHelp.tmj");
    stops("rHelp.tmj");
}

}  // namespace

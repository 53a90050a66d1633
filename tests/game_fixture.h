// The real game in a test: the game's data from the source tree, the real room files, recorded
// audio, a save folder of the test's own and a device of the test's choosing, driven the way the
// command line drives it (installGame, then start, then frames).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "game/game.h"

namespace gametest {

// The game's data, read once for the whole test program (the worlds only read it).
inline const kestrava::GameData& gameData() {
    static const kestrava::GameData data = [] {
        kestrava::GameData d;
        kestrava::loadGameData(d, {KESTRAVA_SOURCE_DIR, KESTRAVA_BINARY_DIR});
        return d;
    }();
    return data;
}

// An empty folder of the running test's own, apart from every other test that runs beside it.
inline std::filesystem::path scratchFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto folder = std::filesystem::temp_directory_path() / (prefix + "-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

struct GameFixture : ::testing::Test {
    kestrava::Folders folders{KESTRAVA_SOURCE_DIR, KESTRAVA_BINARY_DIR};
    engine::RecordingAudio audio;
    std::filesystem::path saveDir;
    std::unique_ptr<engine::IniFileStorage> storage;
    std::unique_ptr<engine::FixedDevice> device;
    std::unique_ptr<engine::World> world;
    engine::PlatformServices* platform = nullptr;  // what the next launch gives the world beyond the rest
    bool online = true;                            // the next launch's network
    engine::Storage* settingsStorage = nullptr;    // where the next launch keeps its settings (none: defaults)
    engine::TextureCache* textures = nullptr;      // the next launch's picture store (none: headless)
    // The next launch reads and checks the rooms on a thread of their own while the start-up room
    // plays, as the command line does (otherwise before the start-up room, as the tools do).
    bool roomsOnAThread = false;
    std::future<engine::RoomBook> roomsBeingRead;

    GameFixture() {
        saveDir = scratchFolder("kestrava-game");
        storage = std::make_unique<engine::IniFileStorage>(saveDir);
    }
    ~GameFixture() override {
        world.reset();
        std::filesystem::remove_all(saveDir);
    }

    // Makes the world play Kestrava on a device and starts it in the start room, as the command
    // line does. `room` is what --room names ("" for the road through the logo screen).
    engine::World& launch(const std::string& room = "", engine::OsKind os = engine::OsKind::Desktop, int displayW = 480,
                          int displayH = 720, std::uint64_t seed = 7) {
        device = std::make_unique<engine::FixedDevice>(os, displayW, displayH, online);
        world.reset();
        world = std::make_unique<engine::World>(gameData().sprites, gameData().paths, gameData().schedules,
                                                engine::Services{&audio, storage.get(), device.get(), textures, platform, settingsStorage}, seed);
        kestrava::LaunchOptions options{room};
        if (roomsOnAThread) {
            roomsBeingRead = std::async(std::launch::async, [this, room, f = folders] {
                return kestrava::readRooms(gameData().sprites, gameData().paths, f, room);
            });
            options.rooms = [this] { return roomsBeingRead.get(); };
        }
        const std::string first = kestrava::installGame(*world, folders, options);
        world->start(first);
        return *world;
    }

    // Launches straight into a room (through the start-up, as --room does) and steps until the room
    // has been entered: the room's first frame is the next step.
    engine::World& enter(const std::string& room, engine::OsKind os = engine::OsKind::Desktop, int displayW = 480,
                         int displayH = 720) {
        launch(room, os, displayW, displayH);
        for (int i = 0; i < 10 && world->roomName() != room; ++i) world->step();
        EXPECT_EQ(world->roomName(), room);
        return *world;
    }

    kestrava::Globals& g() { return world->state<kestrava::Globals>(); }

    void steps(int n, const std::vector<engine::InputEvent>& first = {}) {
        for (int i = 0; i < n; ++i) world->step(i == 0 ? first : std::vector<engine::InputEvent>{});
    }

    // A finger on the display: at display pixels, or at a room point through the view.
    static engine::InputEvent touch(engine::InputEvent::Type t, engine::Vec2 p) {
        engine::InputEvent e;
        e.type = t;
        e.x = p.x;
        e.y = p.y;
        return e;
    }
    engine::Vec2 onScreen(double x, double y) { return world->view().roomToDisplay(x, y); }
    void pressAt(double x, double y) { world->step({touch(engine::InputEvent::Type::Press, onScreen(x, y))}); }
    void moveTo(double x, double y) { world->step({touch(engine::InputEvent::Type::Move, onScreen(x, y))}); }
    void releaseAt(double x, double y) { world->step({touch(engine::InputEvent::Type::Release, onScreen(x, y))}); }
    // A tap on an instance: pressed in one frame and let go in the next, where it stood at the press.
    void tap(const engine::Instance& i) {
        const double x = i.x, y = i.y;
        pressAt(x, y);
        releaseAt(x, y);
    }
    // Steps until the room has been entered, for at most `frames` frames.
    void stepUntilRoom(const std::string& room, int frames = 300) {
        for (int i = 0; i < frames && world->roomName() != room; ++i) world->step();
        ASSERT_EQ(world->roomName(), room);
    }

    // The save file as text, and writing one before the game starts.
    [[nodiscard]] std::filesystem::path saveFile() const { return saveDir / "save.ini"; }
    void writeSave(const std::string& text) const { std::ofstream(saveFile(), std::ios::binary) << text; }
    [[nodiscard]] std::string readSave() const {
        std::ifstream in(saveFile(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

}  // namespace gametest

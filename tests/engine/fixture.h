// A small world built in code: a few pictures, paths and schedules, recorded audio, a save folder of
// its own, and helpers to step frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace enginetest {

inline std::filesystem::path freshFolder(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("kestrava-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

struct WorldFixture : ::testing::Test {
    engine::SpriteLibrary sprites;
    engine::PathLibrary paths;
    engine::ScheduleLibrary schedules;
    engine::RecordingAudio audio;
    engine::FixedDevice device{engine::OsKind::Desktop, 480, 720, true};
    std::filesystem::path folder = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::IniFileStorage storage{folder};
    std::unique_ptr<engine::World> world;

    WorldFixture() {
        // A 64 x 64 box with its origin at the centre, and a 64 x 64 ellipse.
        sprites.add({"sBox", 1, 64, 64, 32, 32, engine::MaskShape::Box, 0, 0, 64, 64, false});
        sprites.add({"sBall", 1, 64, 64, 32, 32, engine::MaskShape::Ellipse, 0, 0, 64, 64, false});
        sprites.add({"sAnim", 4, 16, 16, 8, 8, engine::MaskShape::Box, 0, 0, 16, 16, false});
    }
    ~WorldFixture() override {
        world.reset();
        std::filesystem::remove_all(folder);
    }

    // A room of the given size holding nothing; tests create what they need.
    engine::World& makeWorld(double w = 1152, double h = 1728, std::uint64_t seed = 7) {
        world = std::make_unique<engine::World>(sprites, paths, schedules,
                                                engine::Services{&audio, &storage, &device, nullptr}, seed);
        engine::RoomDef room;
        room.name = "rTest";
        room.width = w;
        room.height = h;
        room.view = {0, 0, 960, 1440, 0, 0, 480, 720, 0, true};
        world->addRoom(room);
        world->start("rTest");
        return *world;
    }

    void steps(int n, const std::vector<engine::InputEvent>& first = {}) {
        for (int i = 0; i < n; ++i) world->step(i == 0 ? first : std::vector<engine::InputEvent>{});
    }
};

}  // namespace enginetest

// A real world for the benchmarks: the game's data from the source tree and the build, recorded
// audio, a save folder of the benchmark's own, a desktop display, and the game installed and started
// on its way into a room, as the command line's --room does.
//
// Each benchmark's timed work goes through measured(), a function of its own, so that an instruction
// count can be taken of it alone: `valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='bench::measured*' bench/<name> --benchmark_filter=...` counts only the frames the
// benchmark times, not the level it flies through to get there.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "game/game.h"

namespace bench {

struct RealLevel {
    kestrava::Folders folders{KESTRAVA_SOURCE_DIR, KESTRAVA_BINARY_DIR};
    kestrava::GameData data;
    engine::RecordingAudio audio;
    std::filesystem::path saveDir;
    std::unique_ptr<engine::IniFileStorage> storage;
    engine::FixedDevice device{engine::OsKind::Desktop, 480, 720, true};
    std::unique_ptr<engine::World> world;

    RealLevel(const std::string& room, const std::string& name, std::uint64_t seed = 5)
        : saveDir(std::filesystem::temp_directory_path() / ("kestrava-bench-" + name)) {
        kestrava::loadGameData(data, folders);
        std::filesystem::create_directories(saveDir);
        storage = std::make_unique<engine::IniFileStorage>(saveDir);
        world = std::make_unique<engine::World>(data.sprites, data.paths, data.schedules,
                                                engine::Services{&audio, storage.get(), &device, nullptr}, seed);
        world->start(kestrava::installGame(*world, folders, kestrava::LaunchOptions{room}));
    }
    ~RealLevel() {
        world.reset();
        storage.reset();  // its last saves on the disk before their folder goes
        std::filesystem::remove_all(saveDir);
    }
};

// The slowest of a run of steps, each timed on its own, and which of them it was.
struct WorstStep {
    double micros = 0;
    long long at = 0;

    template <typename F>
    void time(long long step, F&& work) {
        const auto started = std::chrono::steady_clock::now();
        work();
        const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
        if (took > micros) {
            micros = took;
            at = step;
        }
    }
};

// The timed work of one iteration, kept out of line so that callgrind can count it alone.
template <typename F>
[[gnu::noinline]] void measured(F&& work) {
    work();
    asm volatile("" ::: "memory");
}

}  // namespace bench

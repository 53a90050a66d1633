// A frame of real play: level 1-1 from the room files with the game's own objects, stepped and
// drawn. The frame budget is 1/60 s (16,667 µs); this shows how little of it the game spends.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/game.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

struct Level {
    kestrava::Folders folders{KESTRAVA_SOURCE_DIR, KESTRAVA_BINARY_DIR};
    kestrava::GameData data;
    engine::RecordingAudio audio;
    std::filesystem::path saveDir = std::filesystem::temp_directory_path() / "kestrava-bench-save";
    engine::IniFileStorage storage{saveDir};
    engine::FixedDevice device{engine::OsKind::Desktop, 480, 720, true};
    std::unique_ptr<engine::World> world;

    explicit Level(const std::string& room, int warmFrames) {
        kestrava::loadGameData(data, folders);
        world = std::make_unique<engine::World>(data.sprites, data.paths, data.schedules,
                                                engine::Services{&audio, &storage, &device, nullptr}, 9);
        world->start(kestrava::installGame(*world, folders, kestrava::LaunchOptions{room}));
        for (int i = 0; i < warmFrames; ++i) world->step();
    }
    ~Level() { std::filesystem::remove_all(saveDir); }
};

void BM_LevelFrame(benchmark::State& state) {
    Level level("rLevel11", static_cast<int>(state.range(0)));
    engine::DrawList list;
    for (auto _ : state) {
        level.world->step();
        level.world->draw(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["instances"] = static_cast<double>(level.world->allInstances().size());
    state.counters["draw_commands"] = static_cast<double>(list.commands.size());
}
// Early in the level and deep into it (the view keeps climbing; the state repeats little).
BENCHMARK(BM_LevelFrame)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();

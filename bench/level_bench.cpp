// A frame of real play: a level from the room files with the game's own objects, flown by the bot,
// stepped and drawn into its list. The frame budget is 1/60 s (16,667 µs); this shows how little of
// it the game spends. Level 1-1 is dry; 1-2 rains, 1-3 snows and 2-1 has a thunderstorm, so the
// difference is the weather's particles and bolts; the busiest sky is the rain with a storm's bolts
// and flash over it. The ship must still be alive and the level still on at the end, or the figure
// is not the level's.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/busiest_sky.h"
#include "bench/real_level.h"
#include "bot/autoplay.h"
#include "core/globals.h"
#include "core/shared_kinds.h"
#include "results/boxes.h"

namespace {

void BM_LevelFrame(benchmark::State& state, const std::string& room, bool storm) {
    bench::RealLevel level(room, "level");
    engine::World& world = *level.world;
    kestrava::Autoplay bot(world);
    while (world.roomName() != room || world.roomFrame() < state.range(0)) world.step(bot.eventsFor(world.frame() + 1));
    engine::DrawList list;
    for (auto _ : state) {
        if (storm) bench::holdTheStorm(world);
        bench::measured([&] {
            world.step(bot.eventsFor(world.frame() + 1));
            world.draw(list);
        });
        benchmark::DoNotOptimize(list.commands.data());
    }
    if (world.first<kestrava::oPlayer>() == nullptr || world.state<kestrava::Globals>().playerHealth <= 0)
        state.SkipWithError("the ship died: this timed a game-over");
    else if (world.count(engine::kindOf<kestrava::oWinBox>()) > 0)
        state.SkipWithError("the level was over: this timed the win box");
    state.counters["instances"] = static_cast<double>(world.allInstances().size());
    state.counters["draw_commands"] = static_cast<double>(list.commands.size());
}
// Early in the level and deep into it (the view keeps climbing; the state repeats little).
BENCHMARK_CAPTURE(BM_LevelFrame, dry, std::string("rLevel11"), false)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, rain, std::string("rLevel12"), false)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, snow, std::string("rLevel13"), false)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, storm, std::string("rLevel21"), false)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, busiest_sky, std::string(bench::kBusiestSkyRoom), true)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The frames of losing: level 1-1 flown to its busy stretch, the ship's health then gone, and every
// step from there timed on its own through the game-over box's arrival and its first two seconds
// (the box saves the candies collected; the storage writes on its own thread, as the game's does).
// Reports the worst step; fails when no game-over box came, or when the level was won instead.
void BM_GameOverFrames(benchmark::State& state) {
    bench::WorstStep worst;
    bool lost = true;
    for (auto _ : state) {
        state.PauseTiming();
        bench::RealLevel level("rLevel11", "gameover");
        level.storage->saveInBackground();
        engine::World& world = *level.world;
        kestrava::Autoplay bot(world);
        while (world.roomName() != "rLevel11" || world.roomFrame() < 600) world.step(bot.eventsFor(world.frame() + 1));
        world.state<kestrava::Globals>().playerHealth = 0;
        state.ResumeTiming();
        bench::measured([&] {
            for (long long f = 0; f < 120; ++f) worst.time(f, [&] { world.step(bot.eventsFor(world.frame() + 1)); });
        });
        lost = lost && world.count(engine::kindOf<kestrava::oGameOverBox>()) > 0 &&
               world.count(engine::kindOf<kestrava::oWinBox>()) == 0;
    }
    if (!lost) state.SkipWithError("no game-over box: this did not time losing the level");
    state.counters["worst_frame_us"] = worst.micros;
    state.counters["worst_frame_at"] = static_cast<double>(worst.at);
}
BENCHMARK(BM_GameOverFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

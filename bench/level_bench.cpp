// A frame of real play: a level from the room files with the game's own objects, stepped and drawn
// into its list. The frame budget is 1/60 s (16,667 µs); this shows how little of it the game spends.
// Level 1-1 is dry; 1-2 rains, 1-3 snows and 2-1 has a thunderstorm, so the difference is the
// weather's particles and bolts; the busiest sky is the rain with a storm's bolts and flash over it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/busiest_sky.h"
#include "bench/real_level.h"

namespace {

void BM_LevelFrame(benchmark::State& state, const std::string& room, bool storm) {
    bench::RealLevel level(room, "level");
    for (long long i = 0; i < state.range(0); ++i) level.world->step();
    engine::DrawList list;
    for (auto _ : state) {
        if (storm) bench::holdTheStorm(*level.world);
        level.world->step();
        level.world->draw(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["instances"] = static_cast<double>(level.world->allInstances().size());
    state.counters["draw_commands"] = static_cast<double>(list.commands.size());
}
// Early in the level and deep into it (the view keeps climbing; the state repeats little).
BENCHMARK_CAPTURE(BM_LevelFrame, dry, std::string("rLevel11"), false)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, rain, std::string("rLevel12"), false)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, snow, std::string("rLevel13"), false)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, storm, std::string("rLevel21"), false)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, busiest_sky, std::string(bench::kBusiestSkyRoom), true)->Arg(200)->Arg(900)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();

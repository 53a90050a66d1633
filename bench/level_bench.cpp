// A frame of real play: level 1-1 from the room files with the game's own objects, stepped and
// drawn. The frame budget is 1/60 s (16,667 µs); this shows how little of it the game spends.
#include <benchmark/benchmark.h>

#include "bench/real_level.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
    bench::RealLevel level("rLevel11", "level");
    for (long long i = 0; i < state.range(0); ++i) level.world->step();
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

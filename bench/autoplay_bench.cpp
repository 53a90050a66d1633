// What the autoplay bot costs a frame: level 1-1 in its busiest stretch (ring shooters throwing rings
// while monsters come down), and the same moment with a storm of extra shots in view. The bot must
// stay well under 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include "bench/real_level.h"
#include "bot/autoplay.h"
#include "enemies/shots.h"

namespace {

void BM_AutoplayLevel11(benchmark::State& state) {
    const auto extraShots = static_cast<int>(state.range(0));
    bench::RealLevel level("rLevel11", "autoplay");
    engine::World& world = *level.world;
    kestrava::Autoplay bot(world);
    // Fly to the stretch where the second ring shooter is awake among the monsters.
    while (world.roomName() != "rLevel11" || world.roomFrame() < 1000) world.step(bot.eventsFor(world.frame() + 1));
    const engine::View& v = world.view();
    for (int i = 0; i < extraShots; ++i) {
        auto& shot = world.create<kestrava::oMonsterShootingBullet>(v.x + 40 + (i * 97) % 880, v.y + 40 + (i * 61) % 900);
        shot.setMotion((i * 45) % 360, 6);
    }
    for (auto _ : state) bench::measured([&] { benchmark::DoNotOptimize(bot.eventsFor(world.frame() + 1)); });
    state.SetLabel(std::to_string(extraShots) + " extra shots");
}
BENCHMARK(BM_AutoplayLevel11)->Arg(0)->Arg(40)->Arg(120)->Arg(400)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
BENCHMARK_MAIN();

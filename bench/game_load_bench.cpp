// The game's real load, stepped headless from the room files with the game's own objects:
//  - the busiest moment: the densest level's streams with the ship on fire pattern 9, a special
//    weapon mounted, the massive guns running and 400 enemy shots in view;
//  - a boss fight: 1-5's boss in view with its children and its shots, the bot flying the ship;
//  - rising density in a fixed area: 100 to 5000 enemy shots in the one view, so that the cost per
//    shot shows whether the frame stays linear when the crowd gets thicker;
//  - a whole level from its first frame to the win box, flown by the bot.
// Each checks at the end that it measured what its name says (the ship alive, the level still on,
// the crowd still there) and fails otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bench/real_level.h"
#include "bot/autoplay.h"
#include "results/boxes.h"
#include "bosses/boss1.h"
#include "core/globals.h"
#include "core/shared_kinds.h"
#include "enemies/shots.h"
#include "pickups/specials.h"
#include "pickups/weapons.h"
#include "powers/buttons.h"
#include "powers/effects.h"

namespace {

using kestrava::Globals;

// Flies the bot until the world is `frames` frames into `room`.
void flyInto(engine::World& world, kestrava::Autoplay& bot, const std::string& room, long long frames) {
    while (world.roomName() != room || world.roomFrame() < frames) world.step(bot.eventsFor(world.frame() + 1));
}

// Enemy shots held still in the view's frame (they climb with it), spread over the view but for a
// ring round the ship, so that the crowd stays as thick as it was made and the ship lives on.
void crowdTheView(engine::World& world, int shots) {
    const engine::View& v = world.view();
    const kestrava::oPlayer* ship = world.first<kestrava::oPlayer>();
    const double climb = world.state<Globals>().viewMovement;
    int made = 0;
    for (int i = 0; made < shots; ++i) {
        // A low-discrepancy spread: evenly thick at every count.
        const double x = v.x + 20 + (v.w - 40) * std::fmod(i * 0.6180339887, 1.0);
        const double y = v.y + 20 + (v.h - 40) * std::fmod(i * 0.7548776662, 1.0);
        if (ship && std::hypot(x - ship->x, y - ship->y) < 180) continue;
        auto& shot = world.create<kestrava::oEnemyBullet>(x, y);
        shot.setMotion(90, climb);
        ++made;
    }
}

int shotsInView(engine::World& world) {
    const engine::View& v = world.view();
    int n = 0;
    world.forEach<kestrava::oShooterBullet>([&](kestrava::oShooterBullet& s) {
        n += s.x >= v.x && s.x <= v.x + v.w && s.y >= v.y && s.y <= v.y + v.h;
    });
    return n;
}

bool shipAlive(engine::World& world) {
    return world.first<kestrava::oPlayer>() != nullptr && world.state<Globals>().playerHealth > 0;
}

// The densest level, well into its streams.
constexpr const char* kBusiestRoom = "rLevel54";

void BM_BusiestMoment(benchmark::State& state) {
    bench::RealLevel level(kBusiestRoom, "busiest");
    engine::World& world = *level.world;
    kestrava::Autoplay bot(world);
    flyInto(world, bot, kBusiestRoom, 900);
    auto& g = world.state<Globals>();
    g.power7 = 10;  // the guns' longest run, past the benchmark's frames
    if (const auto* ship = world.first<kestrava::oPlayer>()) {
        world.create<kestrava::oPickupBullet9>(ship->x, ship->y);
        world.create<kestrava::oPickupLazer>(ship->x, ship->y);
    }
    kestrava::releaseWave(world, kestrava::kMassivePower);
    for (int i = 0; i < 60; ++i) world.step();  // the pickups taken, the guns slid in and firing
    crowdTheView(world, 400);
    for (auto _ : state) bench::measured([&] { world.step(); });
    const int shots = shotsInView(world);
    const auto* ship = world.first<kestrava::oPlayer>();
    if (!shipAlive(world)) state.SkipWithError("the ship died: this timed a game-over");
    else if (world.roomName() != kBusiestRoom) state.SkipWithError("the level ended");
    else if (ship->bulletType != 9) state.SkipWithError("fire pattern 9 ran out");
    else if (world.count<kestrava::oMassiveGun1>() == 0) state.SkipWithError("the massive guns left");
    else if (world.count<kestrava::oLazerGun>() == 0) state.SkipWithError("the special weapon went");
    else if (shots < 380) state.SkipWithError("the crowd thinned out");
    state.counters["shots_in_view"] = shots;
    state.counters["instances"] = static_cast<double>(world.allInstances().size());
}
BENCHMARK(BM_BusiestMoment)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BossFight(benchmark::State& state) {
    bench::RealLevel level("rBoss1", "boss");
    engine::World& world = *level.world;
    kestrava::Autoplay bot(world);
    // Until the boss has come down and the view holds still for the fight.
    flyInto(world, bot, "rBoss1", 1);
    while (world.state<Globals>().viewMovement != 0 || world.count(engine::kindOf<kestrava::oBoss1>()) == 0)
        world.step(bot.eventsFor(world.frame() + 1));
    for (int i = 0; i < 120; ++i) world.step(bot.eventsFor(world.frame() + 1));
    for (auto _ : state) bench::measured([&] { world.step(bot.eventsFor(world.frame() + 1)); });
    if (!shipAlive(world)) state.SkipWithError("the ship died: this timed a game-over");
    else if (world.count(engine::kindOf<kestrava::oBoss1>()) == 0) state.SkipWithError("the boss fell");
    state.counters["instances"] = static_cast<double>(world.allInstances().size());
    state.counters["shots"] = world.count<kestrava::oShooterBullet>();
}
BENCHMARK(BM_BossFight)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The step of level 1-1 with N enemy shots in its one view; items are shots, so the rate shows the
// cost per shot, which should not grow with the crowd.
void BM_ShotDensity(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    bench::RealLevel level("rLevel11", "density");
    engine::World& world = *level.world;
    kestrava::Autoplay bot(world);
    flyInto(world, bot, "rLevel11", 1000);
    crowdTheView(world, n);
    world.step();
    for (auto _ : state) bench::measured([&] { world.step(); });
    const int shots = shotsInView(world);
    if (!shipAlive(world)) state.SkipWithError("the ship died");
    else if (shots < n * 95 / 100) state.SkipWithError("the crowd thinned out");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["shots_in_view"] = shots;
    if (n > 0)
        state.counters["per_shot"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShotDensity)->Arg(0)->Arg(40)->Arg(100)->Arg(400)->Arg(1000)->Arg(3000)->Arg(5000)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A whole level, every frame from the room's start to the win box, with the bot's touches; the
// counter says how many times faster than real time (60 frames a second) it runs, start-up aside,
// and how long its worst frame took (the win box's, which saves the results). Argument 1 saves on
// the storage's writer thread, as the game does; 0 waits for the disk in the frame.
void BM_WholeLevel(benchmark::State& state) {
    long long frames = 0;
    bench::WorstStep worst;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        bench::RealLevel level("rLevel11", "whole");
        if (state.range(0) == 1) level.storage->saveInBackground();
        engine::World& world = *level.world;
        kestrava::Autoplay bot(world);
        const engine::KindId winBox = engine::kindOf<kestrava::oWinBox>();
        state.ResumeTiming();
        bench::measured([&] {
            long long f = 0;
            for (; world.count(winBox) == 0 && f < 6000; ++f)
                worst.time(f, [&] { world.step(bot.eventsFor(world.frame() + 1)); });
            frames += f;
        });
        won = won && world.count(winBox) > 0 && shipAlive(world);
    }
    if (!won) state.SkipWithError("the bot did not win the level");
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
    state.counters["worst_frame_us"] = worst.micros;
    state.counters["worst_frame_at"] = static_cast<double>(worst.at);
}
BENCHMARK(BM_WholeLevel)->ArgName("saves_in_background")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();

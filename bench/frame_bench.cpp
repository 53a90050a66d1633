// One frame of a busy room: N moving instances, half of them shots that react to touching the other
// half, as bullets and enemies declare it. The room grows with N so every instance keeps about the
// same number of neighbours; the cost per instance should stay flat from 100 to 10,000.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/instance.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

struct oBenchTarget : engine::Instance {
    KIND(oBenchTarget, engine::Instance)
public:
    static void declare(engine::Declare<oBenchTarget>& d) { d.sprite(engine::SpriteRef{"sBenchBox"}); }
    void onStep() override {
        // Wrap round the room so the crowd stays evenly spread.
        const double w = world().roomWidth(), h = world().roomHeight();
        if (x < 0) x += w;
        if (x >= w) x -= w;
        if (y < 0) y += h;
        if (y >= h) y -= h;
    }
};

struct oBenchShot : oBenchTarget {
    KIND(oBenchShot, oBenchTarget)
public:
    long long hits = 0;
    static void declare(engine::Declare<oBenchShot>& d) {
        d.sprite(engine::SpriteRef{"sBenchBall"});
        d.touching(&oBenchShot::hit);
    }
    void hit(oBenchTarget&) { ++hits; }
};

void BM_Frame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    engine::SpriteLibrary sprites;
    sprites.add({"sBenchBox", 1, 64, 64, 32, 32, engine::MaskShape::Box, 0, 0, 64, 64, false});
    sprites.add({"sBenchBall", 1, 32, 32, 16, 16, engine::MaskShape::Ellipse, 0, 0, 32, 32, false});
    engine::PathLibrary paths;
    engine::ScheduleLibrary schedules;
    engine::RecordingAudio audio;
    engine::FixedDevice device(engine::OsKind::Desktop, 480, 720, true);
    engine::IniFileStorage storage("/tmp");
    engine::World world(sprites, paths, schedules, {&audio, &storage, &device, nullptr}, 5);
    // About 40,000 square pixels an instance: a few neighbours each, as in a crowded level.
    const double side = std::sqrt(40000.0 * n);
    engine::RoomDef room;
    room.name = "rBench";
    room.width = room.height = side;
    world.addRoom(room);
    world.start("rBench");
    for (int i = 0; i < n; ++i) {
        engine::Instance& inst = i % 2 ? static_cast<engine::Instance&>(world.create<oBenchShot>(world.random().real(side), world.random().real(side)))
                                       : world.create<oBenchTarget>(world.random().real(side), world.random().real(side));
        inst.setMotion(world.random().real(360), 1 + world.random().real(4));
    }
    for (auto _ : state) world.step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

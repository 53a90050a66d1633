// A level built in code on the real game's data (art manifests, paths, schedules): a controller,
// the ship, the two colliders and a finish line, as a level room holds them, in a world of the
// test's own with recorded audio. Tests step frames and look at what a player would see.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "game/registry.h"
#include "player/fire.h"
#include "player/ship.h"
#include "tests/game_fixture.h"

namespace playtest {

struct LevelRoom {
    std::string controller = "oLevel11";
    double height = 10384;
    // The desktop's view of a first-position level: 960 x 1440, top at 8800, centred.
    engine::ViewSetup view{96, 8800, 960, 1440, 0, 0, 480, 720, 0, true};
    double shipX = 576, shipY = 9984;
    std::optional<double> finishY = 600;
    std::vector<engine::PlacedInstance> extra;  // placed after the finish line
};

struct PlayFixture : ::testing::Test {
    engine::ScheduleLibrary schedules = gametest::gameData().schedules;  // tests may add their own
    engine::RecordingAudio audio;
    engine::FixedDevice device{engine::OsKind::Desktop, 480, 720, true};
    std::filesystem::path folder;
    std::unique_ptr<engine::IniFileStorage> storage;
    std::unique_ptr<engine::World> world;
    std::set<long long> seenBullets;

    PlayFixture() {
        kestrava::registerAllKinds();
        folder = gametest::scratchFolder("kestrava-play");
        storage = std::make_unique<engine::IniFileStorage>(folder);
    }
    ~PlayFixture() override {
        world.reset();
        std::filesystem::remove_all(folder);
    }

    // Enters the level; `before` runs on the fresh globals before any instance is created.
    engine::World& play(const LevelRoom& r = {}, const std::function<void(kestrava::Globals&)>& before = {}) {
        world = std::make_unique<engine::World>(gametest::gameData().sprites, gametest::gameData().paths, schedules,
                                                engine::Services{&audio, storage.get(), &device, nullptr}, 7);
        world->setState(std::make_unique<kestrava::Globals>());
        if (before) before(g());
        engine::RoomDef room;
        room.name = "rTestLevel";
        room.height = r.height;
        room.view = r.view;
        // Near the room's top, where the win box leaves it running while it rises.
        room.instances.push_back({r.controller, 64, 64, {}, 1});
        room.instances.push_back({"oPlayer", r.shipX, r.shipY, {}, 2});
        room.instances.push_back({"oCollider", 0, r.view.y - 64, {}, 3});
        room.instances.push_back({"oCollider2", 0, r.view.y + r.view.h + 300, {}, 4});
        if (r.finishY) room.instances.push_back({"oFinish", 576, *r.finishY, {}, 5});
        for (const auto& p : r.extra) room.instances.push_back(p);
        world->addRoom(room);
        world->start(room.name);
        return *world;
    }

    kestrava::Globals& g() { return world->state<kestrava::Globals>(); }
    kestrava::oPlayer* ship() { return world->first<kestrava::oPlayer>(); }
    engine::View& view() { return world->view(); }
    long long frame() { return world->roomFrame(); }

    void steps(int n, const std::vector<engine::InputEvent>& first = {}) {
        for (int i = 0; i < n; ++i) world->step(i == 0 ? first : std::vector<engine::InputEvent>{});
    }
    // Steps until the frame the room has counted reaches `f`.
    void stepTo(long long f) {
        while (world->roomFrame() < f) world->step();
    }
    // Steps until `done` holds, at most `limit` frames; says whether it came to hold.
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world->step();
        }
        return done();
    }

    // A player bullet as it was when first seen (bullets do not live long enough to keep pointers).
    struct Shot {
        double direction, speed, imageAngle, xstart, ystart;
        std::string picture;
        bool spinning;  // oPlayerBullet8
    };
    // The player bullets that have appeared since the last call.
    std::vector<Shot> newBullets() {
        std::vector<Shot> out;
        for (const engine::Instance* i : world->allInstances())
            if (i->is<kestrava::oPlayerBullet1>() && seenBullets.insert(i->serial()).second)
                out.push_back({i->direction(), i->speed(), i->imageAngle, i->xstart, i->ystart,
                               world->sprites().valid(i->sprite) ? world->sprites().info(i->sprite).name : "",
                               i->is<kestrava::oPlayerBullet8>()});
        return out;
    }

    static engine::InputEvent touch(engine::InputEvent::Type t, double x, double y) {
        engine::InputEvent e;
        e.type = t;
        e.x = x;
        e.y = y;
        return e;
    }
    static engine::InputEvent press(double x, double y) { return touch(engine::InputEvent::Type::Press, x, y); }
    static engine::InputEvent move(double x, double y) { return touch(engine::InputEvent::Type::Move, x, y); }
    static engine::InputEvent release(double x, double y) { return touch(engine::InputEvent::Type::Release, x, y); }
};

}  // namespace playtest

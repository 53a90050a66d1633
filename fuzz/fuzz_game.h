// The game's own data for the fuzz targets that check against it (kinds, pictures, paths), read once
// per process, and a room played for a few frames in a world of its own.
#pragma once

#include <memory>

#include "core/globals.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "fuzz_support.h"
#include "game/game.h"

namespace fuzzing {

inline const kestrava::GameData& game() {
    static const kestrava::GameData data = [] {
        kestrava::GameData d;
        kestrava::loadGameData(d, {KESTRAVA_SOURCE_DIR, KESTRAVA_BINARY_DIR});
        return d;
    }();
    return data;
}

inline void playRoom(engine::RoomDef room, int frames) {
    engine::RecordingAudio audio;
    engine::IniFileStorage storage{scratch() / "save"};
    engine::FixedDevice device{engine::OsKind::Desktop, 480, 720, true};
    engine::World world(game().sprites, game().paths, game().schedules, engine::Services{&audio, &storage, &device}, 7);
    world.setState(std::make_unique<kestrava::Globals>());
    world.setDefaultFont("font2");
    room.name = "rFuzz";
    world.addRoom(std::move(room));
    world.start("rFuzz");
    for (int f = 0; f < frames; ++f) world.step();
}

}  // namespace fuzzing

#include "game/game.h"

#include <filesystem>

#include "core/globals.h"
#include "core/rooms.h"
#include "game/registry.h"
#include "level/spawns.h"

namespace kestrava {

void loadGameData(GameData& data, const Folders& folders) {
    if (std::filesystem::is_directory(folders.art())) data.sprites.loadManifestFolder(folders.art());
    if (std::filesystem::is_directory(folders.text())) data.sprites.loadManifestFolder(folders.text());
    const std::string paths = folders.data() + "/paths.json";
    if (std::filesystem::exists(paths)) data.paths.load(paths);
    // The schedules' actions name kinds and paths, checked as they are read.
    registerAllKinds();
    defineScheduleVerbs(data.schedules);
    const std::string schedules = folders.data() + "/schedules.json";
    if (std::filesystem::exists(schedules)) data.schedules.load(schedules, data.paths);
}

std::string installGame(engine::World& world, const Folders& folders, const LaunchOptions& options) {
    auto state = std::make_unique<Globals>();
    if (!options.room.empty()) state->roomAfterStartUp = options.room;
    world.setState(std::move(state));
    registerAllKinds();
    // What every drawing step sets the font back to.
    world.setDefaultFont("font2");
    world.setRoomFolder(folders.data() + "/rooms");
    world.setRoomOrder(roomOrder());
    world.onRoomCode(runRoomCode);
    // Every room is read and checked now, so a broken room stops the game before it runs.
    for (const auto& room : world.roomOrder()) checkPlacedPaths(world.room(room), world.paths());
    if (!options.room.empty()) checkPlacedPaths(world.room(options.room), world.paths());
    return "rStart";
}

}  // namespace kestrava

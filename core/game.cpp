#include "core/game.h"

#include <filesystem>

namespace kestrava {

void loadGameData(GameData& data, const Folders& folders) {
    if (std::filesystem::is_directory(folders.art())) data.sprites.loadManifestFolder(folders.art());
    const std::string paths = folders.data() + "/paths.json";
    if (std::filesystem::exists(paths)) data.paths.load(paths);
    const std::string schedules = folders.data() + "/schedules.json";
    if (std::filesystem::exists(schedules)) data.schedules.load(schedules);
}

std::string installGame(engine::World& world, const Folders& folders, const LaunchOptions& options) {
    world.setRoomFolder(folders.data() + "/rooms");
    const std::string start = options.room;
    world.room(start);  // loads and checks it now, so a broken room stops the game before it runs
    return start;
}

}  // namespace kestrava

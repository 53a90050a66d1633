#include "game/game.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/assets.h"
#include "core/focus.h"
#include "core/globals.h"
#include "core/links.h"
#include "core/rooms.h"
#include "core/replays.h"
#include "core/run_mode.h"
#include "core/service_settings.h"
#include "engine/alongside.h"
#include "engine/json_reader.h"
#include "game/registry.h"
#include "level/controller.h"
#include "level/spawns.h"

namespace kestrava {

namespace {

// Every picture constant the code names is a loaded picture, and every sound constant a baked sound:
// art or sounds older than the code would otherwise draw nothing or play silence.
void checkConstants(GameData& data, const Folders& folders, bool art, bool text) {
    for (const engine::SpriteRef missing : data.sprites.bind(kSprites)) {
        const bool label = missing.slot >= kArtSpriteCount;
        if (label ? text : art)
            throw std::runtime_error((label ? folders.text() : folders.art()) + ": has no picture \"" +
                                     std::string(missing.name) + "\", which the game names");
    }
    const std::string index = folders.sounds() + "/index.json";
    if (!std::filesystem::exists(index)) return;
    const engine::JsonDocument baked = engine::JsonDocument::readFile(index);
    const engine::JsonValue* sounds = baked.root().find("sounds");
    for (const engine::SoundRef s : kSounds)
        if (!sounds || !sounds->contains(s.name))
            throw std::runtime_error(index + ": has no sound \"" + std::string(s.name) + "\", which the game names");
}

}  // namespace

void loadGameData(GameData& data, const Folders& folders) {
    const bool art = std::filesystem::is_directory(folders.art());
    const bool text = std::filesystem::is_directory(folders.text());
    // Paths and schedules are the levels' waves: without them no level can be played as made. The
    // paths owe nothing to the pictures nor to the kinds, and are read meanwhile.
    engine::alongside([&] { data.paths.load(folders.data() + "/paths.json"); },
                      [&] {
                          if (art) data.sprites.loadManifestFolder(folders.art());
                          if (text) data.sprites.loadManifestFolder(folders.text());
                          checkConstants(data, folders, art, text);
                          // The schedules' actions name kinds and paths, checked as they are read.
                          registerAllKinds();
                      });
    defineScheduleVerbs(data.schedules);
    const std::string schedules = folders.data() + "/schedules.json";
    data.schedules.load(schedules, data.paths);
    checkLevelSchedules(data.schedules, schedules);
}

std::string installGame(engine::World& world, const Folders& folders, const LaunchOptions& options) {
    auto state = std::make_unique<Globals>();
    if (!options.room.empty()) state->roomAfterStartUp = options.room;
    state->serviceSettings = loadServiceSettings(folders.data() + "/services.json");
    world.setState(std::move(state));
    registerAllKinds();
    // What every drawing step sets the font back to.
    world.setDefaultFont("font2");
    world.setRoomFolder(folders.data() + "/rooms");
    world.setRoomOrder(roomOrder());
    world.onRoomCode(runRoomCode);
    // A replay starts or ends before a practice does.
    world.onRoomEnter([](engine::World& w, const std::string& room) {
        enterRoomForReplays(w, room);
        enterRoomForRun(w, room);
    });
    world.onFrameInput([](engine::World& w, std::vector<engine::InputEvent>& events) {
        frameInputForRun(w, events, w.exists(kindRef<oWinBox>()) || w.exists(kindRef<oGameOverBox>()));
    });
    installMenuFocus(world);
    // A broken room stops the game before any room but the start-up's runs: every room is read and
    // checked now, or the start-up takes them as it leaves its room.
    if (options.rooms) world.state<Globals>().roomsBeingRead = options.rooms;
    else world.adoptRooms(readRooms(world.sprites(), world.paths(), folders, options.room));
    return "rStart";
}

engine::RoomBook readRooms(const engine::SpriteLibrary& sprites, const engine::PathLibrary& paths,
                           const Folders& folders, const std::string& room) {
    engine::RoomBook book;
    book.setFolder(folders.data() + "/rooms");
    const std::vector<std::string> order = roomOrder();
    book.preload(order, sprites);
    for (const auto& name : order) checkPlacedValues(book.get(name, sprites), paths);
    if (!room.empty()) checkPlacedValues(book.get(room, sprites), paths);
    return book;
}

}  // namespace kestrava

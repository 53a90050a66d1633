#include "game/game.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/assets.h"
#include "core/focus.h"
#include "core/globals.h"
#include "core/links.h"
#include "core/rooms.h"
#include "core/replays.h"
#include "core/run_mode.h"
#include "core/service_settings.h"
#include "engine/run_together.h"
#include "engine/json_reader.h"
#include "game/registry.h"
#include "level/controller.h"
#include "level/spawns.h"

namespace kestrava {

namespace {

// The threads the game's data is read on at most: beyond them the files' reading waits on the disk
// and the memory more than on the processors.
constexpr unsigned kMostLoaders = 6;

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
    // Everything is read at once: the paths, the pictures' lists, the kinds' registration and the
    // room files first, then the paths' points and corners, and the schedules, whose actions name
    // kinds and paths (by name only), each as soon as what it needs is there. Paths and schedules
    // are the levels' waves: without them no level can be played as made. The rooms are checked
    // here too, but their faults are told when readRooms takes them, so that a broken room stops
    // the game there, as reading it there would.
    const std::vector<std::string> order = roomOrder();
    const std::string roomFolder = folders.data() + "/rooms";
    std::optional<engine::PathLibrary::Reading> paths;
    engine::TaskEnd pathsRead, kindsRegistered;
    data.rooms.assign(order.size(), {});
    constexpr std::size_t kPathParts = 4;
    enum : std::size_t { kPaths, kKinds, kPictures };
    std::vector<std::function<void()>> tasks = {
        [&] { pathsRead.run([&] { paths = data.paths.read(folders.data() + "/paths.json"); }); },
        [&] { kindsRegistered.run(registerAllKinds); },
    };
    // The pictures' lists, the art's and then the labels', a piece of each folder at a time.
    std::vector<std::string> places;
    for (const auto& [there, folder] : {std::pair{art, folders.art()}, std::pair{text, folders.text()}})
        if (there)
            for (auto& place : engine::SpriteLibrary::manifestPlaces(folder)) places.push_back(std::move(place));
    std::vector<std::vector<engine::SpriteInfo>> pictures(places.size());
    for (std::size_t k = 0; k < places.size(); ++k)
        tasks.emplace_back([&, k] { pictures[k] = engine::SpriteLibrary::readManifestPlace(places[k]); });
    std::vector<engine::TaskEnd> roomsRead(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        tasks.emplace_back([&, k] {
            roomsRead[k].run([&] { data.rooms[k] = engine::readRoomAhead(engine::roomFileIn(roomFolder, order[k])); });
        });
    // The pieces that wait come last, after what they wait for (so that the waits end with however
    // few threads), on the threads that are done with the rest.
    const std::size_t schedulesTask = tasks.size();
    tasks.emplace_back([&] {
        if (!kindsRegistered.wait() || !pathsRead.wait()) return;
        defineScheduleVerbs(data.schedules);
        const std::string schedules = folders.data() + "/schedules.json";
        data.schedules.load(schedules, data.paths);
        checkLevelSchedules(data.schedules, schedules);
    });
    const std::size_t pathPointsTask = tasks.size();
    for (std::size_t part = 0; part < kPathParts; ++part)
        tasks.emplace_back([&, part] {
            if (pathsRead.wait()) data.paths.walk(*paths, part, kPathParts);
        });
    // Each room's objects are checked (each with values made as a bare instance, to ask it) once
    // the kinds are registered; its fault is kept with it for readRooms to tell in the room order.
    for (std::size_t k = 0; k < order.size(); ++k)
        tasks.emplace_back([&, k] {
            if (kindsRegistered.wait() && roomsRead[k].wait()) engine::checkRoomAhead(data.rooms[k]);
        });
    const auto faults = engine::runTogether(tasks, kMostLoaders);
    // A fault is told as reading one file after the other would meet it first: the pictures'
    // lists, the pictures the code names, the kinds, the paths, the schedules.
    auto tell = [&](std::size_t k) {
        if (faults[k]) std::rethrow_exception(faults[k]);
    };
    for (std::size_t k = 0; k < places.size(); ++k) tell(kPictures + k);
    for (auto& some : pictures) data.sprites.add(std::move(some));
    checkConstants(data, folders, art, text);
    tell(kKinds);
    tell(kPaths);
    for (std::size_t part = 0; part < kPathParts; ++part) tell(pathPointsTask + part);
    tell(schedulesTask);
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
                           const Folders& folders, const std::string& room, std::vector<engine::RoomRead>* ahead) {
    engine::RoomBook book;
    book.setFolder(folders.data() + "/rooms");
    const std::vector<std::string> order = roomOrder();
    book.preload(order, sprites, ahead);
    for (const auto& name : order) checkPlacedValues(book.get(name, sprites), paths);
    if (!room.empty()) checkPlacedValues(book.get(room, sprites), paths);
    return book;
}

}  // namespace kestrava

// How the front ends start Kestrava: load the game's data, then make a world play it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/path.h"
#include "engine/room_book.h"
#include "engine/schedule.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace kestrava {

// Where the game's files are: the source tree's data and assets, and the build's baked assets.
struct Folders {
    std::string root;   // holds data/ and assets/
    std::string baked;  // holds the baked assets/ (atlases, sounds)
    [[nodiscard]] std::string data() const { return root + "/data"; }
    [[nodiscard]] std::string art() const { return root + "/assets/art"; }
    [[nodiscard]] std::string sounds() const { return baked + "/assets/sounds"; }
    [[nodiscard]] std::string atlas() const { return baked + "/assets/atlas"; }
    // The label pictures and number fonts, laid out at build time from assets/labels.tsv.
    [[nodiscard]] std::string text() const { return baked + "/assets/text"; }
};

struct GameData {
    engine::SpriteLibrary sprites;
    engine::PathLibrary paths;
    engine::ScheduleLibrary schedules;
    // The room order's files, read beside the rest for readRooms to check and take.
    std::vector<engine::RoomRead> rooms;
};

// Reads the art manifests, the paths and the schedules, registering every kind first so that the
// schedules' actions are parsed and checked as they are read, and reads the room order's files
// ahead (GameData::rooms). Throws std::runtime_error naming the file and what is wrong with it; a
// broken room is told by readRooms.
void loadGameData(GameData& data, const Folders& folders);

// Every room the game can go to (the room order, then `room` when it is another) read and checked
// in a book of its own, apart from any world, so that it can run on a thread of its own while a
// world plays the start-up room. The files loadGameData read ahead are taken from `ahead` (moved
// out of it) rather than read again. Throws std::runtime_error naming the first broken room's file,
// room after room, as the world would on reading them.
engine::RoomBook readRooms(const engine::SpriteLibrary& sprites, const engine::PathLibrary& paths,
                           const Folders& folders, const std::string& room,
                           std::vector<engine::RoomRead>* ahead = nullptr);

struct LaunchOptions {
    std::string room;  // go here after start-up instead of the logo screen ("" for the normal road)
    // The rooms as readRooms gives them, being read elsewhere (on a thread of its own): the start-up
    // room plays its frames meanwhile and takes them as it leaves, waiting for them if they are not
    // read yet, and a broken room's error stops the game there. Unset: installGame reads and checks
    // every room before the game starts.
    std::function<engine::RoomBook()> rooms = nullptr;
};

// Makes the world play Kestrava: the game state, the room order and the rooms' start-up code.
// Returns the room the game starts in. Throws std::runtime_error when a room
// named by the options or the room order does not load (unless the options' rooms are read
// elsewhere; the start-up then throws it as it leaves its room).
std::string installGame(engine::World& world, const Folders& folders, const LaunchOptions& options);

}  // namespace kestrava

// The game's rooms: the room order, the level rooms' table (controller, place in the chapter,
// scenery, music), and the start-up code that a level room runs when it starts.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules.h"
#include "engine/world.h"

namespace kestrava {

struct LevelRoom {
    std::string_view room;
    std::string_view controller;
    int position;                // 1..4: the level's place in its chapter; boss rooms count as first
    engine::SpriteRef background;  // the scenery, background layer 0
    engine::SoundRef music;
    bool island;                  // the floating-island levels warm no flying monster
    bool boss;
};

// Every level room in the room order: play order, then the unreached rBoss4.
std::span<const LevelRoom> levelRooms();
// The row of a level room, or nullptr for every other room.
const LevelRoom* levelRoom(std::string_view room);

// The screens outside the levels, in the room order after rMenu. `kControlsRoom` is the short
// controls screen that stands right before level 1-1.
inline constexpr std::string_view kControlsRoom = "rControls";
std::span<const std::string_view> menuRooms();

// The whole room order: rStart, rCompanyLogo, rLoading, rMenu, the other screens, the controls
// screen, the level rooms.
std::vector<std::string> roomOrder();

// Checks a room's placed values: every path number (`pName`) is a whole number naming a path of the
// game, and every period (`gap`) a whole number of frames from 1 to kMaxGap. Throws
// std::runtime_error naming the room's file, the object and the value.
inline constexpr double kMaxGap = 1000000;
void checkPlacedValues(const engine::RoomDef& room, const engine::PathLibrary& paths);

// The start-up code of the rooms (the world's room-code hook).
void runRoomCode(engine::World& w, const std::string& room);

}  // namespace kestrava

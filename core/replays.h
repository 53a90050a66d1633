// Replays for players: every run of a level that ends in the win box or the game-over box is kept
// in the data folder, one file for each level (replays/<room>.replay, the last run of the level),
// and can be watched again from the level list. A replay holds what the run started from and what
// the player did: the game's version, the level, the random generator's state and the input held
// as the level began, every number of the game state (the loadout, the powers and levels bought,
// a practice's choice) and the input of every frame in the input script's format, frames counted
// from the level's first. Watching it enters the level from the same start and plays that input in
// place of the player's, so it runs frame for frame as the run did; a touch, the confirm, pause or
// back key leaves for the level list. Like a practice, watching counts for nothing, and the game
// state is put back as it was once the level list is reached.
//
// A replay file comes from the disk: it is read with the input script's own checks, it names a
// level of the game and nothing else (never a path), and its frames stay within the run's length. A
// replay of another version of the game, or a damaged one, is not played: the level list says so.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/run_mode.h"
#include "engine/input_script.h"
#include "engine/view.h"
#include "engine/world.h"

namespace kestrava {

// The version of the game that recorded a replay; another version's replay is not played.
[[nodiscard]] std::string_view gameVersion();

struct Replay {
    std::string version;
    std::string room;  // a level room
    std::uint64_t seed = 0;  // the session's seed; the level starts from `random`, the state it had drawn to
    std::array<std::uint64_t, 4> random{};
    engine::HeldInput held;
    // Every number of the game state but the labels and the sound switches, by its name.
    std::vector<std::pair<std::string, double>> numbers;
    std::array<double, kLevelCount + 1> levelScore{}, bestScore{};
    bool practised = false;
    PracticeChoice practice;
    long long frames = 0;  // the run's length: its last frame is the one the result box came in
    engine::Script input;  // by the level's frame, 1..frames
};

std::string formatReplay(const Replay& r);

enum class ReplayProblem { None, Missing, OtherVersion, Damaged };
struct ReplayRead {
    ReplayProblem problem = ReplayProblem::None;
    std::optional<Replay> replay;
    std::string why;  // what is wrong, for a damaged one
};
// Reads a replay of `room`; a version other than this game's is OtherVersion whatever follows it.
[[nodiscard]] ReplayRead parseReplay(std::string_view text, std::string_view room);

// Where a level room's replay is kept, in the storage's folder.
[[nodiscard]] std::string replayFile(std::string_view room);
[[nodiscard]] bool hasReplay(engine::World& w, std::string_view room);
// Reads the level room's replay and, when it plays, goes to watch it; the level list comes back to
// `from` afterwards. Says what kept it from playing.
ReplayProblem watchReplay(engine::World& w, std::string_view room);

// The world's input hook: a replay being watched puts its input in place of the player's; a run in
// play keeps its input and, once a result box has come (`resultShown`: the win or the game-over
// box is up), is written to its file.
void frameInputForRun(engine::World& w, std::vector<engine::InputEvent>& events, bool resultShown);
// The part of the room-enter hook that starts watching, or keeping, the run of a level.
void enterRoomForReplays(engine::World& w, const std::string& room);

}  // namespace kestrava

// How the level in play counts. A normal run counts as the rules have it. A practice run (any open
// level, with any fire pattern and the powers and levels bought, the ship optionally taking no
// damage) counts for nothing: no score, candies, unlock or achievement reaches the save file, and the
// progress held in memory is put back as it stood when the practice began, once the player leaves
// the levels for the menus.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/rules.h"
#include "engine/world.h"

namespace kestrava {

enum class RunKind { Normal, Practice };

// What the practice box sets up.
struct PracticeChoice {
    int level = 1;        // level index 1..24
    int firePattern = 1;  // 1..kFirePatternCount: the ship's pattern whenever no pickup's is in use
    bool noDamage = false;
};

// The saved progress and loadout, and the scores, as they stood when a run that counts for nothing
// began.
struct KeptProgress {
    std::vector<double> saved;  // by savedGlobals()' order
    std::array<double, kLevelCount + 1> bestScore{}, levelScore{};
    double tempCandies = 0;
};

struct Globals;
struct Replay;

struct RunMode {
    RunKind kind = RunKind::Normal;
    PracticeChoice practice;
    KeptProgress kept;

    // The run of the level in play as it is kept, to be written when its result box comes.
    std::shared_ptr<Replay> recording;
    // A replay being watched (core/replays.h): it counts for nothing either, and the whole game
    // state is put back once the level list it started from (`returnRoom`) is reached again.
    bool watchStarting = false, watching = false, leaving = false;
    std::shared_ptr<const Replay> watched;
    std::shared_ptr<const Globals> keptWhole;
    std::string returnRoom;
};

// True while the run in play is one that the save file never hears of.
[[nodiscard]] bool countsForNothing(const Globals& g);
// The fire pattern the ship starts with and falls back to when a pickup's time runs out: pattern 1,
// or the one chosen for practice.
[[nodiscard]] int baseFirePattern(const Globals& g);
// Whether the ship is spared every hit (a practice without damage).
[[nodiscard]] bool shipSpared(const Globals& g);

// Whether a level (index 1..24) was open before the run that counts for nothing began.
[[nodiscard]] bool openBeforeRun(const Globals& g, int level);

// Starts practising the chosen level; a level that is not open, a pattern out of 1..9, changes
// nothing.
void beginPractice(engine::World& w, const PracticeChoice& choice);
// The world's room-enter hook: a practice goes on through a restart and into the next level, and
// ends, the progress put back, in the first room that is no level.
void enterRoomForRun(engine::World& w, const std::string& room);

}  // namespace kestrava

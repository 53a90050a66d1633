// The save file "save.ini", section "default": progress, purchases and loadout. Every operation
// opens the file, reads or writes its keys and closes it again; a write changes only its own keys.
// A missing file, a missing key or a damaged value reads as the key's default.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/world.h"

namespace kestrava {

inline constexpr std::string_view kSaveFile = "save.ini";
inline constexpr std::string_view kSaveSection = "default";

// Reads the progress, purchases and loadout, and clears the run's in-memory values. When no power
// is chosen at all, the first slot gets the shield (in memory only).
void scrLoad(engine::World& w);
// Reads "bestScore1" ... "bestScore24".
void scrBestScores(engine::World& w);
// The powers' in-play values from their shop levels. Touches no file.
void scrPowers(engine::World& w);
// The loadout store: the two chosen powers, the seven shop levels and the candy balance.
void scrPowersWrite(engine::World& w);
// Takes back purchases, loadout and best scores; unlocked levels and candies survive.
void scrReset(engine::World& w);

// Writes the named keys ("totalCandies", "player3bought", "bestScore7", ...) from their globals,
// in one opening of the file. Unknown names are ignored.
void saveKeys(engine::World& w, std::initializer_list<std::string_view> keys);

// The single-key writes other parts of the game make.
void saveLevelUnlocked(engine::World& w);
void saveTotalCandies(engine::World& w);
void saveBestScore(engine::World& w, int level);  // level index 1..24
void savePlayerType(engine::World& w);
// A character bought: its "player<N>bought" and the lowered balance, together.
void saveCharacterBought(engine::World& w, int character);  // 2..6

// The key under which a level's best score is kept.
std::string bestScoreKey(int level);

}  // namespace kestrava

/*
 * Moves progress between the globals and the save file. Reads go through the table of saved
 * globals, with best scores handled apart because their keys are built from the level number. The
 * small save functions all end in `saveKeys`, which drops the write while a run counts for
 * nothing. The reset writes its own values first and then reads the file back, so memory follows
 * the file.
 */
#include "core/save.h"

#include "core/globals.h"

namespace kestrava {

namespace {

const SavedGlobal* findKey(std::string_view key) {
    for (const auto& k : savedGlobals())
        if (k.key == key) return &k;
    return nullptr;
}

// The level index of a best-score key ("bestScore7" gives 7), or 0.
int bestScoreLevel(std::string_view key) {
    constexpr std::string_view prefix = "bestScore";
    if (!key.starts_with(prefix)) return 0;
    // Compares with whole built keys instead of parsing the digits, so "bestScore07" and
    // "bestScore25" both give 0.
    for (int level = 1; level <= kLevelCount; ++level)
        if (key == bestScoreKey(level)) return level;
    return 0;
}

// The key reading that both the start-up and the reset do.
void readKeys(engine::World& w) {
    Globals& g = w.state<Globals>();
    auto& file = w.storage();
    file.open(kSaveFile);
    // A key absent from the file takes its row's own fallback, so defaults live in the table and
    // not here.
    for (const auto& k : savedGlobals()) g.*k.global = file.read(kSaveSection, k.key, k.fallback);
    file.close();
    // A player with no power at all still carries the shield into a level; the file keeps
    // "powera" 0 until the power screen stores a loadout.
    if (g.powera == 0 && g.powerb == 0) g.powera = 1;
}

}  // namespace

std::string bestScoreKey(int level) { return "bestScore" + std::to_string(level); }

void scrLoad(engine::World& w) {
    Globals& g = w.state<Globals>();
    g.sound = 1;
    g.rated = 0;
    g.tempCandies = 0;
    g.paused = 0;
    g.soundSpecialPickup = 0;
    g.powerType = 0;
    g.powerType2 = 0;
    readKeys(w);
}

void scrBestScores(engine::World& w) {
    Globals& g = w.state<Globals>();
    auto& file = w.storage();
    file.open(kSaveFile);
    // Slot 0 of the array is the unused one, so the loop starts at 1.
    for (int level = 1; level <= kLevelCount; ++level)
        g.bestScore[static_cast<std::size_t>(level)] = file.read(kSaveSection, bestScoreKey(level), 0);
    file.close();
}

void scrPowers(engine::World& w) {
    Globals& g = w.state<Globals>();
    // Only this power is scaled: shop level 2 gives 600, while the others use their level as it
    // is.
    g.power1 = 300 * g.power1length;
    g.power2 = g.power2length;
    g.power3 = g.power3length;
    g.power4 = g.power4length;
    g.power5 = g.power5length;
    g.power6 = g.power6length;
    g.power7 = g.power7length;
}

// Writes what the globals hold at the moment of the call, so a caller must change the global first
// and save afterwards.
void saveKeys(engine::World& w, std::initializer_list<std::string_view> keys) {
    const Globals& g = w.state<Globals>();
    // A practice's score, candies and unlock stay out of the file.
    if (countsForNothing(g)) return;
    auto& file = w.storage();
    file.open(kSaveFile);
    for (std::string_view key : keys) {
        // The table is tried first, then the best-score names. An unknown name yields 0 from
        // `bestScoreLevel`, which counts as false, so nothing is written for it.
        if (const SavedGlobal* k = findKey(key)) {
            file.write(kSaveSection, k->key, g.*k->global);
        } else if (int level = bestScoreLevel(key)) {
            file.write(kSaveSection, key, g.bestScore[static_cast<std::size_t>(level)]);
        }
    }
    file.close();
}

void scrPowersWrite(engine::World& w) {
    saveKeys(w, {"powera", "powerb", "power1len", "power2len", "power3len", "power4len", "power5len", "power6len",
                 "power7len", "totalCandies"});
}

void scrReset(engine::World& w) {
    Globals& g = w.state<Globals>();
    auto& file = w.storage();
    // Written directly, since `saveKeys` would store the globals' present values and not the reset
    // ones.
    file.open(kSaveFile);
    file.write(kSaveSection, "playerType", 1);
    file.write(kSaveSection, "language", 0);
    for (const char* key : {"player2bought", "player3bought", "player4bought", "player5bought", "player6bought",
                            "powera", "powerb", "power1len", "power2len", "power3len", "power4len", "power5len",
                            "power6len", "power7len"})
        file.write(kSaveSection, key, 0);
    for (int level = 1; level <= kLevelCount; ++level) file.write(kSaveSection, bestScoreKey(level), 0);
    file.close();
    g.sound = 1;
    g.tempCandies = 0;
    g.powerType = 0;
    g.powerType2 = 0;
    // Runs after the file is closed, as it opens the file itself. Unlocked levels and candies were
    // not written above, so they come back as stored, while both powers read 0 and the first slot
    // becomes 1 in memory.
    readKeys(w);
    scrBestScores(w);
}

void saveLevelUnlocked(engine::World& w) { saveKeys(w, {"levelUnlocked"}); }

void saveTotalCandies(engine::World& w) { saveKeys(w, {"totalCandies"}); }

void saveBestScore(engine::World& w, int level) {
    if (!isLevelIndex(level)) return;
    // The list passed on holds only a view of the text, so the string needs a name that lasts
    // through the call.
    const std::string key = bestScoreKey(level);
    saveKeys(w, {key});
}

void savePlayerType(engine::World& w) { saveKeys(w, {"playerType"}); }

void saveCharacterBought(engine::World& w, int character) {
    // Only characters 2 to 6 have a bought key; any other number writes nothing, the balance
    // included.
    if (character < 2 || character > 6) return;
    const std::string key = "player" + std::to_string(character) + "bought";
    saveKeys(w, {key, "totalCandies"});
}

}  // namespace kestrava

/*
 * Switches the game into a practice run and back out of it. Starting one copies the progress into
 * `run.kept` and goes to the chosen level's room; entering a room outside the level table copies
 * it back. The small queries in between read `run`, so other code can ask how the current run
 * counts.
 */
#include "core/run_mode.h"

#include "core/globals.h"
#include "core/rooms.h"

namespace kestrava {

namespace {

KeptProgress keep(const Globals& g) {
    KeptProgress k;
    for (const auto& row : savedGlobals()) k.saved.push_back(g.*row.global);
    k.bestScore = g.bestScore;
    k.levelScore = g.levelScore;
    k.tempCandies = g.tempCandies;
    return k;
}

// Values are matched by position, so this relies on `savedGlobals()` giving the same row order as
// when `keep` ran.
void putBack(Globals& g, const KeptProgress& k) {
    const auto rows = savedGlobals();
    for (std::size_t i = 0; i < rows.size() && i < k.saved.size(); ++i) g.*rows[i].global = k.saved[i];
    g.bestScore = k.bestScore;
    g.levelScore = k.levelScore;
    g.tempCandies = k.tempCandies;
}

void endPractice(Globals& g) {
    // Must come before `kept` is emptied, or the scores and candies would be restored as zeros.
    putBack(g, g.run.kept);
    g.run.kind = RunKind::Normal;
    g.run.practice = {};
    g.run.kept = {};
}

}  // namespace

bool countsForNothing(const Globals& g) { return g.run.kind != RunKind::Normal || g.run.watching; }

int baseFirePattern(const Globals& g) { return g.run.kind == RunKind::Practice ? g.run.practice.firePattern : 1; }

bool shipSpared(const Globals& g) { return g.run.kind == RunKind::Practice && g.run.practice.noDamage; }

bool openBeforeRun(const Globals& g, int level) {
    // The kept values carry no names, so the `levelUnlocked` row is searched for to find its
    // position. With 5 kept, level 5 is open and level 6 is not; with nothing kept, the answer is
    // false.
    const auto rows = savedGlobals();
    for (std::size_t i = 0; i < rows.size() && i < g.run.kept.saved.size(); ++i)
        if (rows[i].global == &Globals::levelUnlocked) return level <= g.run.kept.saved[i];
    return false;
}

void beginPractice(engine::World& w, const PracticeChoice& choice) {
    Globals& s = g(w);
    if (!isLevelIndex(choice.level) || choice.level > s.levelUnlocked) return;
    if (choice.firePattern < 1 || choice.firePattern > kFirePatternCount) return;
    // A practice started from within another keeps what the first one kept.
    if (s.run.kind == RunKind::Normal) s.run.kept = keep(s);
    s.run.kind = RunKind::Practice;
    s.run.practice = choice;
    s.playerHealth = kHealthMax;
    // Levels count from 1 and the table from 0, so level 1 takes row 0.
    w.goTo(std::string(levelRooms()[static_cast<std::size_t>(choice.level - 1)].room));
}

void enterRoomForRun(engine::World& w, const std::string& room) {
    Globals& s = g(w);
    if (s.run.kind == RunKind::Practice && !s.run.watching && !levelRoom(room)) endPractice(s);
}

}  // namespace kestrava

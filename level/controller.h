// The level controllers: one per level room. A controller gives its level its identity and its
// difficulty, places the heads-up display, starts the level's schedule, and then every frame climbs
// the view, lets it follow the ship sideways, keeps the two colliders glued above and below it, and
// opens the game-over box once the ship's health is gone.
//
// The 25 controllers (`oLevel11` … `oLevelBoss5`, `oLevelBoss4`) differ only by their rows in the
// two tables of controller.cpp, so one class serves them all, registered under every name.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/object.h"
#include "engine/schedule.h"

namespace kestrava {

enum class LevelKind {
    Ordinary,  // scrolls to a finish line; its surface object makes the power buttons
    Boss,      // sets the boss's health and makes and places the power buttons itself
    Boss4,     // the chapter-4 boss level that no screen leads to: no name, no index, no boss health
};

struct LevelIdentity {
    std::string_view levelName;   // "1-1" … "5-5"; empty for oLevelBoss4
    std::string_view controller;  // oLevel11 …
    int currentLevel;             // 1..24; 0 leaves `currentLevel` as it is
    std::string_view schedule;    // started at creation; empty for none
    bool islands;                 // the floating islands start 300 frames in
    double bossHealth;            // 0 leaves `bossHealth` as it is
    double sideGunShare;          // `sideGunHealth` = `bossHealth` / share; 0 for a boss without side guns
    LevelKind kind;

    [[nodiscard]] int chapter() const;  // 1..5, from the controller's name
};

// The twenty enemy values of a level, in the order of the globals they go to (enemyColumns()).
using EnemyValues = std::array<double, 20>;

[[nodiscard]] std::span<const LevelIdentity> levelIdentities();
[[nodiscard]] const LevelIdentity* levelIdentity(std::string_view controller);
// The enemy values of a level by its name ("1-1" … "5-5"); nullptr for an unknown name.
[[nodiscard]] const EnemyValues* enemyValues(std::string_view levelName);
// The globals that the twenty enemy values are written to, column by column.
[[nodiscard]] std::span<double Globals::* const> enemyColumns();
void setEnemyValues(Globals& g, const EnemyValues& values);

class LevelController : public GameObject {
    KIND(LevelController, GameObject)
public:
    // The view's left edge at the end of the previous frame.
    double prevViewPos = 0;

    void onCreate() override;
    // Everything the level may show from now on is read ahead (once the room's start-up code has
    // flushed the textures and loaded what its first frame shows), so that no picture's page is
    // loaded in the middle of play.
    void onRoomStart() override;
    void onStep() override;
    void onTimer(int n) override;
    void describe(nlohmann::json& out) const override;

    [[nodiscard]] const LevelIdentity* identity() const { return level_; }

private:
    void createDisplay();

    const LevelIdentity* level_ = nullptr;
    // Kinds of later parts of the game, looked up by name: absent kinds are simply not made.
    engine::KindId health_ = engine::kNoKind, pause_ = engine::kNoKind;
    engine::KindId powerChange_ = engine::kNoKind, power_ = engine::kNoKind;
    engine::KindId gameOverBox_ = engine::kNoKind;
    engine::KindId winBox_ = engine::kNoKind;
};

// Every schedule that a level's controller starts must be in `schedules` (read from `file`): throws
// std::runtime_error naming the file, the schedule and the controller otherwise, so that a level
// never opens without its waves.
void checkLevelSchedules(const engine::ScheduleLibrary& schedules, const std::string& file);

// Registers the level controllers (the game's assembly calls it before any room loads).
void registerLevelKinds();

}  // namespace kestrava

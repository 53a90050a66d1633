// The global game state: every named value that the game's objects read and write, with its value
// at start-up. Numbers are doubles; `levelScore` and `bestScore` are indexed by level 1..24.
#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "core/assets.h"
#include "core/rules.h"
#include "core/run_mode.h"
#include "core/service_settings.h"
#include "engine/world.h"

namespace kestrava {

// One row per number of the game state: its name, its value after the start-up controller's
// creation (values the game first writes later start at 0), and for the values kept in "save.ini"
// their key there and what a missing or damaged key reads as. The best scores are kept too, one key
// per level (bestScoreKey(), save.h).
// X(name, start) or SAVED(name, start, save key, fallback)
#define KESTRAVA_NUMBER_GLOBALS(X, SAVED)                      \
    /* run and level */                                        \
    X(playerHealth,              100)                          \
    X(viewMovement,              6)                            \
    X(viewMovementTemp,          6)                            \
    X(viewCanMove,               1)                            \
    X(shake,                     0)                            \
    X(currentLevel,              0)                            \
    X(tempCandies,               0)                            \
    X(paused,                    0)                            \
    X(playerBulStrength,         1)                            \
    X(bulletPickupTime,          600)                          \
    X(bullet3Angle,              0)                            \
    X(dirVar,                    0)                            \
    X(bgSpawnTime,               300)                          \
    X(soundSpecialPickup,        0)                            \
    X(powerStrength,             5)                            \
    X(turrentRot,                1)                            \
    X(bossHealth,                0)                            \
    X(sideGunHealth,             0)                            \
    X(gunsCount,                 0)                            \
    X(midGunActivated,           0)                            \
    X(BG2speed,                  0)                            \
    /* enemy values of a level */                              \
    X(monster1H,                 3)                            \
    X(monster2H,                 5)                            \
    X(shooter1H,                 5)                            \
    X(shooter1S,                 100)                          \
    X(shooter1V,                 5)                            \
    X(shooter2H,                 7)                            \
    X(shooter2S,                 100)                          \
    X(shooter2V,                 5)                            \
    X(flyerMo1H,                 3)                            \
    X(flyerMo1S,                 100)                          \
    X(flyerMo2H,                 5)                            \
    X(flyerMo2S,                 100)                          \
    X(flyerMo3H,                 5)                            \
    X(flyerMo3S,                 100)                          \
    X(snakeMo1H,                 9)                            \
    X(snakeMo1S,                 100)                          \
    X(snakeMo2H,                 9)                            \
    X(snakeMo2S,                 100)                          \
    X(enemyBulPower,             2)                            \
    X(enemyPower,                5)                            \
    /* progress, purchases and loadout */                      \
    SAVED(levelUnlocked,         1,     "levelUnlocked",   1)  \
    SAVED(totalCandies,          0,     "totalCandies",    0)  \
    SAVED(playerType,            1,     "playerType",      1)  \
    SAVED(player2bought,         0,     "player2bought",   0)  \
    SAVED(player3bought,         0,     "player3bought",   0)  \
    SAVED(player4bought,         0,     "player4bought",   0)  \
    SAVED(player5bought,         0,     "player5bought",   0)  \
    SAVED(player6bought,         0,     "player6bought",   0)  \
    SAVED(language,              0,     "language",        0)  \
    SAVED(powera,                0,     "powera",          0)  \
    SAVED(powerb,                0,     "powerb",          0)  \
    SAVED(power1length,          0,     "power1len",       0)  \
    SAVED(power2length,          0,     "power2len",       0)  \
    SAVED(power3length,          0,     "power3len",       0)  \
    SAVED(power4length,          0,     "power4len",       0)  \
    SAVED(power5length,          0,     "power5len",       0)  \
    SAVED(power6length,          0,     "power6len",       0)  \
    SAVED(power7length,          0,     "power7len",       0)  \
    X(power1,                    0)                            \
    X(power2,                    0)                            \
    X(power3,                    0)                            \
    X(power4,                    0)                            \
    X(power5,                    0)                            \
    X(power6,                    0)                            \
    X(power7,                    0)                            \
    X(powerType,                 0)                            \
    X(powerType2,                0)                            \
    /* other */                                                \
    X(sound,                     1)                            \
    X(music,                     1)                            \
    /* 1: no flashes of the sky, and shakes leave the view still */ \
    X(reduceFlashes,             0)                            \
    X(rated,                     0)                            \
    X(achieve_system,            0)                            \
    X(uploaded_score,            0)                            \
    X(canClick,                  0)

// The 50 label values: each holds the number of the picture that shows one word in the current
// language (English at start-up).
#define KESTRAVA_LABEL_GLOBALS(X)                                                                    \
    X(UStart) X(UStore) X(ULanguage) X(USettings) X(USelectWorld) X(UChapterPlay) X(USelectLevel)    \
    X(USelectCharacter) X(UCharSelect) X(UCharSelected) X(UChar1) X(UChar2) X(UChar3) X(UChar4)      \
    X(UChar5) X(UChar6) X(UNotEnoughCandy) X(UPowerSelect) X(UPowerDeselect) X(UPowerShieldName)     \
    X(UPowerShieldDes) X(UPowerShurName) X(UPowerShurDes) X(UPowerRocName) X(UPowerRocDes)           \
    X(UPower301Name) X(UPower301Des) X(UPowerTripName) X(UPowerTripDes) X(UPowerGrenName)            \
    X(UPowerGrenDes) X(UPowerMassName) X(UPowerMassDes) X(USelect2Powers) X(ULevel) X(UPause)        \
    X(UYourScore) X(UBestScore) X(UGameOver) X(UCandies) X(UYouWin) X(UMenuBestScore) X(UCredits)    \
    X(UHelp) X(UHelpName) X(UHelp1) X(UHelp2) X(UHelp4) X(UController) X(UControllerDes)

struct Globals : engine::WorldState {
#define KESTRAVA_DECLARE_NUMBER(name, start, ...) double name = start;
    KESTRAVA_NUMBER_GLOBALS(KESTRAVA_DECLARE_NUMBER, KESTRAVA_DECLARE_NUMBER)
#undef KESTRAVA_DECLARE_NUMBER
#define KESTRAVA_DECLARE_LABEL(name) double name = 0;
    KESTRAVA_LABEL_GLOBALS(KESTRAVA_DECLARE_LABEL)
#undef KESTRAVA_DECLARE_LABEL

    std::string levelName;                // "1-1" .. "5-5"
    engine::SpriteRef expression = sFaceNormal;  // the face picture drawn on the ship
    std::array<double, kLevelCount + 1> levelScore{};  // by level index 1..24; [0] is unused
    std::array<double, kLevelCount + 1> bestScore{};

    // ---- the game's own bookkeeping, not part of the game state (left out of the dump) ----
    // Where the start-up controller goes once the views are fitted: the logo screen, or the room
    // that the command line's --room names.
    std::string roomAfterStartUp = "rCompanyLogo";
    // The game's rooms while they are read and checked elsewhere (see kestrava::LaunchOptions): the
    // start-up takes them as it leaves its room.
    std::function<engine::RoomBook()> roomsBeingRead;
    // The services' addresses and identifiers (data/services.json).
    ServiceSettings serviceSettings;
    // Whether the run in play counts (a practice does not), and what it keeps meanwhile.
    RunMode run;

    [[nodiscard]] nlohmann::json toJson() const override;
};

// A number of the game state kept in the save file: its key, the global it is read into and
// written from, and what a missing key reads as.
struct SavedGlobal {
    std::string_view key;
    double Globals::*global;
    double fallback;
};
// Every row of KESTRAVA_NUMBER_GLOBALS that has a save key, in the list's order.
[[nodiscard]] std::span<const SavedGlobal> savedGlobals();

// Every number of the game state (not the labels), by its name, in the list's order.
struct NumberGlobal {
    std::string_view name;
    double Globals::*global;
};
[[nodiscard]] std::span<const NumberGlobal> numberGlobals();

// The game's state of the world an instance lives in.
inline Globals& g(engine::World& w) { return w.state<Globals>(); }

}  // namespace kestrava

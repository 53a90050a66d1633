#include "core/rooms.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "core/globals.h"
#include "core/music.h"

namespace kestrava {

namespace {

// The level rooms in play order. The boss fights of chapters 2 and 3 play the boss theme like the
// others; rBoss4 is reached from no screen.
constexpr LevelRoom kLevelRooms[] = {
    // room        controller      pos  background  music            island boss
    {"rLevel11", "oLevel11", 1, bLevel01, sndIsland, true, false},
    {"rLevel12", "oLevel12", 2, bLevel02, sndForest, false, false},
    {"rLevel13", "oLevel13", 3, bLevel05, sndIce, false, false},
    {"rLevel14", "oLevel14", 4, bLevel07, sndEgypt, false, false},
    {"rBoss1", "oLevelBoss1", 1, bBoss, sndBossMusic, false, true},
    {"rLevel21", "oLevel21", 1, bLevel06, sndNight, false, false},
    {"rLevel22", "oLevel22", 2, bLevel03, sndForest, false, false},
    {"rLevel23", "oLevel23", 3, bLevel04, sndDesert, false, false},
    {"rLevel24", "oLevel24", 4, bLevel02, sndForest, false, false},
    {"rBoss2", "oLevelBoss2", 1, bBoss, sndBossMusic, false, true},
    {"rLevel31", "oLevel31", 1, bLevel07, sndEgypt, false, false},
    {"rLevel32", "oLevel32", 2, bLevel01, sndIsland, true, false},
    {"rLevel33", "oLevel33", 3, bLevel05, sndIce, false, false},
    {"rLevel34", "oLevel34", 4, bLevel03, sndForest, false, false},
    {"rBoss3", "oLevelBoss3", 1, bBoss, sndBossMusic, false, true},
    {"rLevel41", "oLevel41", 1, bLevel05, sndIce, false, false},
    {"rLevel42", "oLevel42", 2, bLevel06, sndNight, false, false},
    {"rLevel43", "oLevel43", 3, bLevel02, sndForest, false, false},
    {"rLevel44", "oLevel44", 4, bLevel01, sndIsland, true, false},
    {"rLevel51", "oLevel51", 1, bLevel02, sndForest, false, false},
    {"rLevel52", "oLevel52", 2, bLevel04, sndDesert, false, false},
    {"rLevel53", "oLevel53", 3, bLevel07, sndEgypt, false, false},
    {"rLevel54", "oLevel54", 4, bLevel06, sndNight, false, false},
    {"rBoss5", "oLevelBoss5", 1, bBoss, sndBossMusic, false, true},
    {"rBoss4", "oLevelBoss4", 1, bBoss, sndBossMusic, false, true},
};

constexpr std::string_view kMenuRooms[] = {
    "rMenu",           "rChapters", "rChapter1", "rChapter2", "rChapter3", "rChapter4", "rChapter5",
    "rCharSelection",  "rPowerSelection", "rSettings", "rHelp", "rCredits", "rSocial",
};

void warm(engine::World& w, engine::SpriteRef picture) {
    const engine::SpriteId s = w.sprite(picture);
    if (s != engine::kNoSprite) w.warmTexture(s);
}

// The pictures that every level shows at once are loaded before the level moves.
void warmLevelTextures(engine::World& w, const LevelRoom& level) {
    warm(w, level.background);
    if (level.room == "rLevel11") warm(w, bL1Island3);
    warm(w, sPauseBox);
    if (!level.island) warm(w, sMon11);
    warm(w, sPlayer1);
    warm(w, sSnowBall);
    warm(w, labelPicture(w.state<Globals>().ULevel));
}

// Small iOS displays cannot show the last boss fight; the game skips it to the credits.
bool skipsBoss5(engine::World& w) {
    const auto& d = w.device();
    return d.os() == engine::OsKind::Ios && (d.displayHeight() == 960 || d.displayHeight() == 1024);
}

// The main menu starts the menus' music unless it is running on from another screen; the menu
// screens leave it running. The menu and the chapter screens start with no cached textures.
void runScreenCode(engine::World& w, std::string_view room) {
    const bool chapters = room == "rChapters" || (room.starts_with("rChapter") && room.size() == 9);
    if (room == "rMenu" || chapters) w.releaseTextures();
    // The shop's buttons may act from the moment either shop screen opens: no popup shows yet, even
    // when the power shop was reached with the character screen's popup still open.
    if (room == "rCharSelection" || room == "rPowerSelection") {
        w.state<Globals>().canClick = 1;
        w.releaseTextures();
    }
    if (room == "rMenu" && !w.audio().isPlaying(kMenuMusic)) playMusic(w, kMenuMusic);
}

}  // namespace

std::span<const LevelRoom> levelRooms() { return kLevelRooms; }

const LevelRoom* levelRoom(std::string_view room) {
    for (const auto& l : kLevelRooms)
        if (l.room == room) return &l;
    return nullptr;
}

std::span<const std::string_view> menuRooms() { return kMenuRooms; }

std::vector<std::string> roomOrder() {
    std::vector<std::string> order{"rStart", "rCompanyLogo", "rLoading"};
    for (auto r : kMenuRooms) order.emplace_back(r);
    order.emplace_back(kControlsRoom);
    for (const auto& l : kLevelRooms) order.emplace_back(l.room);
    return order;
}

void checkPlacedValues(const engine::RoomDef& room, const engine::PathLibrary& paths) {
    const std::string where = room.file.empty() ? room.name : room.file;
    for (const auto& p : room.instances)
        for (const auto& [name, value] : p.values) {
            if (name != "pName" && name != "gap") continue;
            const double* number = std::get_if<double>(&value);
            const bool whole = number && std::isfinite(*number) && std::floor(*number) == *number;
            const bool ok = name == "pName" ? whole && *number >= 0 && *number <= std::numeric_limits<int>::max() &&
                                                     paths.valid(paths.find(static_cast<int>(*number)))
                                            : whole && *number >= 1 && *number <= kMaxGap;
            if (ok) continue;
            std::ostringstream shown;
            if (number) shown << *number;
            else shown << "(not a number)";
            throw std::runtime_error(where + ": object #" + std::to_string(p.objectId) + " (" + p.kind + "): " + name +
                                     " " + shown.str() +
                                     (name == "pName" ? ": no such path" : ": not a whole number of frames from 1"));
        }
}

void runRoomCode(engine::World& w, const std::string& room) {
    const LevelRoom* level = levelRoom(room);
    if (!level) {
        runScreenCode(w, room);
        return;
    }
    auto& audio = w.audio();
    if (level->room == "rBoss5" && skipsBoss5(w)) {
        // Nothing of the fight may run or be seen in the frame before the credits.
        w.deactivateAll();
        w.goTo("rCredits");
        audio.stopAll();
        playMusic(w, kMenuMusic);
        return;
    }
    if (level->room != "rBoss4") {
        w.releaseTextures();
        warmLevelTextures(w, *level);
    }
    audio.stopAll();
    playMusic(w, level->music);
}

}  // namespace kestrava

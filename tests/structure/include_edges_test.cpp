// The folders stand on floors and every include points down them: the engine and the atlas reader at
// the ground, the play vocabulary (core) above them, the game's parts above that, the assembly (game)
// and the front ends at the top, and the build tools beside the top. An include that runs up, or
// sideways between two parts, is a wrong-way edge; so is a folder that holds code and has no floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// ---- the allowed edges, written once ------------------------------------------------------------

const std::vector<std::string> kParts = {"level",   "player", "enemies", "bosses", "powers", "pickups",
                                         "results", "menus",  "scenery", "services"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Which folders each folder may include, besides itself.
const std::map<std::string, std::vector<std::string>>& floors() {
    static const std::map<std::string, std::vector<std::string>> table = [] {
        // kestrava/ holds the picture and sound constants that the build writes (tools/ids).
        const std::vector<std::string> vocabulary = {"engine", "kestrava", "core"};
        const std::vector<std::string> withIds = {"engine", "kestrava"};
        const std::vector<std::string> game = with(vocabulary, kParts);
        const std::vector<std::string> frontEnds = {"engine", "atlas"};
        std::map<std::string, std::vector<std::string>> t = {
            {"engine", {}},
            {"atlas", {}},
            {"core", withIds},
            {"bot", vocabulary},  // steers the ship as a player does, knowing only the shared kinds
            {"game", game},
            {"platform/headless", frontEnds},
            {"platform/sdl", frontEnds},
            // The page draws, plays and reads the window's events with the desktop's code.
            {"platform/web", with(frontEnds, {"platform/sdl"})},
            {"app", with(with(game, {"game", "bot", "atlas"}), {"platform/headless", "platform/sdl", "platform/web"})},
            // The build tools stand beside the top: they may read the game's data formats and draw
            // with the desktop's renderer, and nothing at run time includes them.
            {"tools/art", {"engine", "atlas", "platform/sdl"}},
            {"tools/icon", {"engine", "tools/art"}},  // draws the icon with the art baker
            {"tools/ids", {}},
            {"tools/labels", vocabulary},
            {"tools/rooms", vocabulary},
            {"tools/levels", vocabulary},
            {"tools/sound", {"engine", "platform/sdl"}},
        };
        for (const auto& part : kParts) t[part] = vocabulary;
        return t;
    }();
    return table;
}

// Folders that hold no code of the game or its tools.
const std::set<std::string> kNotCode = {"tests", "bench", "fuzz", "build", "data", "assets", "scripts", "docs"};

// ---- reading the include lines ------------------------------------------------------------------

// The folder that a path inside the tree belongs to: its first part, or its first two under
// platform/ and tools/.
std::string folderOf(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return "";
    const std::string top = path.substr(0, slash);
    if (top != "platform" && top != "tools") return top;
    const auto second = path.find('/', slash + 1);
    return second == std::string::npos ? top : path.substr(0, second);
}

bool isSource(const fs::path& p) {
    const auto e = p.extension();
    return e == ".cpp" || e == ".h" || e == ".hpp" || e == ".cc";
}

// Every wrong-way edge under `root`, one line each: "file:line: from -> to (the include)".
std::vector<std::string> wrongWayEdges(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> wrong;
    std::set<std::string> unplaced;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        if (it->is_directory() && (kNotCode.contains(rel) || rel.starts_with("."))) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !isSource(it->path())) continue;
        const std::string from = folderOf(rel);
        const auto floor = floors().find(from);
        if (floor == floors().end()) {
            if (unplaced.insert(from).second) wrong.push_back(rel + ": folder " + (from.empty() ? "(top)" : from) + " has no floor");
            continue;
        }
        std::ifstream in(it->path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            const std::string to = folderOf(target);
            if (to.empty() || to == from) continue;
            if (std::ranges::find(floor->second, to) != floor->second.end()) continue;
            wrong.push_back(rel + ":" + std::to_string(n) + ": " + from + " -> " + to + " (" + target + ")");
        }
    }
    std::ranges::sort(wrong);
    return wrong;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// ---- the tests ----------------------------------------------------------------------------------

TEST(IncludeEdges, EveryIncludeOfTheGameAndItsToolsPointsDownTheFloors) {
    const auto wrong = wrongWayEdges(KESTRAVA_SOURCE_DIR);
    EXPECT_TRUE(wrong.empty()) << joined(wrong);
}

// A small tree of the edges that ran the wrong way before the floors were set down: each is found,
// and the edges beside it that point down are not.
struct EdgeCase {
    const char* label;
    const char* file;
    const char* includes;
    const char* found;  // "" for an edge that is allowed
};

class IncludeEdgeCase : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(IncludeEdgeCase, IsFoundExactlyWhenItRunsTheWrongWay) {
    const EdgeCase& c = GetParam();
    const fs::path root = gametest::scratchFolder("kestrava-edges");
    fs::create_directories((root / c.file).parent_path());
    std::ofstream(root / c.file) << "#include <vector>\n\n#include \"" << c.includes << "\"\n";
    const auto wrong = wrongWayEdges(root);
    fs::remove_all(root);
    if (*c.found == '\0') {
        EXPECT_TRUE(wrong.empty()) << joined(wrong);
    } else {
        ASSERT_EQ(wrong.size(), 1u) << joined(wrong);
        EXPECT_EQ(wrong[0], std::string(c.file) + ":3: " + c.found + " (" + c.includes + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, IncludeEdgeCase,
    ::testing::Values(
        EdgeCase{"EngineToCore", "engine/world.cpp", "core/globals.h", "engine -> core"},
        EdgeCase{"CoreToAPart", "core/registry.cpp", "level/controller.h", "core -> level"},
        EdgeCase{"PlayerToEnemies", "player/ship.cpp", "enemies/enemy.h", "player -> enemies"},
        EdgeCase{"EnemiesToPlayer", "enemies/enemy.cpp", "player/ship.h", "enemies -> player"},
        EdgeCase{"PlayerToLevel", "player/finish.cpp", "level/colliders.h", "player -> level"},
        EdgeCase{"LevelToPlayer", "level/surface.cpp", "player/finish.h", "level -> player"},
        EdgeCase{"ResultsToPlayer", "results/pause.cpp", "player/ship.h", "results -> player"},
        EdgeCase{"BotToPlayer", "bot/autoplay.cpp", "player/ship.h", "bot -> player"},
        EdgeCase{"APartToTheAssembly", "results/boxes.cpp", "game/registry.h", "results -> game"},
        EdgeCase{"TheAssemblyToAFrontEnd", "game/game.cpp", "platform/sdl/desktop.h", "game -> platform/sdl"},
        EdgeCase{"AFrontEndToTheGame", "platform/sdl/desktop.cpp", "core/globals.h", "platform/sdl -> core"},
        EdgeCase{"RunTimeToABuildTool", "platform/sdl/atlas_textures.h", "tools/art/atlas_index.h",
                 "platform/sdl -> tools/art"},
        EdgeCase{"TheEngineToATest", "engine/world.cpp", "tests/game_fixture.h", "engine -> tests"},
        EdgeCase{"APartToCore", "player/ship.cpp", "core/shared_kinds.h", ""},
        EdgeCase{"TheAssemblyToAPart", "game/registry.cpp", "enemies/register.h", ""},
        EdgeCase{"AFrontEndToTheAtlas", "platform/sdl/atlas_textures.h", "atlas/atlas_index.h", ""},
        EdgeCase{"AToolToAFrontEnd", "tools/sound/play_main.cpp", "platform/sdl/sdl_audio.h", ""},
        EdgeCase{"WithinAFolder", "enemies/monsters.cpp", "enemies/shots.h", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(IncludeEdges, AFolderOfCodeWithNoFloorIsAnError) {
    const fs::path root = gametest::scratchFolder("kestrava-edges");
    fs::create_directories(root / "weather");
    std::ofstream(root / "weather" / "rain.cpp") << "#include \"core/object.h\"\n";
    const auto wrong = wrongWayEdges(root);
    fs::remove_all(root);
    EXPECT_EQ(wrong, std::vector<std::string>{"weather/rain.cpp: folder weather has no floor"});
}

}  // namespace

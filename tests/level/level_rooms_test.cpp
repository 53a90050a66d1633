// The level rooms as they are checked in: how many placed instances carry a path or a period in
// each room, which paths and speeds and periods those are, the streams of 5-3 and the pairs of 1-3;
// every path that a room or a schedule names exists and keeps its users inside the room; and the
// level generator that lays the rooms out gives the same room from the same recipe; a room that
// Tiled has saved again loads to the same room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "core/rooms.h"
#include "tests/game_fixture.h"
#include "tools/levels/levelgen.h"

namespace {

using gametest::GameFixture;
using PlacedValues = GameFixture;

const std::string kSource = KESTRAVA_SOURCE_DIR;

nlohmann::json readJson(const std::string& file) {
    std::ifstream in(kSource + "/" + file);
    return nlohmann::json::parse(in);
}

double number(const engine::PropertyValue& v) {
    const double* d = std::get_if<double>(&v);
    return d ? *d : -1;
}

// A room's placed values: the paths with their speeds, and the periods.
struct Codes {
    std::vector<std::pair<int, double>> paths;  // pName, pSpeed
    std::vector<int> periods;
};

Codes codesOf(const engine::RoomDef& room) {
    Codes c;
    for (const auto& p : room.instances) {
        double path = -1, speed = -1, gap = -1;
        for (const auto& [name, value] : p.values) {
            if (name == "pName") path = number(value);
            if (name == "pSpeed") speed = number(value);
            if (name == "gap") gap = number(value);
        }
        if (path >= 0 || speed >= 0) {
            EXPECT_TRUE(path >= 0 && speed >= 0) << room.name << " #" << p.objectId << ": a path needs its speed";
            c.paths.emplace_back(static_cast<int>(path), speed);
        }
        if (gap >= 0) c.periods.push_back(static_cast<int>(gap));
    }
    std::sort(c.periods.begin(), c.periods.end());
    return c;
}

// The rooms' placed values. Speeds: {low, high} is a range whose ends both occur; a list marked
// `exact` is the whole set of speeds the room uses.
struct Row {
    const char* room;
    int codes, firstPath, lastPath;
    std::vector<double> speeds;
    bool exact;
    std::vector<int> periods;
};
const Row kRows[] = {
    // room      codes paths        speeds           exact  periods
    {"rLevel12", 9, 9, 17, {5}, true, {}},
    {"rLevel13", 31, 24, 833, {2, 5}, false, {100, 100, 150, 150, 200}},
    {"rLevel14", 142, 70, 834, {1, 10}, false, {}},
    {"rLevel21", 5, 816, 820, {5, 7}, true, {}},
    {"rLevel22", 14, 164, 183, {4, 7}, false, {}},
    {"rLevel23", 33, 213, 246, {3, 6}, false, {}},
    {"rLevel24", 35, 141, 297, {4, 6}, false, {10, 10, 30}},
    {"rLevel31", 7, 824, 830, {5, 8, 9}, true, {}},
    {"rLevel32", 15, 841, 849, {2, 5, 12}, true, {6, 8, 10, 30, 30, 55}},
    {"rLevel33", 18, 300, 391, {6}, true, {}},
    {"rLevel34", 45, 302, 467, {4, 10}, false, {}},
    {"rLevel42", 18, 492, 510, {4, 8}, false, {}},
    {"rLevel43", 34, 543, 576, {4, 6}, true, {}},
    {"rLevel44", 34, 614, 647, {6, 8}, true, {}},
    {"rLevel51", 6, 835, 840, {5}, true, {}},
    {"rLevel52", 21, 688, 708, {6}, true, {}},
    {"rLevel53", 71, 649, 729, {4, 21}, false, {}},
    {"rLevel54", 70, 742, 814, {4, 7}, false, {}},
};

TEST_F(PlacedValues, EachRoomCarriesItsPathsSpeedsAndPeriods) {
    launch();
    int paths = 0, periods = 0, sixes = 0, fives = 0;
    for (const auto& level : kestrava::levelRooms()) {
        const std::string name(level.room);
        SCOPED_TRACE(name);
        const Codes c = codesOf(world->room(name));
        paths += static_cast<int>(c.paths.size());
        periods += static_cast<int>(c.periods.size());
        for (const auto& [path, speed] : c.paths) sixes += speed == 6, fives += speed == 5;
        const auto row = std::find_if(std::begin(kRows), std::end(kRows), [&](const Row& r) { return r.room == name; });
        if (row == std::end(kRows)) {
            // 1-1, 4-1 and the boss rooms run their placed objects with their own defaults.
            EXPECT_TRUE(c.paths.empty() && c.periods.empty());
            continue;
        }
        EXPECT_EQ(static_cast<int>(c.paths.size() + c.periods.size()), row->codes);
        EXPECT_EQ(c.periods, row->periods);
        ASSERT_FALSE(c.paths.empty());
        std::set<double> speeds;
        int low = c.paths[0].first, high = low;
        for (const auto& [path, speed] : c.paths) {
            low = std::min(low, path), high = std::max(high, path);
            speeds.insert(speed);
        }
        EXPECT_EQ(low, row->firstPath);
        EXPECT_EQ(high, row->lastPath);
        if (row->exact) {
            EXPECT_EQ(speeds, std::set<double>(row->speeds.begin(), row->speeds.end()));
        } else {
            EXPECT_EQ(*speeds.begin(), row->speeds.front());
            EXPECT_EQ(*speeds.rbegin(), row->speeds.back());
        }
    }
    EXPECT_EQ(paths, 594);
    EXPECT_EQ(periods, 14);
    EXPECT_EQ(sixes, 254);
    EXPECT_EQ(fives, 135);
}

std::vector<double> speedsOn(const Codes& c, int path) {
    std::vector<double> out;
    for (const auto& [p, speed] : c.paths)
        if (p == path) out.push_back(speed);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(PlacedValues, StreamsShareAPathAtRisingSpeedsAndOtherwiseEachMoverHasItsOwn) {
    launch();
    const Codes l53 = codesOf(world->room("rLevel53"));
    EXPECT_EQ(speedsOn(l53, 723), (std::vector<double>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(speedsOn(l53, 725), (std::vector<double>{5, 7, 9, 11, 13, 15, 17, 19, 21}));
    const Codes l13 = codesOf(world->room("rLevel13"));
    for (int pair : {831, 832, 833}) {
        const auto speeds = speedsOn(l13, pair);
        ASSERT_EQ(speeds.size(), 2u) << pair;
        EXPECT_NE(speeds[0], speeds[1]) << pair;
    }
    // Everywhere else a path has one user: 5-3 alone has more movers than free path numbers.
    for (const auto& row : kRows) {
        if (std::string(row.room) == "rLevel53") continue;
        std::map<int, int> users;
        for (const auto& [path, speed] : codesOf(world->room(row.room)).paths) ++users[path];
        for (const auto& [path, n] : users)
            if (!(std::string(row.room) == "rLevel13" && path >= 831)) EXPECT_EQ(n, 1) << row.room << " path " << path;
    }
}

// Every path number in a schedule: the "path" fields of its actions.
void schedulePaths(const nlohmann::json& j, std::set<int>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items())
            if (k == "path" && v.is_number_integer()) out.insert(v.get<int>());
            else schedulePaths(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) schedulePaths(v, out);
    }
}

TEST_F(PlacedValues, EveryPathARoomOrAScheduleNamesExistsAndKeepsItsPlacedUsersInTheRoom) {
    launch();
    const auto& library = world->paths();
    std::set<int> scheduled;
    schedulePaths(readJson("data/schedules.json"), scheduled);
    ASSERT_FALSE(scheduled.empty());
    for (int n : scheduled) EXPECT_TRUE(library.valid(library.find(n))) << "schedule path " << n;

    const auto shapes = readJson("data/paths.json").at("paths");
    for (const auto& name : world->roomOrder()) {
        for (const auto& p : world->room(name).instances)
            for (const auto& [key, value] : p.values) {
                if (key != "pName") continue;
                const int n = static_cast<int>(number(value));
                ASSERT_TRUE(library.valid(library.find(n))) << name << " #" << p.objectId << " path " << n;
                // Placed movers start at once and go round their path for the whole level, so the
                // path must not carry them out of the room's sides.
                for (const auto& point : shapes.at(std::to_string(n)).at("points")) {
                    const double x = p.x + point.at(0).get<double>();
                    EXPECT_TRUE(x >= 0 && x <= kestrava::kRoomWidth) << name << " #" << p.objectId << " path " << n;
                }
            }
    }
}

// A designer opens a room in Tiled and saves it again: it must still load to the same room. Tiled
// writes its own fields and its own order; the command-line export writes what saving writes.
TEST(TiledRoundTrip, EveryLevelRoomSavedByTiledLoadsToTheSameRoom) {
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "Tiled (Debian package tiled) is not installed";
    const auto dir = gametest::scratchFolder("tiled");
    const auto& data = gametest::gameData();
    for (const auto& level : kestrava::levelRooms()) {
        const std::string name(level.room);
        SCOPED_TRACE(name);
        const std::string source = kSource + "/data/rooms/" + name + ".tmj", saved = (dir / (name + ".tmj")).string();
        const std::string cmd = "QT_QPA_PLATFORM=offscreen tiled --export-map json " + source + " " + saved + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const auto before = engine::loadRoomFile(source, data.sprites);
        const auto after = engine::loadRoomFile(saved, data.sprites);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        ASSERT_EQ(after.instances.size(), before.instances.size());
        for (std::size_t i = 0; i < before.instances.size(); ++i) {
            const auto &a = after.instances[i], &b = before.instances[i];
            EXPECT_EQ(a.kind, b.kind) << "#" << b.objectId;
            EXPECT_EQ(a.x, b.x) << "#" << b.objectId;
            EXPECT_EQ(a.y, b.y) << "#" << b.objectId;
            EXPECT_EQ(a.values, b.values) << "#" << b.objectId;
        }
        EXPECT_NO_THROW(kestrava::checkPlacedValues(after, data.paths));
    }
}

TEST(LevelGenerator, GivesTheSameRoomTwiceFromOneRecipeAndAnotherFromAnotherSeed) {
    const auto recipes = kestrava::levelgen::loadRecipes(kSource + "/data/levels.json");
    const auto numbers = kestrava::levelgen::allocatePaths(recipes, {18, 19, 20, 21});
    const auto recipe = std::find_if(recipes.begin(), recipes.end(), [](const auto& r) { return r.room == "rLevel12"; });
    ASSERT_NE(recipe, recipes.end());
    const auto& paths = numbers.at("rLevel12");
    ASSERT_EQ(paths, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17}));

    const nlohmann::ordered_json base = nlohmann::ordered_json::parse(std::ifstream(kSource + "/data/rooms/rLevel12.tmj"));
    const auto once = kestrava::levelgen::roomMap(base, kestrava::levelgen::generate(*recipe, paths));
    const auto twice = kestrava::levelgen::roomMap(base, kestrava::levelgen::generate(*recipe, paths));
    EXPECT_EQ(once.dump(), twice.dump());

    // The room keeps its controller, ship, colliders, finish line and surface objects first.
    const auto& objects = once.at("layers").at(0).at("objects");
    ASSERT_GT(objects.size(), 8u);
    EXPECT_EQ(objects.at(0).at("type"), "oLevel12");
    EXPECT_EQ(objects.at(5).at("type"), "oSurfaceResize");
    // The forest's rain is the scenery's, and stays.
    int movers = 0, rain = 0;
    for (const auto& o : objects) {
        if (o.contains("properties")) ++movers;
        rain += o.at("type") == "objRain3";
    }
    EXPECT_EQ(movers, 9);
    EXPECT_EQ(rain, 1);

    auto other = *recipe;
    other.seed += 1;
    const auto moved = kestrava::levelgen::roomMap(base, kestrava::levelgen::generate(other, paths));
    EXPECT_NE(once.dump(), moved.dump()) << "the seed lays the room out";
}

TEST(LevelGenerator, RefusesARecipeItCannotLayOutNamingTheRoom) {
    const nlohmann::ordered_json noMovers = {{"scenery", "bLevel02"}, {"length", 23000}, {"paths", {9, 17}}, {"speeds", {{"5", 9}}}};
    try {
        kestrava::levelgen::parseRecipe("rLevel12", noMovers);
        FAIL() << "a recipe with speeds and nothing to fly them was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("rLevel12"), std::string::npos) << e.what();
    }
    const nlohmann::ordered_json badPiece = {{"scenery", "bLevel02"}, {"length", 23000}, {"setPieces", {"parade"}}};
    EXPECT_THROW(kestrava::levelgen::parseRecipe("rLevel12", badPiece), std::runtime_error);
}

}  // namespace

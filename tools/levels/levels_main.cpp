// kestrava_levels: lays out the level rooms from their recipes (data/levels.json), or prints the
// level report.
//
//   kestrava_levels SOURCE_DIR [ROOM ...]                 write the rooms (all, or the ones named)
//   kestrava_levels SOURCE_DIR --report EXE [--seeds N] [--jobs N] [ROOM ...]
//
// Writing a room keeps its map values and its first objects (controller, ship, colliders, finish
// line, surface objects) and replaces everything after them; the paths of its movers are written
// into data/paths.json, and the paths only its old contents named are taken out. A designer tunes
// the written rooms in Tiled afterwards; running the tool again undoes that for the rooms it writes.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "core/display.h"
#include "core/rooms.h"
#include "tools/levels/levelgen.h"
#include "tools/levels/report.h"

namespace {

namespace fs = std::filesystem;
using kestrava::levelgen::json;

json readJson(const fs::path& p) {
    std::ifstream in(p);
    if (!in) throw std::runtime_error(p.string() + ": cannot be read");
    return json::parse(in);
}

// Every path number that a room's placed instances name.
std::set<int> pathsOf(const json& map) {
    std::set<int> out;
    for (const auto& layer : map.at("layers"))
        for (const auto& o : layer.value("objects", json::array()))
            for (const auto& p : o.value("properties", json::array()))
                if (p.value("name", "") == "pName") out.insert(p.at("value").get<int>());
    return out;
}

// Every path number a schedule names.
void schedulePaths(const json& j, std::set<int>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (k == "path" && v.is_number_integer()) out.insert(v.get<int>());
            else schedulePaths(v, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) schedulePaths(v, out);
    }
}

int generate(const fs::path& root, const std::vector<std::string>& only) {
    const auto recipes = kestrava::levelgen::loadRecipes((root / "data/levels.json").string());
    std::set<std::string> recipeRooms;
    for (const auto& r : recipes) recipeRooms.insert(r.room);
    // The schedules' paths and those of rooms without a recipe (the test rooms) are not to be had.
    std::set<int> reserved;
    schedulePaths(readJson(root / "data/schedules.json"), reserved);
    for (const auto& f : fs::directory_iterator(root / "data/rooms"))
        if (f.path().extension() == ".tmj" && !recipeRooms.contains(f.path().stem().string()))
            for (int n : pathsOf(readJson(f.path()))) reserved.insert(n);
    const auto numbers = kestrava::levelgen::allocatePaths(recipes, reserved);

    const kestrava::StartHeights heights;
    std::map<int, kestrava::levelgen::PathShape> added;
    std::set<int> dropped;
    for (const auto& r : recipes) {
        if (!only.empty() && std::find(only.begin(), only.end(), r.room) == only.end()) continue;
        const auto* level = kestrava::levelRoom(r.room);
        if (!level || level->boss) throw std::runtime_error("data/levels.json: " + r.room + ": not an ordinary level room");
        if (r.scenery != level->background.name)
            throw std::runtime_error("data/levels.json: " + r.room + ": scenery " + r.scenery + ", but the level plays in " +
                                     std::string(level->background.name));
        if (r.length != heights.forPosition(level->position))
            throw std::runtime_error("data/levels.json: " + r.room + ": length " + std::to_string(r.length) +
                                     ", but a level in its place is " + std::to_string(heights.forPosition(level->position)));
        const fs::path file = root / "data/rooms" / (r.room + ".tmj");
        const json base = readJson(file);
        for (int n : pathsOf(base))
            if (!reserved.contains(n)) dropped.insert(n);
        const auto it = numbers.find(r.room);
        const auto layout = kestrava::levelgen::generate(r, it == numbers.end() ? std::vector<int>{} : it->second);
        for (const auto& [n, shape] : layout.paths) added[n] = shape;
        std::ofstream(file) << kestrava::levelgen::roomMap(base, layout).dump(1) << "\n";
        std::cout << r.room << ": " << layout.contents.size() << " objects, " << layout.paths.size() << " paths\n";
    }
    const fs::path pathsJson = root / "data/paths.json";
    const std::string text = kestrava::levelgen::pathsFile(readJson(pathsJson), added, dropped);
    std::ofstream(pathsJson) << text;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: kestrava_levels SOURCE_DIR [ROOM ...] | SOURCE_DIR --report EXE [--seeds N] [--jobs N] [ROOM ...]\n";
        return 2;
    }
    try {
        std::vector<std::string> rooms;
        kestrava::levelgen::ReportOptions report;
        report.sourceDir = argv[1];
        bool reporting = false;
        for (int i = 2; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--report" && i + 1 < argc) reporting = true, report.exe = argv[++i];
            else if (a == "--seeds" && i + 1 < argc) report.seeds = std::stoi(argv[++i]);
            else if (a == "--jobs" && i + 1 < argc) report.jobs = std::stoi(argv[++i]);
            else if (a.starts_with("--")) {
                std::cerr << "kestrava_levels: unknown option " << a << "\n";
                return 2;
            } else rooms.push_back(a);
        }
        if (reporting) {
            report.rooms = rooms;
            std::cout << kestrava::levelgen::levelReport(report);
            return 0;
        }
        return generate(argv[1], rooms);
    } catch (const std::exception& e) {
        std::cerr << "kestrava_levels: " << e.what() << "\n";
        return 1;
    }
}

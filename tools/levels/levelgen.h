// The level generator: lays out a level room from a short recipe (its scenery, its length, the
// families that stand and travel in it, its set pieces and how dense it gets), the same room every
// time from the same recipe. The rooms it writes are a start that a designer tunes in Tiled.
//
// A recipe (data/levels.json, one per level room):
//
//   "rLevel12": { "seed": 12, "scenery": "bLevel02", "length": 23000,
//                 "ground": {"oMonster21": 3, "oShooter21": 1},      standing enemies, by weight
//                 "movers": {"oShooter22": 2, "oMon112": 1},          what takes the paths, by weight
//                 "traps": {"oGearCutter": 1},                        standing traps, by weight
//                 "density": [0.6, 1.4],        standing enemies per 1000 px at the start, at the end
//                 "setPieces": ["gauntlet", "snakes", "traps", "eyes", "swarm"],
//                 "paths": [9, 17], "speeds": {"5": 9},   path numbers and how many movers at each speed
//                 "streams": [{"path": 723, "object": "oMon112", "speeds": [5, 6]}],
//                 "periods": [100, 150],                  flame pipes and studs, by their gap
//                 "weapons": ["oPickupBullet3"], "special": "oPickupCutter",
//                 "gauntlet": 3 }                          standing turrets in a gauntlet
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace kestrava::levelgen {

using json = nlohmann::ordered_json;

struct Stream {
    int path = 0;
    std::string object;
    std::vector<double> speeds;
};

struct Recipe {
    std::string room;
    std::uint64_t seed = 1;
    std::string scenery;
    double length = 0;
    std::map<std::string, double> ground, movers, traps;
    double densityStart = 0.5, densityEnd = 1;
    std::vector<std::string> setPieces;
    int firstPath = 0, lastPath = 0;
    std::map<double, int> speeds;  // speed -> how many movers fly it
    std::vector<Stream> streams;
    std::vector<int> periods;
    std::vector<std::string> weapons;
    std::string special;
    int gauntlet = 3;  // standing turrets in a turret gauntlet

    // Movers with a path of their own (streams share theirs).
    [[nodiscard]] int ownPathMovers() const;
};

// Reads one recipe; a recipe that cannot be laid out is refused with the room and the field named.
Recipe parseRecipe(const std::string& room, const json& recipe);
std::vector<Recipe> loadRecipes(const std::string& file);

// A path laid out for its users, relative to where they stand.
struct PathShape {
    std::vector<std::pair<double, double>> points;
    bool smooth = false;
};

struct Placement {
    std::string object;
    double x = 0, y = 0;
    json properties = json::object();  // pName, pSpeed or gap
};

struct Layout {
    std::vector<Placement> contents;
    std::map<int, PathShape> paths;
};

// Gives every recipe the path numbers of its own movers: its first and last number and the rest
// spread between them, none that another room, a stream or `reserved` (the schedules' paths) holds.
// A room whose range holds fewer free numbers than movers lets them share.
std::map<std::string, std::vector<int>> allocatePaths(const std::vector<Recipe>& recipes, const std::set<int>& reserved);

// Lays out a room's contents (everything after its controller, ship, colliders, finish line and
// surface objects) from its recipe and its path numbers.
Layout generate(const Recipe& recipe, const std::vector<int>& pathNumbers);

// The room's map with its contents: `base` is the room as it stands, whose map values, first
// objects (the controller up to the surface objects) and weather are kept; the rest is replaced.
json roomMap(const json& base, const Layout& layout);

// paths.json with the layouts' paths written in and the paths that only `dropped` named taken out,
// one path a line, as the file is kept.
std::string pathsFile(const json& paths, const std::map<int, PathShape>& added, const std::set<int>& dropped);

// The objects that every level room holds before its contents, and the weather of its scenery;
// both are kept when the contents are laid out again.
bool isSpine(const std::string& object);
bool isWeather(const std::string& object);

}  // namespace kestrava::levelgen

// kestrava_rooms: writes the room maps (data/rooms/<room>.tmj) of every room in the room order from
// the game's room tables, so that forty rooms are not typed by hand. Each map gets what the game
// needs before a designer adds the level's contents in the Tiled editor.
//
//   kestrava_rooms SOURCE_DIR [--force]
//
// A map that is missing is written whole. In a map that exists only the values the tool owns are
// brought up to date (room size, background layer 0, opening view) and its objects are left as a
// designer placed them; --force writes every map whole again. A background picture that the art
// manifests do not know is left out (with a warning), because the game refuses rooms that name
// unknown pictures.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/rooms.h"
#include "engine/sprite.h"

namespace {

// Keys in the order Tiled writes them, so that a map saved by the editor diffs cleanly.
using json = nlohmann::ordered_json;

// Whole numbers are written as Tiled writes them, without a fraction.
json number(double v) {
    if (v == static_cast<double>(static_cast<long long>(v))) return static_cast<long long>(v);
    return v;
}
using namespace kestrava;

struct Placed {
    std::string object;
    double x, y;
};

json property(const std::string& name, const json& value) {
    std::string type = value.is_boolean() ? "bool" : value.is_number_integer() ? "int" : value.is_number() ? "float" : "string";
    return {{"name", name}, {"type", type}, {"value", value}};
}

// The map values that the tool keeps up to date in maps that exist.
bool ownedProperty(const std::string& name) {
    return name == "roomWidth" || name == "roomHeight" || name.starts_with("background0") || name.starts_with("view.");
}

json map(double height, const engine::ViewSetup& view, const std::string& background, const std::string& colour,
         const std::vector<Placed>& placed) {
    json objects = json::array();
    int id = 1;
    for (const auto& p : placed)
        objects.push_back({{"id", id++},
                           {"name", ""},
                           {"type", p.object},
                           {"x", number(p.x)},
                           {"y", number(p.y)},
                           {"width", 0},
                           {"height", 0},
                           {"rotation", 0},
                           {"visible", true},
                           {"point", true}});
    json props = json::array({property("roomWidth", static_cast<long long>(kRoomWidth)),
                              property("roomHeight", static_cast<long long>(height))});
    if (!background.empty()) {
        props.push_back(property("background0", background));
        props.push_back(property("background0.tileX", false));
        props.push_back(property("background0.tileY", true));
    }
    props.push_back(property("view.x", static_cast<long long>(view.x)));
    props.push_back(property("view.y", static_cast<long long>(view.y)));
    props.push_back(property("view.w", static_cast<long long>(view.w)));
    props.push_back(property("view.h", static_cast<long long>(view.h)));
    json doc = {{"type", "map"},
                {"version", "1.8"},
                {"tiledversion", "1.8.2"},
                {"orientation", "orthogonal"},
                {"renderorder", "right-down"},
                {"width", static_cast<long long>(kRoomWidth)},
                {"height", static_cast<long long>(height)},
                {"tilewidth", 1},
                {"tileheight", 1},
                {"infinite", false},
                {"nextlayerid", 2},
                {"nextobjectid", id},
                {"tilesets", json::array()},
                {"properties", props},
                {"layers", json::array({{{"id", 1},
                                         {"name", "instances"},
                                         {"type", "objectgroup"},
                                         {"draworder", "index"},
                                         {"visible", true},
                                         {"opacity", 1},
                                         {"x", 0},
                                         {"y", 0},
                                         {"objects", objects}}})}};
    if (!colour.empty()) doc["backgroundcolor"] = colour;
    return doc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: kestrava_rooms SOURCE_DIR [--force]\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const bool force = argc > 2 && std::string(argv[2]) == "--force";
    engine::SpriteLibrary art;
    try {
        art.loadManifestFolder((root / "assets/art").string());
    } catch (const std::exception& e) {
        std::cerr << "kestrava_rooms: " << e.what() << "\n";
        return 1;
    }
    const std::filesystem::path folder = root / "data/rooms";
    std::filesystem::create_directories(folder);

    const DisplaySize desktop{kDesktopDisplayWidth, kDesktopDisplayHeight};
    const StartHeights heights;
    int written = 0;
    auto write = [&](const std::string& room, json doc) {
        const auto file = folder / (room + ".tmj");
        if (std::filesystem::exists(file) && !force) {
            json old;
            try {
                old = json::parse(std::ifstream(file));
            } catch (const std::exception& e) {
                std::cerr << "kestrava_rooms: " << file.string() << ": not valid JSON, left alone: " << e.what() << "\n";
                return;
            }
            json props = json::array();
            for (const auto& p : old.value("properties", json::array()))
                if (!ownedProperty(p.value("name", ""))) props.push_back(p);
            for (const auto& p : doc["properties"]) props.push_back(p);
            old["properties"] = props;
            old["width"] = doc["width"];
            old["height"] = doc["height"];
            doc = std::move(old);
        }
        std::ofstream(file) << doc.dump(1) << "\n";
        ++written;
    };

    // The screens outside the levels: a centred view in a 1152 x 1728 room.
    const std::string cream = "#fff4dc";
    const double cx = kRoomWidth / 2, cy = kMenuRoomHeight / 2;
    // The start room wears the logo screen's cream, so the window opens on the colour the logo fades
    // in over instead of two black frames before it.
    write("rStart", map(kMenuRoomHeight, roomViewFor("rStart", desktop, heights), "", cream, {{"oScreenControl", 0, 0}}));
    write("rCompanyLogo", map(kMenuRoomHeight, roomViewFor("rCompanyLogo", desktop, heights), "", cream,
                              {{"oCompanyLogo", cx, cy}}));
    // The loading picture is the size of the base view, placed from its top-left corner.
    write("rLoading", map(kMenuRoomHeight, roomViewFor("rLoading", desktop, heights), "", cream,
                          {{"oLoadingScreen", (kRoomWidth - kBaseViewWidth) / 2, (kMenuRoomHeight - kBaseViewHeight) / 2}}));
    std::vector<std::string> screens(menuRooms().begin(), menuRooms().end());
    screens.emplace_back(kControlsRoom);
    for (const auto& room : screens) write(room, map(kMenuRoomHeight, roomViewFor(room, desktop, heights), "", cream, {}));

    // The level rooms: as high as their start height, so that the view opens at the bottom.
    for (const auto& level : levelRooms()) {
        const std::string room(level.room);
        const double height = heights.forPosition(level.position);
        const engine::ViewSetup view = roomViewFor(room, desktop, heights);
        std::vector<Placed> placed{
            {std::string(level.controller), 64, view.y + 64},
            // It moves 640 px down as it is made and flies in from below the view.
            {"oPlayer", kRoomWidth / 2, height - 400},
            {"oCollider", 0, view.y - 64},
            {"oCollider2", 0, view.y + view.h + 300},
        };
        if (!level.boss) placed.push_back({"oFinish", kRoomWidth / 2, 600});
        // The surface object reads the controller, the ship and the finish line as it is made, so
        // it comes after them; the parallax keeper and the texture releaser go with it.
        placed.push_back({level.boss ? "oSurfaceResizeBoss" : "oSurfaceResize", 64, view.y + 128});
        if (!level.boss) placed.push_back({"oBG2Control", 64, view.y + 192});
        placed.push_back({"oFlusher", 64, view.y + 256});
        std::string background(level.background.name);
        if (art.find(background) == engine::kNoSprite) {
            std::cerr << "kestrava_rooms: " << room << ": no picture \"" << background << "\" yet; background left out\n";
            background.clear();
        }
        write(room, map(height, view, background, "", placed));
    }
    std::cout << "kestrava_rooms: " << written << " maps written to " << folder.string() << "\n";
    return 0;
}

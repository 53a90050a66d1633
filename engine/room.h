// Rooms as data: size, background layers, the view, and the placed instances with their placed
// values, read from Tiled JSON maps (data/rooms/<room>.tmj; see data/README.md).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw.h"
#include "engine/instance.h"

namespace engine {

struct PlacedInstance {
    std::string kind;
    double x = 0, y = 0;
    std::vector<std::pair<std::string, PropertyValue>> values;
    int objectId = 0;  // the map's own object id, for messages
};

struct BackgroundLayer {
    std::string picture;
    SpriteId sprite = kNoSprite;
    double x = 0, y = 0;
    double hspeed = 0, vspeed = 0;
    bool tileX = true, tileY = true;
    bool visible = true;
    bool foreground = false;
    double alpha = 1;
};

struct ViewSetup {
    double x = 0, y = 0, w = 960, h = 1440;
    double portX = 0, portY = 0, portW = 480, portH = 720;
    double angle = 0;
    bool visible = true;
};

struct RoomDef {
    std::string name;
    std::string file;  // where it came from, for messages ("" when built in code)
    double width = 1152, height = 1728;
    Colour colour = kBlack;
    std::vector<BackgroundLayer> backgrounds;
    ViewSetup view;
    std::vector<PlacedInstance> instances;
};

// Reads one room map. Throws std::runtime_error naming the file, the object and what is wrong:
// an unknown object, a value the object does not have, a malformed map.
RoomDef loadRoomFile(const std::string& file, const SpriteLibrary& sprites);
// The same without checkRoom: reads the map and nothing else, so several files may be read at once.
RoomDef readRoomFile(const std::string& file, const SpriteLibrary& sprites);
// The map alone, its background layers' pictures still to be found by resolvePictures, so that a
// room may be read before the pictures' lists are.
RoomDef readRoomMap(const std::string& file);
// Finds the background layers' pictures; throws naming the file and the layer whose picture is not
// in the library (unless the library is empty: a run without the art).
void resolvePictures(RoomDef& room, const SpriteLibrary& sprites);

// Checks that every placed instance names a known object and that the object takes each of its
// placed values. Throws naming the room's file and the object.
void checkRoom(const RoomDef& room);

}  // namespace engine

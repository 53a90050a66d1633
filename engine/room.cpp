#include "engine/room.h"

#include "engine/named_table.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

PropertyValue toValue(const json& p) {
    const std::string type = p.value("type", "string");
    const json& v = p.at("value");
    if (type == "bool") return v.get<bool>();
    if (type == "int" || type == "float") return v.get<double>();
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>();
    return v.get<std::string>();
}

std::map<std::string, json> properties(const json& owner) {
    std::map<std::string, json> out;
    if (owner.contains("properties"))
        for (const auto& p : owner["properties"]) out[p.at("name").get<std::string>()] = p.at("value");
    return out;
}

double num(const std::map<std::string, json>& props, const std::string& key, double fallback) {
    auto it = props.find(key);
    return it != props.end() && it->second.is_number() ? it->second.get<double>() : fallback;
}

bool flag(const std::map<std::string, json>& props, const std::string& key, bool fallback) {
    auto it = props.find(key);
    return it != props.end() && it->second.is_boolean() ? it->second.get<bool>() : fallback;
}

Colour parseColour(const std::string& s) {
    // Tiled writes "#rrggbb" or "#aarrggbb".
    if (s.size() < 7 || s[0] != '#') return kBlack;
    return static_cast<Colour>(std::stoul(s.substr(s.size() - 6), nullptr, 16));
}

}  // namespace

RoomDef loadRoomFile(const std::string& file, const SpriteLibrary& sprites) {
    RoomDef room = readRoomFile(file, sprites);
    checkRoom(room);
    return room;
}

RoomDef readRoomFile(const std::string& file, const SpriteLibrary& sprites) {
    const json doc = readJsonFile(file);
    RoomDef room;
    room.file = file;
    auto slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    if (auto dot = base.rfind('.'); dot != std::string::npos) base = base.substr(0, dot);
    room.name = base;
    try {
        if (doc.value("orientation", "orthogonal") != "orthogonal") throw std::runtime_error("the map is not orthogonal");
        const auto props = properties(doc);
        room.width = num(props, "roomWidth", doc.value("width", 0.0) * doc.value("tilewidth", 1.0));
        room.height = num(props, "roomHeight", doc.value("height", 0.0) * doc.value("tileheight", 1.0));
        if (room.width <= 0 || room.height <= 0) throw std::runtime_error("the room has no size");
        if (doc.contains("backgroundcolor")) room.colour = parseColour(doc["backgroundcolor"].get<std::string>());
        for (int i = 0; i < 8; ++i) {
            const std::string key = "background" + std::to_string(i);
            auto it = props.find(key);
            if (it == props.end()) continue;
            BackgroundLayer b;
            b.picture = it->second.get<std::string>();
            b.sprite = sprites.find(b.picture);
            if (b.sprite == kNoSprite && sprites.size() > 0)
                throw std::runtime_error("background " + std::to_string(i) + " names an unknown picture \"" + b.picture + "\"");
            b.x = num(props, key + ".x", 0);
            b.y = num(props, key + ".y", 0);
            b.hspeed = num(props, key + ".hspeed", 0);
            b.vspeed = num(props, key + ".vspeed", 0);
            b.tileX = flag(props, key + ".tileX", true);
            b.tileY = flag(props, key + ".tileY", true);
            b.visible = flag(props, key + ".visible", true);
            b.foreground = flag(props, key + ".foreground", false);
            b.alpha = num(props, key + ".alpha", 1);
            if (static_cast<int>(room.backgrounds.size()) < i) room.backgrounds.resize(static_cast<std::size_t>(i));
            room.backgrounds.push_back(b);
        }
        room.view.x = num(props, "view.x", 0);
        room.view.y = num(props, "view.y", 0);
        room.view.w = num(props, "view.w", 960);
        room.view.h = num(props, "view.h", 1440);
        if (!doc.contains("layers") || !doc["layers"].is_array()) throw std::runtime_error("the map has no layers");
        for (const auto& layer : doc["layers"]) {
            if (layer.value("type", "") != "objectgroup") continue;
            const auto objects = layer.find("objects");
            if (objects == layer.end()) continue;
            for (const auto& o : *objects) {
                PlacedInstance p;
                p.objectId = static_cast<int>(wholeNumber(o, "id", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
                p.kind = o.contains("type") ? o["type"].get<std::string>() : o.value("class", "");
                if (p.kind.empty()) p.kind = o.value("class", "");
                if (p.kind.empty()) p.kind = o.value("name", "");
                if (p.kind.empty()) throw std::runtime_error("object #" + std::to_string(p.objectId) + " names no object type");
                p.x = o.value("x", 0.0);
                p.y = o.value("y", 0.0);
                if (o.contains("properties"))
                    for (const auto& prop : o["properties"]) p.values.emplace_back(prop.at("name").get<std::string>(), toValue(prop));
                room.instances.push_back(std::move(p));
            }
        }
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file + ": " + e.what());
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": malformed map: " + e.what());
    }
    return room;
}

void checkRoom(const RoomDef& room) {
    auto& kinds = Kinds::registry();
    const std::string where = room.file.empty() ? room.name : room.file;
    for (const auto& p : room.instances) {
        const KindId k = kinds.find(p.kind);
        const std::string what = "object #" + std::to_string(p.objectId) + " (" + p.kind + ")";
        if (k == kNoKind) throw std::runtime_error(where + ": " + what + ": no such object");
        const auto& make = kinds.info(k).make;
        if (!make) throw std::runtime_error(where + ": " + what + ": cannot be placed");
        if (p.values.empty()) continue;
        // A bare instance (no creation run) is enough to ask whether it takes the values.
        auto probe = make();
        for (const auto& [name, value] : p.values)
            if (!probe->setProperty(name, value))
                throw std::runtime_error(where + ": " + what + ": has no value \"" + name + "\"");
    }
}

}  // namespace engine

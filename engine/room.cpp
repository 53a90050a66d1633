/*
 * Turns a Tiled JSON map into a RoomDef in three steps: readRoomMap parses the file,
 * resolvePictures looks up the sprite of each background layer, and checkRoom tries the placed
 * values on throwaway instances. loadRoomFile runs all three in that order; readRoomFile stops
 * before the check. The first step touches neither the sprite library nor the registry of kinds,
 * so it can run before either is filled. The second needs the pictures loaded and the third needs
 * the kinds registered.
 */
#include "engine/room.h"

#include <limits>
#include <stdexcept>

#include "engine/json_reader.h"

namespace engine {

namespace {

// The declared type is tried first, then the value's own kind: a property of type "object" with
// the value 12 becomes the number 12. An int and a float take the same path, so the receiver
// cannot tell them apart.
PropertyValue toValue(const JsonValue& p) {
    const std::string_view type = p.textOr("type", "string");
    const JsonValue& v = p.at("value");
    if (type == "bool") return v.boolean();
    if (type == "int" || type == "float") return v.number();
    if (v.isNumber()) return v.number();
    if (v.isBoolean()) return v.boolean();
    return std::string(v.text());
}

// A map's own properties by name; of two with one name the later stands, as in Tiled.
class Properties {
public:
    // Rows point into the parsed document instead of copying its values, so a Properties must not
    // outlive its JsonDocument. An owner without the list simply has no properties.
    explicit Properties(const JsonValue& owner) {
        const JsonValue* list = owner.find("properties");
        if (!list) return;
        if (!list->isArray()) throw std::runtime_error("\"properties\" is not a list");
        for (const auto& p : list->items()) rows_.push_back({p.textAt("name"), &p.at("value")});
    }
    [[nodiscard]] const JsonValue* find(std::string_view name) const {
        // Searched from the back, so that of two rows with one name the later is met first.
        for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
            if (it->name == name) return it->value;
        return nullptr;
    }
    // A number or a flag of the right type, the fallback otherwise.
    [[nodiscard]] double num(std::string_view name, double fallback) const {
        const JsonValue* v = find(name);
        return v && v->isNumber() ? v->number() : fallback;
    }
    [[nodiscard]] bool flag(std::string_view name, bool fallback) const {
        const JsonValue* v = find(name);
        return v && v->isBoolean() ? v->boolean() : fallback;
    }

private:
    struct Row {
        std::string_view name;
        const JsonValue* value;
    };
    std::vector<Row> rows_;
};

Colour parseColour(std::string_view s) {
    // Tiled writes "#rrggbb" or "#aarrggbb".
    if (s.size() < 7 || s[0] != '#') return kBlack;
    // The last six digits are the colour in both forms, so "#80ff0000" loses its 80 and gives
    // 0xff0000. When std::stoul finds no hex number it throws std::invalid_argument, which
    // readRoomMap reports as a malformed map.
    return static_cast<Colour>(std::stoul(std::string(s.substr(s.size() - 6)), nullptr, 16));
}

}  // namespace

RoomDef loadRoomFile(const std::string& file, const SpriteLibrary& sprites) {
    RoomDef room = readRoomFile(file, sprites);
    checkRoom(room);
    return room;
}

RoomDef readRoomFile(const std::string& file, const SpriteLibrary& sprites) {
    RoomDef room = readRoomMap(file);
    resolvePictures(room, sprites);
    return room;
}

void resolvePictures(RoomDef& room, const SpriteLibrary& sprites) {
    for (std::size_t i = 0; i < room.backgrounds.size(); ++i) {
        BackgroundLayer& b = room.backgrounds[i];
        if (b.picture.empty()) continue;  // a gap in the layers' numbers (a layer names a picture)
        b.sprite = sprites.find(b.picture);
        if (b.sprite == kNoSprite && sprites.size() > 0)
            throw std::runtime_error(room.file + ": background " + std::to_string(i) + " names an unknown picture \"" +
                                     b.picture + "\"");
    }
}

RoomDef readRoomMap(const std::string& file) {
    const JsonDocument doc = JsonDocument::readFile(file);
    const JsonValue& map = doc.root();
    RoomDef room;
    room.file = file;
    auto slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    // Only the last dot is cut: "data/rooms/hall.east.tmj" gives the name "hall.east".
    if (auto dot = base.rfind('.'); dot != std::string::npos) base = base.substr(0, dot);
    room.name = base;
    // Faults below are thrown without the file's name; the handlers at the end put it in front.
    try {
        if (!map.isObject()) throw std::runtime_error("the map is not an object");
        if (map.textOr("orientation", "orthogonal") != "orthogonal") throw std::runtime_error("the map is not orthogonal");
        const Properties props(map);
        // A numeric "roomWidth" wins over the map's cells; without one, 36 cells of 32 give 1152.
        // A map with neither comes out as 0 and is refused below.
        room.width = props.num("roomWidth", map.numberOr("width", 0.0) * map.numberOr("tilewidth", 1.0));
        room.height = props.num("roomHeight", map.numberOr("height", 0.0) * map.numberOr("tileheight", 1.0));
        if (room.width <= 0 || room.height <= 0) throw std::runtime_error("the room has no size");
        if (map.contains("backgroundcolor")) room.colour = parseColour(map.textAt("backgroundcolor"));
        for (int i = 0; i < 8; ++i) {
            const std::string key = "background" + std::to_string(i);
            const JsonValue* picture = props.find(key);
            if (!picture) continue;
            BackgroundLayer b;
            // A picture of the wrong type is an error, whereas the settings after it fall back to
            // their defaults.
            if (!picture->isString()) throw std::runtime_error("\"" + key + "\" is not a picture's name");
            if (picture->text().empty()) throw std::runtime_error("background " + std::to_string(i) + " names an unknown picture \"\"");
            b.picture = std::string(picture->text());
            b.x = props.num(key + ".x", 0);
            b.y = props.num(key + ".y", 0);
            b.hspeed = props.num(key + ".hspeed", 0);
            b.vspeed = props.num(key + ".vspeed", 0);
            b.tileX = props.flag(key + ".tileX", true);
            b.tileY = props.flag(key + ".tileY", true);
            b.visible = props.flag(key + ".visible", true);
            b.foreground = props.flag(key + ".foreground", false);
            b.alpha = props.num(key + ".alpha", 1);
            // Keeps a layer's place in the list equal to its number. With only background0 and
            // background3 given, the list grows from 1 entry to 3 before number 3 is added at
            // index 3. This relies on i only rising.
            if (static_cast<int>(room.backgrounds.size()) < i) room.backgrounds.resize(static_cast<std::size_t>(i));
            room.backgrounds.push_back(std::move(b));
        }
        room.view.x = props.num("view.x", 0);
        room.view.y = props.num("view.y", 0);
        room.view.w = props.num("view.w", 960);
        room.view.h = props.num("view.h", 1440);
        const JsonValue* layers = map.find("layers");
        if (!layers || !layers->isArray()) throw std::runtime_error("the map has no layers");
        for (const auto& layer : layers->items()) {
            if (!layer.isObject()) throw std::runtime_error("a layer is not an object");
            // Only object layers at the top level place anything; tile and image layers, and
            // groups with what they hold, are passed over.
            if (layer.textOr("type", "") != "objectgroup") continue;
            const JsonValue* objects = layer.find("objects");
            if (!objects) continue;
            if (!objects->isArray()) throw std::runtime_error("a layer's \"objects\" is not a list");
            room.instances.reserve(room.instances.size() + objects->items().size());
            for (const auto& o : objects->items()) {
                if (!o.isObject()) throw std::runtime_error("an object of a layer is not an object");
                PlacedInstance p;
                // The id is read first, so that later faults of this object can name it.
                p.objectId = static_cast<int>(wholeNumber(o, "id", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
                const std::string what = "object #" + std::to_string(p.objectId);
                try {
                    // The kind is the first of type, class and name that has text: an object with
                    // an empty type, no class and the name "Door" is placed as a "Door".
                    std::string_view kind = o.contains("type") ? o.textAt("type") : o.textOr("class", "");
                    if (kind.empty()) kind = o.textOr("class", "");
                    if (kind.empty()) kind = o.textOr("name", "");
                    p.kind = std::string(kind);
                } catch (const std::runtime_error& e) {
                    throw std::runtime_error(what + ": " + e.what());
                }
                if (p.kind.empty()) throw std::runtime_error(what + " names no object type");
                try {
                    p.x = o.numberOr("x", 0.0);
                    p.y = o.numberOr("y", 0.0);
                    if (const JsonValue* values = o.find("properties")) {
                        if (!values->isArray()) throw std::runtime_error("\"properties\" is not a list");
                        p.values.reserve(values->items().size());
                        // Values keep the map's order and are not merged by name, so two with one
                        // name both go to setProperty in checkRoom.
                        for (const auto& prop : values->items()) p.values.emplace_back(std::string(prop.textAt("name")), toValue(prop));
                    }
                } catch (const std::runtime_error& e) {
                    throw std::runtime_error(what + ": " + e.what());
                }
                room.instances.push_back(std::move(p));
            }
        }
    } catch (const std::runtime_error& e) {
        // Messages gather their place on the way out, as in "data/rooms/hall.tmj: object #7: ...".
        throw std::runtime_error(file + ": " + e.what());
    } catch (const std::exception& e) {
        // Reached by exceptions of other types, such as std::invalid_argument from a bad colour,
        // whose own text says little about the map.
        throw std::runtime_error(file + ": malformed map: " + e.what());
    }
    return room;
}

// The kinds must be registered before this runs, or a good room fails with "no such object". It
// stops at the first fault, in the order of the instances.
void checkRoom(const RoomDef& room) {
    auto& kinds = Kinds::registry();
    for (const auto& p : room.instances) {
        const KindId k = kinds.find(p.kind);
        auto fault = [&](const std::string& what) {
            const std::string where = room.file.empty() ? room.name : room.file;
            return std::runtime_error(where + ": object #" + std::to_string(p.objectId) + " (" + p.kind + "): " + what);
        };
        // Tested before info is asked, since kNoKind stands for no entry of the registry.
        if (k == kNoKind) throw fault("no such object");
        const auto& make = kinds.info(k).make;
        // A kind may be registered without a maker; it can then be found by name but not placed.
        if (!make) throw fault("cannot be placed");
        if (p.values.empty()) continue;
        // A bare instance (no creation run) is enough to ask whether it takes the values.
        auto probe = make();
        // One probe takes all the values of its instance in turn and is then dropped. A false from
        // setProperty is taken to mean that the kind does not accept the value.
        for (const auto& [name, value] : p.values)
            if (!probe->setProperty(name, value)) throw fault("has no value \"" + name + "\"");
    }
}

}  // namespace engine

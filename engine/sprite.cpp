#include "engine/sprite.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/json_reader.h"

namespace engine {

SpriteId SpriteLibrary::add(SpriteInfo info) {
    bound_.clear();  // a picture added later may be one a constant names
    ++version_;
    const std::string name = info.name;
    return sprites_.add(name, std::move(info));
}

std::vector<SpriteRef> SpriteLibrary::bind(std::span<const SpriteRef> refs) {
    std::vector<SpriteId> bound(refs.size(), kNoSprite);
    std::vector<SpriteRef> missing;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        if (refs[i].slot != static_cast<int>(i))
            throw std::logic_error("picture constant \"" + std::string(refs[i].name) + "\" is not in its slot");
        bound[i] = find(refs[i].name);
        if (bound[i] == kNoSprite) missing.push_back(refs[i]);
    }
    bound_ = std::move(bound);
    return missing;
}

void SpriteLibrary::loadManifest(const std::string& path) {
    const JsonDocument doc = JsonDocument::readFile(path);
    const JsonValue* rows = doc.root().find("sprites");
    if (!rows || !rows->isArray()) throw std::runtime_error(path + ": has no \"sprites\" list");
    for (const auto& row : rows->items()) {
        SpriteInfo s;
        try {
            s.name = std::string(row.textAt("name"));
            s.frames = static_cast<int>(wholeNumber(row, "frames", 1, 1, std::numeric_limits<int>::max()));
            s.width = row.numberAt("width");
            s.height = row.numberAt("height");
            if (const JsonValue* origin = row.find("origin")) {
                s.originX = origin->at(0).number();
                s.originY = origin->at(1).number();
            }
            s.maskLeft = 0;
            s.maskTop = 0;
            s.maskRight = s.width;
            s.maskBottom = s.height;
            if (const JsonValue* m = row.find("mask")) {
                const std::string_view shape = m->textOr("shape", "box");
                if (shape == "box") s.mask = MaskShape::Box;
                else if (shape == "ellipse") s.mask = MaskShape::Ellipse;
                else if (shape == "none") s.mask = MaskShape::None;
                else throw std::runtime_error("unknown mask shape \"" + std::string(shape) + "\"");
                if (const JsonValue* rect = m->find("rect")) {
                    s.maskLeft = rect->at(0).number();
                    s.maskTop = rect->at(1).number();
                    s.maskRight = rect->at(2).number();
                    s.maskBottom = rect->at(3).number();
                }
                s.maskRotates = m->booleanOr("rotates", false);
            }
        } catch (const std::exception& e) {
            const JsonValue* name = row.find("name");
            const std::string shown = name && name->isString() ? std::string(name->text()) : "?";
            throw std::runtime_error(path + ": picture \"" + shown + "\": " + e.what());
        }
        if (s.frames < 1 || s.width <= 0 || s.height <= 0)
            throw std::runtime_error(path + ": picture \"" + s.name + "\": frames, width and height must be positive");
        add(std::move(s));
    }
}

}  // namespace engine

namespace engine {

void SpriteLibrary::loadManifestFolder(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().filename() == "manifest.json") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) loadManifest(f.string());
}

}  // namespace engine

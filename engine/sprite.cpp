#include "engine/sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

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
    const nlohmann::json doc = readJsonFile(path);
    if (!doc.contains("sprites") || !doc["sprites"].is_array())
        throw std::runtime_error(path + ": has no \"sprites\" list");
    for (const auto& row : doc["sprites"]) {
        SpriteInfo s;
        try {
            s.name = row.at("name").get<std::string>();
            s.frames = static_cast<int>(wholeNumber(row, "frames", 1, 1, std::numeric_limits<int>::max()));
            s.width = row.at("width").get<double>();
            s.height = row.at("height").get<double>();
            if (row.contains("origin")) {
                s.originX = row["origin"].at(0).get<double>();
                s.originY = row["origin"].at(1).get<double>();
            }
            s.maskLeft = 0;
            s.maskTop = 0;
            s.maskRight = s.width;
            s.maskBottom = s.height;
            if (row.contains("mask")) {
                const auto& m = row["mask"];
                const std::string shape = m.value("shape", "box");
                if (shape == "box") s.mask = MaskShape::Box;
                else if (shape == "ellipse") s.mask = MaskShape::Ellipse;
                else if (shape == "none") s.mask = MaskShape::None;
                else throw std::runtime_error("unknown mask shape \"" + shape + "\"");
                if (m.contains("rect")) {
                    s.maskLeft = m["rect"].at(0).get<double>();
                    s.maskTop = m["rect"].at(1).get<double>();
                    s.maskRight = m["rect"].at(2).get<double>();
                    s.maskBottom = m["rect"].at(3).get<double>();
                }
                s.maskRotates = m.value("rotates", false);
            }
        } catch (const std::exception& e) {
            std::string name = row.contains("name") && row["name"].is_string() ? row["name"].get<std::string>() : "?";
            throw std::runtime_error(path + ": picture \"" + name + "\": " + e.what());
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

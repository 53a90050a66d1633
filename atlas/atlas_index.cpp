/*
 * Reads and writes the JSON index of a baked atlas and picks which baked scale folder suits a
 * drawing size. The folder that chooseScaleFolder returns can go straight to load, and find then
 * looks pictures up by name in the result. Frames refer to pages by position in the page list, so
 * save and load must both keep that list's order.
 */
#include "atlas/atlas_index.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace art {

namespace fs = std::filesystem;

AtlasIndex AtlasIndex::load(const std::string& folder) {
    const std::string file = (fs::path(folder) / "index.json").string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be opened (is the art baked?)");
    AtlasIndex index;
    index.folder = folder;
    std::ostringstream text;  // parsed from memory, which is faster than from the stream
    text << in.rdbuf();
    try {
        const auto doc = nlohmann::json::parse(std::move(text).str());
        index.scale = doc.at("scale").get<double>();
        for (const auto& p : doc.at("pages"))
            // Indexes baked before page groups name the page's family.
            index.pages.push_back({p.at("file").get<std::string>(), p.value("group", p.value("family", "")),
                                   p.at("width").get<int>(), p.at("height").get<int>()});
        for (const auto& [name, row] : doc.at("pictures").items()) {
            AtlasPicture pic;
            pic.family = row.value("family", "");
            pic.wraps = row.value("wraps", false);
            for (const auto& f : row.at("frames")) {
                // The five numbers are page, x, y, width and height, in the order save writes
                // them.
                AtlasFrame fr{f.at(0).get<int>(), f.at(1).get<int>(), f.at(2).get<int>(), f.at(3).get<int>(),
                              f.at(4).get<int>()};
                // This check needs the page list complete, which is why the pages are parsed
                // before the pictures.
                if (fr.page < 0 || fr.page >= static_cast<int>(index.pages.size()))
                    throw std::runtime_error("picture \"" + name + "\" names a page that is not listed");
                pic.frames.push_back(fr);
            }
            index.pictures.emplace(name, std::move(pic));
        }
    } catch (const std::exception& e) {
        // The page error thrown above lands here too, so failures while parsing also carry the
        // file name.
        throw std::runtime_error(file + ": malformed atlas index: " + e.what());
    }
    return index;
}

void AtlasIndex::save(const std::string& dir) const {
    nlohmann::json doc;
    doc["scale"] = scale;
    auto& pageList = doc["pages"] = nlohmann::json::array();
    for (const auto& p : pages)
        pageList.push_back({{"file", p.file}, {"group", p.group}, {"width", p.width}, {"height", p.height}});
    // Sorted by name so that a re-bake of unchanged art writes the same file.
    std::vector<const std::pair<const std::string, AtlasPicture>*> sorted;
    for (const auto& entry : pictures) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    auto& pics = doc["pictures"] = nlohmann::json::object();
    for (const auto* entry : sorted) {
        nlohmann::json frames = nlohmann::json::array();
        for (const auto& f : entry->second.frames) frames.push_back({f.page, f.x, f.y, f.w, f.h});
        pics[entry->first] = {{"family", entry->second.family}, {"wraps", entry->second.wraps}, {"frames", frames}};
    }
    const fs::path file = fs::path(dir) / "index.json";
    // The index is written under a temporary name and then renamed, so a write error caught below
    // leaves the old index in place.
    const fs::path temp = fs::path(dir) / "index.json.tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temp);
        out << doc.dump() << "\n";
        if (!out) throw std::runtime_error(temp.string() + ": cannot be written");
    }
    fs::rename(temp, file);
}

const AtlasPicture* AtlasIndex::find(const std::string& name) const {
    // The returned pointer leads into the map and stays good until that entry is erased or the map
    // is destroyed or assigned over.
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : &it->second;
}

std::string scaleFolderName(double scale) {
    char buf[32];
    // A scale of 1 becomes "1.0" and is kept; for 0.25 one decimal is off by 0.05, so the longer
    // form replaces it.
    std::snprintf(buf, sizeof buf, "%.1f", scale);
    std::string s = buf;
    // Scales finer than a tenth keep their digits ("0.25").
    if (std::abs(std::stod(s) - scale) > 1e-9) {
        std::snprintf(buf, sizeof buf, "%g", scale);
        s = buf;
    }
    return s;
}

std::string chooseScaleFolder(const std::string& atlasRoot, double pixelsPerRoomPixel) {
    std::vector<std::pair<double, std::string>> scales;
    std::error_code ec;
    // With the error code, a missing root yields an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(atlasRoot, ec)) {
        if (!entry.is_directory() || !fs::exists(entry.path() / "index.json")) continue;
        try {
            // Folders whose names do not start with a number make stod throw and are passed over.
            scales.emplace_back(std::stod(entry.path().filename().string()), entry.path().string());
        } catch (const std::exception&) {
        }
    }
    if (scales.empty()) return {};
    std::sort(scales.begin(), scales.end());
    // With 0.5, 1.0 and 2.0 baked, a request for 1.2 gets 2.0 and one for 3 falls through to 2.0.
    // The small tolerance lets 1.0 still serve a request that rounding pushed just above it.
    for (const auto& [s, path] : scales)
        if (s + 1e-6 >= pixelsPerRoomPixel) return path;
    return scales.back().second;
}

}  // namespace art

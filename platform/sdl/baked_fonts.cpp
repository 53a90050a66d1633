/*
 * Builds a FontBook from two JSON files, glyph metrics first and then each font's pen origin, and
 * derives the metrics' path from the atlas root. A missing manifest leaves every originX at 0,
 * while bad JSON in either file throws with that file's path in front.
 */
#include "platform/sdl/baked_fonts.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace sdl {

namespace fs = std::filesystem;

FontBook loadFontBook(const std::string& fontsJson) {
    FontBook book;
    std::ifstream in(fontsJson);
    if (!in) return book;
    try {
        const auto doc = nlohmann::json::parse(in);
        for (const auto& [name, m] : doc.items()) {
            BakedFont f;
            f.picture = m.value("picture", name);
            f.glyphs = m.at("glyphs").get<std::string>();
            f.advance = m.at("advance").get<std::vector<double>>();
            f.height = m.at("height").get<double>();
            // BakedFont::glyph gives one index for both the frame and its advance, so the two
            // lengths must agree. Thrown inside the try, this also gains the file's path.
            if (f.advance.size() != f.glyphs.size()) throw std::runtime_error("font \"" + name + "\" has " +
                                                                               std::to_string(f.glyphs.size()) + " glyphs but " +
                                                                               std::to_string(f.advance.size()) + " advances");
            book.emplace(name, std::move(f));
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(fontsJson + ": malformed font metrics: " + e.what());
    }
    const fs::path manifest = fs::path(fontsJson).parent_path() / "manifest.json";
    std::ifstream min(manifest);
    if (!min) return book;
    try {
        const auto doc = nlohmann::json::parse(min);
        // Rows match on the picture, not the font's name, so fonts sharing a picture get the same
        // origin.
        for (const auto& row : doc.at("sprites"))
            for (auto& [name, f] : book)
                if (row.value("name", "") == f.picture && row.contains("origin")) f.originX = row["origin"].at(0).get<double>();
    } catch (const std::exception& e) {
        throw std::runtime_error(manifest.string() + ": malformed manifest: " + e.what());
    }
    return book;
}

std::string fontBookBeside(const std::string& atlasFolder) {
    if (atlasFolder.empty()) return {};
    fs::path root = fs::path(atlasFolder).lexically_normal();
    // A trailing slash leaves an empty last part: "build/assets/atlas/" must first become
    // "build/assets/atlas", or the fonts would be sought inside the atlas folder.
    if (!root.has_filename()) root = root.parent_path();
    return (root.parent_path() / "text" / "fonts" / "fonts.json").string();
}

}  // namespace sdl

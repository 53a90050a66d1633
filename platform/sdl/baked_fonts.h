// The game's fonts as the build bakes them: one picture per font with a frame per glyph, and a
// fonts.json of metrics (which glyph each frame shows, how far each advances, the line's height).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace sdl {

struct BakedFont {
    std::string picture;  // the atlas picture holding the glyphs, frame k showing glyphs[k]
    std::string glyphs;
    std::vector<double> advance;  // room pixels, by glyph
    double height = 0;            // of a line, room pixels
    double originX = 0;           // the pen's place within a frame; the frame's top is the text's top

    [[nodiscard]] int glyph(char c) const {
        const auto at = glyphs.find(c);
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
};

using FontBook = std::unordered_map<std::string, BakedFont>;

// Reads fonts.json and, for each font's pen origin, the manifest.json beside it. A missing file
// gives an empty book (text then uses the built-in font); a malformed one throws
// std::runtime_error naming the file.
FontBook loadFontBook(const std::string& fontsJson);

// Where the build puts fonts.json for an atlas root (build/assets/atlas -> build/assets/text/fonts).
std::string fontBookBeside(const std::string& atlasFolder);

}  // namespace sdl

// The game's three fonts, baked as glyph pictures: `font1` (the white numbers of the result boxes and
// the shop prices), `font2` (the default) and `font3Candy` (candy counts). Each is one picture with a
// frame per glyph, plus metrics that tell a renderer how far each glyph advances.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/labels/shaping.h"

namespace labels {

// The glyphs every font has, in frame order: frame k shows kGlyphs[k].
constexpr const char* kGlyphs = "0123456789-/:x+ ";

struct NumberFontStyle {
    const char* name;
    bool bold;
    double digitHeight;  // height of a digit, room pixels
    double digitTop;     // space above the digits: the text's top edge is this far above them
    double stroke;       // extra weight, pixels of outline in the glyph's own colour
    double tracking;     // pixels added to every advance
};

constexpr NumberFontStyle kNumberFonts[] = {
    {"font1", true, 64, 13, 2.5, 2},
    {"font2", false, 40, 4, 0, 1},
    {"font3Candy", true, 52, 4, 5, 3},
};

struct NumberFont {
    std::string name;
    std::string svg;  // the frames side by side
    int frameWidth = 0, frameHeight = 0;
    double originX = 0;               // the pen's position within a frame (its y is the text's top)
    std::vector<double> advance;      // by glyph, in kGlyphs order
    double digitTop = 0, digitHeight = 0, height = 0, size = 0;
    [[nodiscard]] nlohmann::json metrics() const;
};

NumberFont makeNumberFont(Shaper& shaper, const NumberFontStyle& style);

}  // namespace labels

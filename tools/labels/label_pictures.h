// How each label's pictures are laid out, and the picture (an SVG of outlines) made from one row of
// the words table.
#pragma once

#include <string>
#include <string_view>

#include "tools/labels/label_rows.h"
#include "tools/labels/shaping.h"

namespace labels {

// Where a picture's origin sits relative to its text.
enum class Anchor {
    Centre,  // the middle of the text: buttons, titles, pages
    Right,   // the text ends `reach` pixels right of the origin: captions with a number after them
};

struct LabelStyle {
    double size;          // font size to start from, room pixels per em
    double minSize;       // smallest the text may shrink to before it no longer fits
    double maxWidth;      // widest a line may be
    int maxLines;         // most lines it may take
    bool oneLineFirst;    // shrink a little on one line before breaking it into more
    Anchor anchor;
    double reach;         // Right anchor only
    double outline;       // width of the dark outline, as a share of the font size
    bool shadow;          // a soft shadow below the text
};

// The style of a label's pictures; null for a name that is not a label.
const LabelStyle* styleOf(std::string_view label);
bool isLabelName(std::string_view label);

struct LabelPicture {
    std::string name;  // sLabel<number>
    std::string svg;
    int width = 0, height = 0;
    double originX = 0, originY = 0;
    double fontSize = 0;  // the size the text was fitted at
    int lines = 0;
    bool fits = true;     // false: even at the smallest size the text overflows its box
};

LabelPicture makeLabelPicture(Shaper& shaper, const LabelRow& row);

// Fill and outline colours of every label picture.
constexpr const char* kTextFill = "#ffffff";
constexpr const char* kTextOutline = "#1d1b33";

}  // namespace labels

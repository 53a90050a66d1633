// The front end's own small font: 5 x 7 glyphs for printable ASCII. The game's real fonts are
// baked glyph pictures; this one draws any text no baked font covers, so nothing is ever invisible.
#pragma once

namespace sdl {

constexpr int kGlyphW = 5, kGlyphH = 7;
constexpr int kGlyphAdvance = 6;     // cells from one glyph to the next
constexpr int kGlyphLineHeight = 9;  // cells from one line to the next

// Whether the glyph of `c` has its cell (col, row) lit; characters outside printable ASCII are blank.
bool glyphPixel(char c, int col, int row);

}  // namespace sdl

// A picture of every label in all nine languages, one row per label and one column per language, as
// the game would show it, and the three number fonts below them: made to be looked at.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/labels/label_pictures.h"
#include "tools/labels/number_fonts.h"

namespace labels {

struct SheetInput {
    std::map<int, LabelPicture> pictures;  // by picture number
    std::map<int, LabelRow> rows;          // the words table, by picture number
    std::vector<NumberFont> fonts;
};

// Draws labels [firstLabel, lastLabel) of the label table (all of them by default) and, on the sheet
// that reaches the last label, the fonts. Throws std::runtime_error when the PNG cannot be written.
void writeContactSheet(const SheetInput& input, const std::string& pngFile, int firstLabel = 0,
                       int lastLabel = -1);

}  // namespace labels

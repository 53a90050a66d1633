// The words of the game as `assets/labels.tsv` keeps them: one row per label picture, with the
// picture's number, its language, the label it was written for and its text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace labels {

// Every error names the file and line at fault first ("assets/labels.tsv:12: ...").
struct LabelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The nine languages in the order of the language index (0 English .. 8 Spanish).
struct Language {
    const char* code;    // the language column of the table ("en", "ja")
    const char* name;    // in English, for the contact sheet
    const char* family;  // the Noto Sans CJK face whose forms of shared characters suit it
};
constexpr Language kLanguages[] = {
    {"en", "English", "Noto Sans CJK JP"},    {"fr", "French", "Noto Sans CJK JP"},
    {"de", "German", "Noto Sans CJK JP"},     {"it", "Italian", "Noto Sans CJK JP"},
    {"ja", "Japanese", "Noto Sans CJK JP"},   {"ko", "Korean", "Noto Sans CJK KR"},
    {"pt", "Portuguese", "Noto Sans CJK JP"}, {"zh", "Chinese", "Noto Sans CJK SC"},
    {"es", "Spanish", "Noto Sans CJK JP"},
};
constexpr int kLanguageCount = 9;

// The index of a language code, -1 for an unknown one.
int languageIndex(std::string_view code);

struct LabelRow {
    int number = 0;      // the picture number, sLabel<number>
    int language = 0;    // index into kLanguages
    std::string label;   // the label global it was written for (`UStart`); shared pictures name the first
    std::string text;    // UTF-8, "\n" already turned into a line break
    int line = 0;        // where it stands in the file
};

// Reads the table. Lines starting with '#' and the header line are skipped. Checks every row: four
// tab-separated columns, a positive picture number used once, a known language, a label name that
// `knownLabel` accepts, a text that is not empty. Throws LabelError.
std::vector<LabelRow> readLabelRows(const std::string& file, bool (*knownLabel)(std::string_view));

// Parses the table's text; `file` only names it in errors.
std::vector<LabelRow> parseLabelRows(const std::string& content, const std::string& file,
                                     bool (*knownLabel)(std::string_view));

}  // namespace labels

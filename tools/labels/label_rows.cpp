/*
 * Turns the tab-separated words table into checked rows. The file is read whole and its text
 * passed on to the parser, which takes one line at a time, splits it at the tabs and checks the
 * columns from left to right. The first line at fault throws, so a caller gets either the complete
 * table, in file order, or nothing.
 */
#include "tools/labels/label_rows.h"

#include <fstream>
#include <map>
#include <sstream>

namespace labels {

int languageIndex(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (code == kLanguages[i].code) return i;
    return -1;
}

namespace {

// Empty columns are kept: a row ending in a tab after its label still has four columns, and is
// refused later for having no text.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

// "\n" in the file is a line break in the picture; "\\" a backslash.
std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Pairs are consumed from left to right, so an escaped backslash followed by "n" gives a
        // backslash and the letter, not a line break. A backslash before another character, or at
        // the very end, stays as it is.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::vector<LabelRow> parseLabelRows(const std::string& content, const std::string& file,
                                     bool (*knownLabel)(std::string_view)) {
    std::vector<LabelRow> rows;
    std::map<int, int> firstLine;
    std::istringstream in(content);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before lines are skipped, so errors give the real line in the file.
        ++lineNo;
        // The file is opened in binary, so a CRLF ending leaves its '\r' here, where it would end
        // up in the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line.rfind("number\t", 0) == 0) continue;
        const std::string at = file + ":" + std::to_string(lineNo) + ": ";
        const auto cols = splitTabs(line);
        if (cols.size() != 4)
            throw LabelError(at + "expected 4 tab-separated columns (number, language, label, text), found " +
                             std::to_string(cols.size()));
        LabelRow row;
        row.line = lineNo;
        try {
            std::size_t used = 0;
            row.number = std::stoi(cols[0], &used);
            // stoi stops at the first character it cannot use: "12a" gives 12 with `used` 2
            // against a size of 3. This throw, and stoi's own for no digits or overflow, end in
            // the catch below.
            if (used != cols[0].size()) throw std::invalid_argument("trailing characters");
        } catch (const std::exception&) {
            throw LabelError(at + "picture number \"" + cols[0] + "\" is not a whole number");
        }
        if (row.number <= 0) throw LabelError(at + "picture number " + cols[0] + " must be positive");
        // emplace leaves an existing entry alone, so it->second is the line of first use. The key
        // is the parsed value, so "7" and "07" collide.
        if (auto [it, fresh] = firstLine.emplace(row.number, lineNo); !fresh)
            throw LabelError(at + "picture " + cols[0] + " is already given on line " + std::to_string(it->second));
        row.language = languageIndex(cols[1]);
        if (row.language < 0) throw LabelError(at + "unknown language \"" + cols[1] + "\"");
        if (!knownLabel(cols[2])) throw LabelError(at + "unknown label \"" + cols[2] + "\"");
        row.label = cols[2];
        row.text = unescape(cols[3]);
        if (row.text.find_first_not_of(" \n") == std::string::npos)
            throw LabelError(at + "picture " + cols[0] + " has no text");
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<LabelRow> readLabelRows(const std::string& file, bool (*knownLabel)(std::string_view)) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LabelError(file + ": cannot be opened");
    std::ostringstream s;
    s << in.rdbuf();
    return parseLabelRows(s.str(), file, knownLabel);
}

}  // namespace labels

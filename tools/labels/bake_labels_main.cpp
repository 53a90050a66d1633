// kestrava-bake-labels: turns the words table into label pictures and the number fonts into glyph
// pictures, as SVG outlines with their manifests, ready for the art baker.
//   kestrava-bake-labels --labels assets/labels.tsv --out build/assets/text
//                        [--contact-sheet FILE] [--sheet-pages N]
// Writes <out>/labels/<language>/ (sLabel<number>.svg and manifest.json, one family per language of
// the row) and <out>/fonts/ (font1, font2, font3Candy, their manifest.json and fonts.json).
// Exit status 1 with a message naming the file and line when the table is broken; 2 on bad arguments.
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "core/labels.h"
#include "tools/labels/contact_sheet.h"
#include "tools/labels/label_pictures.h"
#include "tools/labels/label_rows.h"
#include "tools/labels/number_fonts.h"

namespace fs = std::filesystem;

namespace {

// Handed to readLabelRows as its test for a label name. The answer comes from the style table,
// where makeLabelPicture later looks up the row's label and expects to find it.
bool knownLabel(std::string_view name) { return labels::isLabelName(name); }

// Leaves a file that already holds exactly this alone, so the art baker sees nothing changed.
void writeIfChanged(const fs::path& file, const std::string& content) {
    {
        // The inner block closes the reading stream before the same file is opened for writing. A
        // file that cannot be opened, such as one not yet made, counts as changed.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            if (s.str() == content) return;
        }
    }
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

// Every picture number the label table uses has a row, and every row is used by the table for its
// own language and label, so no word is baked that the game never shows.
void checkAgainstTable(const std::vector<labels::LabelRow>& rows, const std::string& file) {
    // Holds pointers into rows, so rows must not grow or go away while it is in use. If a number
    // stands in two rows, the later one is kept.
    std::map<int, const labels::LabelRow*> byNumber;
    for (const auto& r : rows) byNumber[r.number] = &r;
    // For each picture number, the (language, label) pairs that show it. One number may serve
    // several labels or languages; its row then has to carry just one of those pairs.
    std::map<int, std::set<std::pair<int, std::string>>> uses;
    for (const auto& label : kestrava::everyLabel())
        for (int lang = 0; lang < kestrava::kLanguageCount; ++lang)
            uses[label.picture[static_cast<std::size_t>(lang)]].insert({lang, label.name});
    for (const auto& [number, users] : uses) {
        if (!byNumber.contains(number)) {
            // users has at least one entry, as a number enters uses only through an insert. The
            // set is sorted, so the message names the lowest language and, within it, the first
            // label by name.
            const auto& [lang, name] = *users.begin();
            throw labels::LabelError(file + ": picture " + std::to_string(number) + " (" + name + " in " +
                                     labels::kLanguages[lang].name + ") has no row");
        }
        // operator[] would add a null pointer for an unknown number; the contains test above rules
        // that out.
        const auto& row = *byNumber[number];
        if (!users.contains({row.language, row.label}))
            throw labels::LabelError(file + ":" + std::to_string(row.line) + ": picture " + std::to_string(number) +
                                     " is not what the label table shows for " + row.label + " in " +
                                     labels::kLanguages[row.language].name);
    }
    // The other direction: a row whose number no label asks for. Going through rows rather than
    // the map reports the first such line of the table.
    for (const auto& r : rows)
        if (!uses.contains(r.number))
            throw labels::LabelError(file + ":" + std::to_string(r.line) + ": picture " + std::to_string(r.number) +
                                     " is used by no label");
}

// Deletes the files of earlier bakes that this one did not write, such as the picture of a number
// since removed. The paths in keep must be normalised and start from the same root, because they
// are compared as text. Emptied folders stay.
void removeStale(const fs::path& folder, const std::set<fs::path>& keep) {
    if (!fs::is_directory(folder)) return;
    // Collected first and removed afterwards, since what an iterator sees while its folder changes
    // is not defined.
    std::vector<fs::path> stale;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && !keep.contains(e.path().lexically_normal())) stale.push_back(e.path());
    for (const auto& p : stale) fs::remove(p);
}

}  // namespace

int main(int argc, char** argv) {
    std::string tsv, out, sheet;
    int sheetPages = 0;
    auto usage = [] {
        std::cerr << "usage: kestrava-bake-labels --labels FILE --out DIR [--contact-sheet FILE] [--sheet-pages N]\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Each option takes a value, so a last argument standing alone is refused before its name
        // is even looked at.
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--labels") tsv = v;
        else if (a == "--out") out = v;
        else if (a == "--contact-sheet") sheet = v;
        else if (a == "--sheet-pages") {
            try {
                // stoi throws both for text that does not start with a number and for one too
                // large for int. A negative number gets through here and is refused below.
                sheetPages = std::stoi(v);
            } catch (const std::exception&) {
                return usage();
            }
        } else return usage();
    }
    if (tsv.empty() || out.empty() || sheetPages < 0) return usage();

    const auto start = std::chrono::steady_clock::now();
    try {
        const auto rows = labels::readLabelRows(tsv, knownLabel);
        // Runs before anything is written, so a table that disagrees with the labels leaves the
        // earlier output as it was.
        checkAgainstTable(rows, tsv);

        labels::Shaper shaper;
        labels::SheetInput sheetInput;
        std::map<int, nlohmann::json> manifests;  // by language
        // Normalised paths of every picture, manifest and metrics file of this run; removeStale
        // spares exactly these.
        std::set<fs::path> written;
        const fs::path root(out);
        int tooLong = 0;
        for (const auto& row : rows) {
            auto pic = labels::makeLabelPicture(shaper, row);
            // Only a warning: the picture is baked at its smallest size and the exit status stays
            // 0. The total appears in the last line of output.
            if (!pic.fits) {
                ++tooLong;
                std::cerr << tsv << ":" << row.line << ": warning: picture " << row.number << " (" << row.label
                          << ") is too long for its box even at the smallest size\n";
            }
            const fs::path folder = root / "labels" / labels::kLanguages[row.language].code;
            const fs::path file = (folder / (pic.name + ".svg")).lexically_normal();
            writeIfChanged(file, pic.svg);
            written.insert(file);
            // The first push_back turns the empty value into an array. In the braces, a list made
            // only of pairs that begin with a string becomes an object, while the origin's two
            // numbers become an array.
            manifests[row.language]["sprites"].push_back({{"name", pic.name},
                                                          {"file", pic.name + ".svg"},
                                                          {"frames", 1},
                                                          {"width", pic.width},
                                                          {"height", pic.height},
                                                          {"origin", {pic.originX, pic.originY}},
                                                          {"mask", {{"shape", "none"}}}});
            sheetInput.rows[row.number] = row;
            // The move empties pic, so it has to come after its last use above.
            sheetInput.pictures[row.number] = std::move(pic);
        }
        // Written once all rows are through, as rows of one language need not stand together. A
        // language without rows gets no manifest, and an old one is removed as stale. The JSON
        // objects keep their keys sorted, so equal content gives equal text and writeIfChanged can
        // leave the file alone.
        for (auto& [lang, doc] : manifests) {
            const fs::path file = (root / "labels" / labels::kLanguages[lang].code / "manifest.json").lexically_normal();
            writeIfChanged(file, doc.dump(1) + "\n");
            written.insert(file);
        }

        nlohmann::json fontManifest, fontMetrics = nlohmann::json::object();
        for (const auto& style : labels::kNumberFonts) {
            auto font = labels::makeNumberFont(shaper, style);
            const fs::path file = (root / "fonts" / (font.name + ".svg")).lexically_normal();
            writeIfChanged(file, font.svg);
            written.insert(file);
            // One SVG holds all glyphs of the font side by side, one frame for each character of
            // kGlyphs, so the frame count is the length of that string.
            fontManifest["sprites"].push_back({{"name", font.name},
                                               {"file", font.name + ".svg"},
                                               {"frames", static_cast<int>(std::strlen(labels::kGlyphs))},
                                               {"width", font.frameWidth},
                                               {"height", font.frameHeight},
                                               {"origin", {font.originX, 0}},
                                               {"mask", {{"shape", "none"}}}});
            // Taken before the font is moved into sheetInput on the next line.
            fontMetrics[font.name] = font.metrics();
            sheetInput.fonts.push_back(std::move(font));
        }
        for (const auto& [name, content] :
             {std::pair{"manifest.json", fontManifest.dump(1) + "\n"}, std::pair{"fonts.json", fontMetrics.dump(1) + "\n"}}) {
            const fs::path file = (root / "fonts" / name).lexically_normal();
            writeIfChanged(file, content);
            written.insert(file);
        }
        // Must follow the last write, when the set of files to keep is complete. If the bake
        // throws before this, no old file is deleted.
        removeStale(root / "labels", written);
        removeStale(root / "fonts", written);

        if (!sheet.empty()) {
            labels::writeContactSheet(sheetInput, sheet);
            const int labelCount = static_cast<int>(kestrava::everyLabel().size());
            for (int page = 0; page < sheetPages; ++page) {
                // Multiplying before dividing spreads the remainder and leaves no gap: 10 labels
                // on 3 pages give 0 to 3, 3 to 6 and 6 to 10, each end excluded. The last page
                // ends at labelCount, which is what makes writeContactSheet add the fonts to it.
                const int first = labelCount * page / sheetPages, last = labelCount * (page + 1) / sheetPages;
                fs::path p(sheet);
                // Pages are numbered from 1 and lie beside the full sheet: sheet.png gives
                // sheet_1.png, sheet_2.png.
                p.replace_filename(p.stem().string() + "_" + std::to_string(page + 1) + p.extension().string());
                labels::writeContactSheet(sheetInput, p.string(), first, last);
            }
        }
        // Written on every run that gets this far, even when no picture changed, so its time tells
        // when the last bake succeeded. It lies outside the two folders that removeStale clears.
        std::ofstream(root / "labels.stamp") << rows.size() << " pictures\n";
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("kestrava-bake-labels: %zu label pictures in %zu languages, %zu fonts; %d too long; %.2f s\n",
                    rows.size(), manifests.size(), sheetInput.fonts.size(), tooLong, secs);
    } catch (const std::exception& e) {
        std::cerr << "kestrava-bake-labels: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Writes the header of the game's picture and sound constants from the files the build bakes: every
// picture of the art manifests (manifest.json below the art folder), every sound of the sound
// definitions (the effects of effects.json and one music loop per music/<name>.json) and every
// label picture of the words table (sLabel<number>). The header is rewritten only when its text
// changes, so an edit that names nothing new rebuilds nothing.
//
//   kestrava-asset-ids --art assets/art --sounds assets/sounds --labels assets/labels.tsv --out <header>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Thrown for input that cannot be used. The message is written to name the file at fault, since
// main prints it as it stands and ends with status 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Opened in binary so that no line ending is translated: main compares the old header with the new
// text byte for byte.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Failure(file.string() + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parser's own message knows nothing of the file, so it is put in front here. A Failure from
// readText is no JSON exception and passes through unchanged.
nlohmann::json readJson(const fs::path& file) {
    try {
        return nlohmann::json::parse(readText(file));
    } catch (const nlohmann::json::exception& e) {
        throw Failure(file.string() + ": not JSON: " + e.what());
    }
}

// A name becomes a C++ identifier as it stands, so it must be one.
void checkName(const std::string& name, const std::string& where) {
    // Built once and kept, as compiling a regex is slow. regex_match wants the whole name to fit,
    // so "a_1" passes while "a-1", "1a" and an empty name are refused.
    static const std::regex kIdentifier("[A-Za-z_][A-Za-z0-9_]*");
    if (!std::regex_match(name, kIdentifier))
        throw Failure(where + ": \"" + name + "\" is not a name the code can spell (letters, digits, _)");
}

// The pictures of every manifest.json below the folder, in path order as the engine reads them; a
// name given twice is one picture.
std::vector<std::string> artPictures(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().filename() == "manifest.json") files.push_back(e.path());
    // Directory iteration has no fixed order. Without the sort the slot numbers in the header
    // could change from run to run though no picture did.
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    // The set only answers whether a name was met before. The vector keeps the order of first
    // appearance, which becomes the slot order and which a sorted set would lose.
    std::set<std::string> seen;
    for (const auto& f : files) {
        const auto doc = readJson(f);
        // The contains test has to come first: doc is const, and operator[] on a const JSON object
        // must not be asked for a key it lacks.
        if (!doc.contains("sprites") || !doc["sprites"].is_array()) throw Failure(f.string() + ": has no \"sprites\" list");
        for (const auto& row : doc["sprites"]) {
            // contains is false for anything but an object, so a row that is a bare string or
            // number ends in this message too.
            if (!row.contains("name") || !row["name"].is_string()) throw Failure(f.string() + ": a picture has no name");
            const auto name = row["name"].get<std::string>();
            checkName(name, f.string());
            if (seen.insert(name).second) names.push_back(name);
        }
    }
    return names;
}

// Effects and music loops go into one list, since both become SoundRef constants in the same
// namespace and could not share a name as two constants.
std::vector<std::string> sounds(const fs::path& folder) {
    std::vector<std::string> names;
    const fs::path effects = folder / "effects.json";
    const auto doc = readJson(effects);
    if (!doc.contains("effects") || !doc["effects"].is_object()) throw Failure(effects.string() + ": has no \"effects\"");
    for (const auto& [name, _] : doc["effects"].items()) {
        checkName(name, effects.string());
        names.push_back(name);
    }
    std::vector<fs::path> music;
    // The music folder may be absent, which gives no loops; effects.json must exist. Files without
    // the .json extension are passed over.
    if (fs::is_directory(folder / "music"))
        for (const auto& e : fs::directory_iterator(folder / "music"))
            if (e.is_regular_file() && e.path().extension() == ".json") music.push_back(e.path());
    std::sort(music.begin(), music.end());
    for (const auto& f : music) {
        // Only the file's name counts here, its content is not read: music/theme.json gives the
        // constant theme.
        const auto name = f.stem().string();
        checkName(name, f.string());
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // unique drops only neighbours that are equal, so it needs the sort before it. An effect and a
    // loop of one name end up as a single constant.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The picture numbers of the words table (its first column), ascending.
std::vector<long long> labelNumbers(const fs::path& file) {
    std::istringstream in(readText(file));
    // The set both sorts and removes repeats: rows 12, 3, 12 give 3, 12.
    std::set<long long> numbers;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Skips blank lines, # comments and the heading row. rfind from position 0 tests the start
        // of the line only.
        if (line.empty() || line[0] == '#' || line.rfind("number\t", 0) == 0) continue;
        const std::string first = line.substr(0, line.find('\t'));
        // all_of is true for an empty text, hence the separate test. The parameter is unsigned
        // char because isdigit is undefined for negative values, which bytes of UTF-8 text can be.
        // A minus sign is no digit, so negative numbers are refused.
        if (first.empty() || !std::all_of(first.begin(), first.end(), [](unsigned char c) { return std::isdigit(c); }))
            throw Failure(file.string() + ":" + std::to_string(lineNo) + ": \"" + first + "\" is not a picture number");
        numbers.insert(std::stoll(first));
    }
    return {numbers.begin(), numbers.end()};
}

// Builds the whole header in memory, so main can compare it with the old one before touching the
// disk.
std::string header(const std::vector<std::string>& art, const std::vector<long long>& labels,
                   const std::vector<std::string>& snds) {
    std::ostringstream h;
    h << "// Written by the build (tools/ids) from the art manifests, the sound definitions and the words\n"
         "// table. Edit those files, not this one: a picture or sound the code names and they do not\n"
         "// hold is a build error.\n"
         "#pragma once\n\n"
         "#include \"engine/asset_ref.h\"\n\n"
         "namespace kestrava::ids {\n\n"
         "// The pictures of the art manifests.\n";
    // One counter runs through the art and then the labels, so each constant's slot is its index
    // in kSprites. With 3 art pictures and labels 7 and 9, the art takes slots 0 to 2, sLabel7
    // slot 3 and sLabel9 slot 4.
    int slot = 0;
    for (const auto& n : art) h << "inline constexpr engine::SpriteRef " << n << "{\"" << n << "\", " << slot++ << "};\n";
    h << "\n// The label pictures of the words table, by picture number.\n";
    for (long long n : labels)
        h << "inline constexpr engine::SpriteRef sLabel" << n << "{\"sLabel" << n << "\", " << slot++ << "};\n";
    h << "\n// Every picture above, in slot order; the art's come first.\n"
         "inline constexpr engine::SpriteRef kSprites[] = {\n";
    // These two loops must go through the same lists in the same order as the two that handed out
    // the slots, or a slot would point at another picture.
    for (const auto& n : art) h << "    " << n << ",\n";
    for (long long n : labels) h << "    sLabel" << n << ",\n";
    h << "};\n"
         "inline constexpr int kArtSpriteCount = " << art.size() << ";\n\n"
         "// The picture numbers of the label pictures, ascending; kLabelNumbers[i] is kSprites[kArtSpriteCount + i].\n"
         "inline constexpr int kLabelNumbers[] = {";
    // Starts a new line before entries 0, 16, 32 and so on, which puts 16 numbers on a line.
    for (std::size_t i = 0; i < labels.size(); ++i) h << (i % 16 == 0 ? "\n    " : " ") << labels[i] << ",";
    h << "\n};\n\n// The sounds and music loops of the sound definitions.\n";
    for (const auto& n : snds) h << "inline constexpr engine::SoundRef " << n << "{\"" << n << "\"};\n";
    h << "\ninline constexpr engine::SoundRef kSounds[] = {\n";
    for (const auto& n : snds) h << "    " << n << ",\n";
    h << "};\n\n}  // namespace kestrava::ids\n";
    return h.str();
}

}  // namespace

int main(int argc, char** argv) {
    fs::path art, soundFolder, labels, out;
    // Options are read in pairs. A last flag without a value is not looked at, so its path stays
    // empty unless it was given earlier, and the usage text follows.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--art") art = argv[i + 1];
        else if (flag == "--sounds") soundFolder = argv[i + 1];
        else if (flag == "--labels") labels = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
        else {
            std::cerr << "kestrava-asset-ids: unknown option " << flag << "\n";
            return 2;
        }
    }
    if (art.empty() || soundFolder.empty() || labels.empty() || out.empty()) {
        std::cerr << "usage: kestrava-asset-ids --art DIR --sounds DIR --labels FILE --out HEADER\n";
        return 2;
    }
    try {
        // All input is read and checked before the output is touched, so a broken file leaves the
        // old header in place. The order in which the three lists are read is up to the compiler,
        // so with two broken files either may be the one reported.
        const std::string text = header(artPictures(art), labelNumbers(labels), sounds(soundFolder));
        // Leaving the file alone keeps its time stamp, and so whatever includes it is not rebuilt.
        // The exists test comes first because readText throws when there is no file.
        if (fs::exists(out) && readText(out) == text) return 0;
        fs::create_directories(out.parent_path());
        // The temporary stands beside the header, so the rename stays within one folder and puts
        // the new text in place in one step, with no half-written header under the final name.
        const fs::path temp = out.string() + ".tmp";
        {
            // The inner block ends the stream's life, which flushes and closes the file before it
            // is renamed.
            std::ofstream o(temp, std::ios::binary);
            o << text;
            if (!o) throw Failure(temp.string() + ": cannot be written");
        }
        fs::rename(temp, out);
    } catch (const std::exception& e) {
        std::cerr << "kestrava-asset-ids: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

/*
 * Reads an input script into events grouped by frame, and writes single events back as script
 * lines. The parser cuts the text into lines, drops comments, splits the rest into words and
 * checks them by verb; the first bad line ends the whole parse with a ScriptError, so no partial
 * script is returned. Reading and writing share one table of key names, which keeps the two
 * directions in step.
 */
#include "engine/input_script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/decimal.h"
#include "engine/storage.h"

namespace engine {

namespace {
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Refuses infinities and NaN as well as bad text, and writes `out` only on success.
bool toNumber(const std::string& s, double& out) {
    const std::optional<double> v = readDecimal(s);
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

// The script's names of the keys, in the order of Key.
constexpr std::array<const char*, kKeyCount> kKeyNames = {"left", "right", "up", "down", "confirm", "pause"};

// Indexes the table by the enum's value, so a new Key needs its name at the same position.
const char* keyName(Key k) { return kKeyNames[static_cast<std::size_t>(k)]; }
}  // namespace

Script parseScript(std::string_view text, const std::string& name) {
    Script script;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        // On a last line without a line break this lands one past the end, which also stops the
        // loop.
        pos = nl + 1;
        // Counted before blank and comment lines are skipped, so that error messages give the
        // line's true place in the text.
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            throw ScriptError(name + ":" + std::to_string(lineNo) + ": " + why);
        };
        double f = 0;
        // Frames past the counter's range (2^63 and beyond) would wrap when converted.
        constexpr double kPastLastFrame = 9223372036854775808.0;
        // The text is read as a double, so "1e3" is frame 1000, while "12.5" fails because its
        // floor is 12. The range test must come before the cast below.
        if (!toNumber(w[0], f) || f < 0 || f != std::floor(f) || f >= kPastLastFrame)
            fail("a line starts with its frame number, a whole number from 0 to 2^63 - 1");
        const auto frame = static_cast<long long>(f);
        if (w.size() < 2) fail("no event after the frame number");
        InputEvent e;
        const std::string& verb = w[1];
        if (verb == "press" || verb == "move" || verb == "release") {
            // The word count is tested first, so w[2] and w[3] are read only when they exist.
            if (w.size() != 4 || !toNumber(w[2], e.x) || !toNumber(w[3], e.y)) fail(verb + " takes X and Y");
            e.type = verb == "press" ? InputEvent::Type::Press
                     : verb == "move" ? InputEvent::Type::Move
                                      : InputEvent::Type::Release;
        } else if (verb == "back") {
            if (w.size() != 2) fail("back takes nothing");
            e.type = InputEvent::Type::Back;
        } else if (verb == "key") {
            if (w.size() != 4) fail("key takes a key (left, right, up, down, confirm, pause) and down or up");
            const auto named = std::find(kKeyNames.begin(), kKeyNames.end(), w[2]);
            if (named == kKeyNames.end()) fail("unknown key \"" + w[2] + "\"");
            // The position in the table is the key's value: "up" stands at index 2, which is
            // Key::Up.
            e.key = static_cast<Key>(named - kKeyNames.begin());
            if (w[3] == "down") e.type = InputEvent::Type::KeyDown;
            else if (w[3] == "up") e.type = InputEvent::Type::KeyUp;
            else fail("a key goes down or up");
        } else if (verb == "focus") {
            if (w.size() != 3 || (w[2] != "lost" && w[2] != "gained")) fail("focus is lost or gained");
            e.type = w[2] == "lost" ? InputEvent::Type::FocusLost : InputEvent::Type::FocusGained;
        } else {
            fail("unknown event \"" + verb + "\"");
        }
        // Lines may come in any frame order, since the map sorts them; events of the same frame
        // keep the order they were written in.
        script[frame].push_back(e);
    }
    return script;
}

std::string formatEvent(long long frame, const InputEvent& e) {
    using T = InputEvent::Type;
    std::string out = std::to_string(frame) + " ";
    auto num = [](double v) { return IniDocument::formatNumber(v); };
    switch (e.type) {
        case T::Press: out += "press " + num(e.x) + " " + num(e.y); break;
        case T::Move: out += "move " + num(e.x) + " " + num(e.y); break;
        case T::Release: out += "release " + num(e.x) + " " + num(e.y); break;
        case T::Back: out += "back"; break;
        case T::KeyDown: out += std::string("key ") + keyName(e.key) + " down"; break;
        case T::KeyUp: out += std::string("key ") + keyName(e.key) + " up"; break;
        case T::FocusLost: out += "focus lost"; break;
        case T::FocusGained: out += "focus gained"; break;
    }
    return out;
}

}  // namespace engine

/*
 * Records a level run, turns it to and from text, and plays it back. Entering a level room starts
 * a recording in `Globals::run`; the input hook adds to it each frame and writes the file when a
 * result box shows. Watching parses that file completely, sets aside a copy of the game state and
 * goes to the level, where the room-enter hook loads the replay's start values before the input
 * hook feeds in its events. The next room entered puts the copy back, so both hooks have to run
 * for a replay to begin and end properly.
 */
#include "core/replays.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "core/globals.h"
#include "core/music.h"
#include "core/rooms.h"
#include "engine/decimal.h"

namespace kestrava {

namespace {

constexpr std::string_view kMagic = "kestrava-replay 1";
constexpr std::string_view kFolder = "replays/";

// The numbers a replay starts its level from: all of the game state's but the sound switches and
// the language, which are the watcher's own and change nothing of the play.
bool startsTheLevel(std::string_view name) { return name != "sound" && name != "music" && name != "language"; }

// Gives null for an unknown name and for the three left out of replays, so a file that tries to
// set the sound, music or language is refused as damaged.
const NumberGlobal* numberNamed(std::string_view name) {
    for (const NumberGlobal& n : numberGlobals())
        if (n.name == name && startsTheLevel(name)) return &n;
    return nullptr;
}

std::string number(double v) { return engine::IniDocument::formatNumber(v); }

// The run about to start in a level room, as far as it is known at its entry.
std::shared_ptr<Replay> startRecording(engine::World& w, const std::string& room) {
    const Globals& s = g(w);
    auto r = std::make_shared<Replay>();
    r->version = std::string(gameVersion());
    r->room = room;
    r->seed = w.random().seed();
    r->random = w.random().state();
    // A key or touch already down at entry sends no new event during the run, so it has to be kept
    // apart from the input.
    r->held = w.heldInput();
    for (const NumberGlobal& n : numberGlobals())
        if (startsTheLevel(n.name)) r->numbers.emplace_back(std::string(n.name), s.*n.global);
    r->levelScore = s.levelScore;
    r->bestScore = s.bestScore;
    r->practised = s.run.kind == RunKind::Practice;
    r->practice = s.run.practice;
    return r;
}

// The level starts from what the replay's run started from.
void startFromReplay(engine::World& w, const Replay& r) {
    // Needs a replay that `parseReplay` accepted, since nothing is checked again here. The
    // generator continues from the saved state; the seed is not applied.
    Globals& s = g(w);
    for (const auto& [name, value] : r.numbers)
        if (const NumberGlobal* n = numberNamed(name)) s.*n->global = value;
    s.levelScore = r.levelScore;
    s.bestScore = r.bestScore;
    s.run.kind = r.practised ? RunKind::Practice : RunKind::Normal;
    s.run.practice = r.practice;
    w.random().setState(r.random);
    w.holdInput(r.held);
}

void endWatching(Globals& s) {
    // This local pointer keeps the copy alive: the assignment below overwrites `s.run.keptWhole`,
    // which may be its last other owner, while the copy is still being read. The run is then
    // cleared even if there was no copy.
    const std::shared_ptr<const Globals> kept = s.run.keptWhole;
    if (kept) s = *kept;
    s.run = RunMode{};
}

// Tests the watcher's own events, not the replay's. Other event types, and presses of other keys,
// are ignored and don't end the watching.
bool leavesTheReplay(const engine::InputEvent& e) {
    using T = engine::InputEvent::Type;
    return e.type == T::Press || e.type == T::Back ||
           (e.type == T::KeyDown && (e.key == engine::Key::Confirm || e.key == engine::Key::Pause));
}

// Splits "key value..." lines; the replay's own lines before its input.
struct Reader {
    std::string_view text;
    std::size_t pos = 0;
    int line = 0;
    bool next(std::string_view& out) {
        // Blank lines are skipped but still counted, so `line` matches the file. After a last line
        // without a newline `pos` is one past the size, which ends the loop.
        while (pos < text.size()) {
            std::size_t nl = text.find('\n', pos);
            if (nl == std::string_view::npos) nl = text.size();
            out = text.substr(pos, nl - pos);
            pos = nl + 1;
            ++line;
            if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
            if (!out.empty()) return true;
        }
        return false;
    }
};

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::optional<double> finite(const std::string& s) {
    const std::optional<double> v = engine::readDecimal(s);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// Both bounds are included, and the range is checked before the cast because converting a double
// too large for `long long` is undefined. With bounds 1 and 9, "9" passes while "0" and "2.5" come
// back empty.
std::optional<long long> whole(const std::string& s, double lo, double hi) {
    const std::optional<double> v = finite(s);
    if (!v || *v < lo || *v > hi || *v != std::floor(*v)) return std::nullopt;
    return static_cast<long long>(*v);
}

std::optional<std::uint64_t> word64(const std::string& s) {
    // Only digits pass, because `stoull` would also take leading spaces or a sign and turn "-1"
    // into the largest value. That value, 18446744073709551615, has 20 digits; a larger number of
    // 20 digits makes `stoull` throw. A double could not hold all these values exactly.
    if (s.empty() || s.size() > 20 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    try {
        std::size_t used = 0;
        const unsigned long long v = std::stoull(s, &used);
        if (used != s.size()) return std::nullopt;
        return static_cast<std::uint64_t>(v);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A run of a level is at most this long: an hour and a half of play.
constexpr double kLongestRun = 60.0 * 60 * 90;

}  // namespace

std::string_view gameVersion() { return KESTRAVA_VERSION; }

std::string replayFile(std::string_view room) { return std::string(kFolder) + std::string(room) + ".replay"; }

// The parser expects the lines from the magic to `held` in exactly this order and with these word
// counts, so a change here needs the same change in `parseReplay`.
std::string formatReplay(const Replay& r) {
    std::string out(kMagic);
    out += "\nversion " + r.version + "\nroom " + r.room + "\nseed " + std::to_string(r.seed) + "\nrandom";
    for (std::uint64_t v : r.random) {
        out += ' ';
        out += std::to_string(v);
    }
    out += "\nheld " + std::string(r.held.touch ? "touch" : "none") + " " + number(r.held.display.x) + " " +
           number(r.held.display.y) + " keys";
    for (bool k : r.held.keys) out += k ? " 1" : " 0";
    out += std::string(" focus ") + (r.held.focused ? "1" : "0") + "\n";
    for (const auto& [name, value] : r.numbers) out += "number " + name + " " + number(value) + "\n";
    for (int level = 1; level <= kLevelCount; ++level) {
        const auto i = static_cast<std::size_t>(level);
        out += "score " + std::to_string(level) + " " + number(r.levelScore[i]) + " " + number(r.bestScore[i]) + "\n";
    }
    out += "practice " + std::string(r.practised ? "1" : "0") + " " + std::to_string(r.practice.level) + " " +
           std::to_string(r.practice.firePattern) + " " + (r.practice.noDamage ? "1" : "0") + "\n";
    out += "input\n";
    std::size_t events = 0;
    for (const auto& [frame, list] : r.input)
        for (const engine::InputEvent& e : list) {
            out += engine::formatEvent(frame, e) + "\n";
            ++events;
        }
    out += "end " + std::to_string(r.frames) + " " + std::to_string(events) + "\n";
    return out;
}

ReplayRead parseReplay(std::string_view text, std::string_view room) {
    ReplayRead result;
    Reader in{text};
    auto damaged = [&](const std::string& why) {
        result.problem = ReplayProblem::Damaged;
        result.replay.reset();
        result.why = "line " + std::to_string(in.line) + ": " + why;
        return result;
    };
    std::string_view line;
    if (!in.next(line) || line != kMagic) return damaged("not a replay");
    if (!in.next(line)) return damaged("no version");
    auto w = words(line);
    if (w.size() != 2 || w[0] != "version") return damaged("no version");
    // Checked before the rest is read, so a file laid out differently by another version is
    // reported as such and not as damaged.
    if (w[1] != gameVersion()) {
        result.problem = ReplayProblem::OtherVersion;
        result.why = "recorded by version " + w[1];
        return result;
    }
    Replay r;
    r.version = w[1];
    if (!in.next(line) || (w = words(line)).size() != 2 || w[0] != "room") return damaged("no room");
    // The level is one of the game's, named as the file's own name says: never a path.
    if (w[1] != room || !levelRoom(w[1])) return damaged("not the replay of " + std::string(room));
    r.room = w[1];
    if (!in.next(line) || (w = words(line)).size() != 2 || w[0] != "seed" || !word64(w[1])) return damaged("no seed");
    r.seed = *word64(w[1]);
    if (!in.next(line) || (w = words(line)).size() != 5 || w[0] != "random") return damaged("no random state");
    for (std::size_t i = 0; i < 4; ++i) {
        const auto v = word64(w[i + 1]);
        if (!v) return damaged("a random state is a whole number of 64 bits");
        r.random[i] = *v;
    }
    if (r.random == std::array<std::uint64_t, 4>{}) return damaged("the random state is all zero");
    constexpr std::size_t kKeys = engine::kKeyCount;
    // The line has five words, one flag for each key, then "focus" and its flag. With 3 keys that
    // makes 10 words: flags at 5 to 7, "focus" at 8, its flag at 9. The size is tested first, so
    // no index runs past the end.
    if (!in.next(line) || (w = words(line)).size() != 7 + kKeys || w[0] != "held" || (w[1] != "touch" && w[1] != "none") ||
        w[4] != "keys" || w[5 + kKeys] != "focus" || (w[6 + kKeys] != "0" && w[6 + kKeys] != "1"))
        return damaged("no input held at the start");
    r.held.touch = w[1] == "touch";
    const auto hx = finite(w[2]), hy = finite(w[3]);
    if (!hx || !hy) return damaged("the held touch is no point");
    r.held.display = {*hx, *hy};
    for (std::size_t k = 0; k < kKeys; ++k) {
        if (w[5 + k] != "0" && w[5 + k] != "1") return damaged("a key is held (1) or not (0)");
        r.held.keys[k] = w[5 + k] == "1";
    }
    r.held.focused = w[6 + kKeys] == "1";
    std::vector<bool> seen(numberGlobals().size());
    int scores = 0;
    bool practice = false;
    while (in.next(line) && line != "input") {
        w = words(line);
        if (w.size() == 3 && w[0] == "number") {
            const NumberGlobal* n = numberNamed(w[1]);
            if (!n) return damaged("no number \"" + w[1] + "\" in the game state");
            // The entry's position in the table serves as its index in `seen`, which catches a
            // number given twice here and a missing one after the loop.
            const auto at = static_cast<std::size_t>(n - numberGlobals().data());
            const auto v = finite(w[2]);
            if (seen[at] || !v) return damaged("number " + w[1] + " twice or not a number");
            seen[at] = true;
            r.numbers.emplace_back(w[1], *v);
        } else if (w.size() == 4 && w[0] == "score") {
            const auto level = whole(w[1], 1, kLevelCount);
            const auto score = finite(w[2]), best = finite(w[3]);
            // Levels must come in rising order without gaps: after levels 1 and 2 `scores` is 2,
            // so only level 3 is accepted. Reaching `kLevelCount` therefore proves that each level
            // was given once.
            if (!level || !score || !best || *level != scores + 1) return damaged("scores by level, 1 to 24");
            r.levelScore[static_cast<std::size_t>(*level)] = *score;
            r.bestScore[static_cast<std::size_t>(*level)] = *best;
            ++scores;
        } else if (w.size() == 5 && w[0] == "practice" && !practice) {
            const auto level = whole(w[2], 1, kLevelCount), pattern = whole(w[3], 1, kFirePatternCount);
            if ((w[1] != "0" && w[1] != "1") || !level || !pattern || (w[4] != "0" && w[4] != "1"))
                return damaged("practice takes 0 or 1, a level, a fire pattern and 0 or 1");
            r.practised = w[1] == "1";
            r.practice = {static_cast<int>(*level), static_cast<int>(*pattern), w[4] == "1"};
            practice = true;
        } else {
            return damaged("unknown line");
        }
    }
    // The loop also stops when the text runs out, and then `line` is not "input".
    if (line != "input") return damaged("no input");
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i] && startsTheLevel(numberGlobals()[i].name))
            return damaged("number " + std::string(numberGlobals()[i].name) + " missing");
    if (scores != kLevelCount || !practice) return damaged("the scores or the practice missing");
    // The input runs to the end line, which says how long the run was and how many events it had:
    // a file cut short says so.
    const std::size_t inputStart = in.pos;
    std::size_t endAt = std::string_view::npos;
    for (std::size_t p = inputStart; p < text.size();) {
        std::size_t nl = text.find('\n', p);
        if (nl == std::string_view::npos) nl = text.size();
        // The last line starting with "end " wins; an earlier one stays in the input and goes to
        // the script parser.
        if (text.substr(p, 4) == "end ") endAt = p;
        p = nl + 1;
    }
    if (endAt == std::string_view::npos) return damaged("cut short: no end line");
    std::string_view endLine = text.substr(endAt);
    if (const auto nl = endLine.find('\n'); nl != std::string_view::npos) {
        if (endLine.find_first_not_of("\r\n \t", nl) != std::string_view::npos) return damaged("something after the end");
        endLine = endLine.substr(0, nl);
    }
    w = words(endLine);
    // For "end 900 14" the run has 900 frames and 14 events. The frames may be at most 60 * 60 *
    // 90 = 324000.
    const auto frames = w.size() == 3 ? whole(w[1], 1, kLongestRun) : std::nullopt;
    const auto events = w.size() == 3 ? whole(w[2], 0, 1e9) : std::nullopt;
    if (!frames || !events) return damaged("the end line gives the frames and the events");
    r.frames = *frames;
    try {
        r.input = engine::parseScript(text.substr(inputStart, endAt - inputStart), "input");
    } catch (const engine::ScriptError& e) {
        return damaged(e.what());
    }
    long long count = 0;
    for (const auto& [frame, list] : r.input) {
        if (frame < 1 || frame > r.frames) return damaged("an event outside the run's frames");
        count += static_cast<long long>(list.size());
    }
    if (count != *events) return damaged("the events do not add up to the end line's");
    // The replay is handed over only here, so a failed read never gives out a half-filled one.
    result.replay = std::move(r);
    return result;
}

bool hasReplay(engine::World& w, std::string_view room) { return w.storage().hasText(replayFile(room)); }

ReplayProblem watchReplay(engine::World& w, std::string_view room) {
    const std::optional<std::string> text = w.storage().readText(replayFile(room));
    if (!text) return ReplayProblem::Missing;
    ReplayRead read = parseReplay(*text, room);
    if (read.problem != ReplayProblem::None) return read.problem;
    Globals& s = g(w);
    // Copied before the replay changes anything. The copy's own `run` is emptied so that it
    // doesn't hold on to an earlier recording or replay.
    auto kept = std::make_shared<Globals>(s);
    kept->run = RunMode{};
    s.run.keptWhole = std::move(kept);
    s.run.watched = std::make_shared<const Replay>(std::move(*read.replay));
    s.run.watchStarting = true;
    s.run.returnRoom = w.roomName();
    w.goTo(std::string(room));
    return ReplayProblem::None;
}

void enterRoomForReplays(engine::World& w, const std::string& room) {
    Globals& s = g(w);
    if (s.run.watchStarting) {
        s.run.watchStarting = false;
        s.run.watching = true;
        s.run.recording.reset();
        startFromReplay(w, *s.run.watched);
        return;
    }
    // The player's state has to be back before a recording starts, or the new run would be saved
    // with the replay's numbers.
    if (s.run.watching) endWatching(s);
    // Replaces an unfinished recording without writing it, so a run left midway keeps the level's
    // earlier file.
    s.run.recording = levelRoom(room) ? startRecording(w, room) : nullptr;
}

void frameInputForRun(engine::World& w, std::vector<engine::InputEvent>& events, bool resultShown) {
    Globals& s = g(w);
    if (s.run.watching && s.run.watched) {
        bool leave = false;
        for (const engine::InputEvent& e : events) leave = leave || leavesTheReplay(e);
        if (leave && !s.run.leaving) {
            s.run.leaving = true;
            w.audio().stopAll();
            playMusic(w, kMenuMusic);
            w.goTo(s.run.returnRoom);
        }
        // Looked up by the same room frame the recording used. A frame without an entry gets an
        // empty list, which also drops the watcher's own events.
        const auto it = s.run.watched->input.find(w.roomFrame());
        events = it == s.run.watched->input.end() ? std::vector<engine::InputEvent>{} : it->second;
        return;
    }
    Replay* r = s.run.recording.get();
    if (!r) return;
    if (!events.empty()) r->input[w.roomFrame()] = events;
    // Set on quiet frames too: with the last event in frame 812 and the box in frame 900, the
    // length is 900.
    r->frames = w.roomFrame();
    // A result box has come (by a timer of this frame, or in the frame before): the run is over, and
    // kept to this frame.
    if (resultShown) {
        w.storage().writeText(replayFile(r->room), formatReplay(*r));
        s.run.recording.reset();
    }
}

}  // namespace kestrava

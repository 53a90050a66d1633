/*
 * Turns the JSON definitions of effects, instruments and music into checked values, and throws a
 * DefinitionError that names the file, the sound and the field at the first mistake. A Reader
 * wraps each JSON object and remembers which keys were asked for, so done() has to come after the
 * last read. loadLibrary reads the effects first, then the shared instruments, then the music,
 * because a piece may not reuse an effect's name and its tracks look instruments up by name.
 * Inside a piece, pattern texts become cells, and each track's sequence unrolls those cells into
 * notes counted in steps from the start of the piece.
 */
#include "tools/sound/definitions.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace sound {
namespace {

using nlohmann::json;

// Reads the fields of one JSON object, knows where in the file it is for its messages, and
// reports the fields nobody asked for: a misspelt "atack" must not be silently ignored.
class Reader {
public:
    // The object check comes before any read, so the lookups below can rely on j_ being an object.
    // file, sound and where serve only the messages; where is empty at the top of a file and grows
    // to paths such as "layers[2].filter".
    Reader(const json& j, std::string file, std::string sound, std::string where)
        : j_(j), file_(std::move(file)), sound_(std::move(sound)), where_(std::move(where)) {
        if (!j_.is_object()) fail("must be an object {...}");
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw DefinitionError(file_, sound_, where_.empty() ? what : where_ + ": " + what);
    }
    [[nodiscard]] std::string at(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const std::string& sound() const { return sound_; }

    // Does not mark the key as used, unlike the reading methods. A key that is only probed here
    // and never read is still reported by done().
    bool has(const std::string& key) const { return j_.contains(key); }

    // Gives nullopt only when the key is absent; a null or a string in its place fails. The key is
    // marked before the lookup, so that asking for it is enough to make it known to done().
    std::optional<double> maybeNumber(const std::string& key, double lo, double hi) {
        used_.insert(key);
        if (!j_.contains(key)) return std::nullopt;
        const json& v = j_.at(key);
        if (!v.is_number()) fail(key + ": must be a number");
        const double d = v.get<double>();
        if (!(d >= lo && d <= hi)) {
            std::ostringstream s;
            s << key << ": " << d << " is out of range " << lo << " .. " << hi;
            fail(s.str());
        }
        return d;
    }
    // The range holds for written values only, not for the fallback. Callers use this to tell "not
    // given" apart: cutoffEnd falls back to -1, while a written one must lie in 10 .. 22000.
    double number(const std::string& key, double fallback, double lo, double hi) {
        return maybeNumber(key, lo, hi).value_or(fallback);
    }
    double required(const std::string& key, double lo, double hi) {
        auto d = maybeNumber(key, lo, hi);
        if (!d) fail(key + ": missing");
        return *d;
    }
    // The range is checked before the cast, so with bounds that are ints the value fits. 4.0
    // passes as 4, and 4.5 is refused.
    int integer(const std::string& key, int fallback, int lo, int hi) {
        auto d = maybeNumber(key, lo, hi);
        if (!d) return fallback;
        if (*d != std::floor(*d)) fail(key + ": must be a whole number");
        return static_cast<int>(*d);
    }
    bool flag(const std::string& key, bool fallback) {
        used_.insert(key);
        if (!j_.contains(key)) return fallback;
        if (!j_.at(key).is_boolean()) fail(key + ": must be true or false");
        return j_.at(key).get<bool>();
    }
    std::string text(const std::string& key, const std::string& fallback) {
        used_.insert(key);
        if (!j_.contains(key)) return fallback;
        if (!j_.at(key).is_string()) fail(key + ": must be a string");
        return j_.at(key).get<std::string>();
    }
    // Looks a name up in a table and returns what it stands for. The fallback is for an absent key
    // only: a field written as "" goes on to the lookup and fails with the list of allowed names,
    // which the map gives in alphabetical order.
    template <class Map>
    typename Map::mapped_type choice(const std::string& key, const Map& names, typename Map::mapped_type fallback) {
        const std::string name = text(key, "");
        if (name.empty() && !has(key)) return fallback;
        auto it = names.find(name);
        if (it == names.end()) {
            std::string list;
            for (const auto& [n, _] : names) list += (list.empty() ? "" : ", ") + n;
            fail(key + ": '" + name + "' is not one of " + list);
        }
        return it->second;
    }
    const json* raw(const std::string& key) {
        used_.insert(key);
        return j_.contains(key) ? &j_.at(key) : nullptr;
    }
    // The child keeps its own record of used keys, and the parent's done() does not look inside
    // it. Whoever takes a child therefore has to call done() on it as well, or misspelt fields in
    // it go unnoticed.
    std::optional<Reader> child(const std::string& key) {
        const json* v = raw(key);
        if (!v) return std::nullopt;
        return Reader(*v, file_, sound_, at(key));
    }
    // Call when every field is read.
    void done() const {
        // "about" is let through in every object, as a place for a note by the author of the
        // sound.
        for (const auto& [key, _] : j_.items())
            if (!used_.contains(key) && key != "about") fail("unknown field '" + key + "'");
    }

private:
    // A reference, not a copy: the parsed document must outlive its Readers, including those made
    // by child(), which point into the same document.
    const json& j_;
    std::string file_, sound_, where_;
    std::set<std::string> used_;
};

// Comments are allowed in the definition files although plain JSON has none. The sound is left
// empty in the error, since text that does not parse cannot be tied to one.
json parseJson(const std::string& text, const std::string& file) {
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw DefinitionError(file, "", std::string("is not valid JSON: ") + e.what());
    }
}

const std::map<std::string, Wave> kWaves = {
    {"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"triangle", Wave::Triangle}, {"noise", Wave::Noise}};
const std::map<std::string, FilterType> kFilters = {
    {"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}};
// The value goes straight into Layer::slideLinear, so "exp", the default, is false.
const std::map<std::string, bool> kSlides = {{"exp", false}, {"linear", true}};

// secondsPerStep is 0 for effects, which have no tempo; their echo must give a delay in seconds.
// In music "steps" may be used instead: 3 steps of 0.125 s make a delay of 0.375 s. Only one of
// the two is read, so writing both in a track's echo ends with "delay" reported as unknown.
Echo readEcho(Reader r, double secondsPerStep) {
    Echo e;
    if (secondsPerStep > 0 && r.has("steps")) {
        e.delay = r.required("steps", 0.25, 64) * secondsPerStep;
    } else {
        e.delay = r.required("delay", 0.001, 4);
    }
    e.feedback = r.number("feedback", 0.3, 0, 0.95);
    e.mix = r.number("mix", 0.3, 0, 1);
    r.done();
    return e;
}

// The fields shared by effect layers and instrument layers. `forInstrument` allows the fields that
// only make sense against a note (and lets "freq" be left out).
Layer readLayer(Reader& r, bool forInstrument) {
    // The caller calls done(), not this function, because an instrument layer has further fields
    // to read from the same Reader. Some results are still open on return: a count of 0 means not
    // given and a seed of 1 means the default, and both are settled by the caller.
    Layer l;
    l.wave = r.choice("wave", kWaves, Wave::Sine);
    l.duty = r.number("duty", 0.5, 0.01, 0.99);
    l.start = r.number("start", 0, 0, 60);
    l.length = r.number("length", 0.1, 0.001, 120);
    // Noise may have a frequency of 0 or none at all, and a tone needs at least 1 Hz. An
    // instrument's tone without freq keeps the Layer's default here, and readInstrument leaves its
    // fixedPitch false.
    const double minFreq = l.wave == Wave::Noise ? 0 : 1;
    if (auto f = r.maybeNumber("freq", minFreq, 20000)) {
        l.freq = *f;
    } else if (l.wave == Wave::Noise) {
        l.freq = 0;
    } else if (!forInstrument) {
        r.fail("freq: missing (every tone needs a pitch in Hz)");
    }
    // -1 stands for no slide, and later code tests freqEnd > 0. That is why noise gets a lowest
    // value of 0.001 and not 0: a written freqEnd then always counts as a slide.
    l.freqEnd = r.number("freqEnd", -1, minFreq > 0 ? 1 : 0.001, 20000);
    if (l.freqEnd > 0 && !r.has("freq")) r.fail("freqEnd: needs freq to slide from");
    l.slideTime = r.number("slideTime", -1, 0.001, 60);
    l.slideLinear = r.choice("slide", kSlides, false);
    if (const json* steps = r.raw("steps")) {
        if (!steps->is_array()) r.fail("steps: must be a list of semitones, e.g. [0, 4, 7, 12]");
        for (const auto& s : *steps) {
            if (!s.is_number() || std::abs(s.get<double>()) > 48) r.fail("steps: each step is a number of semitones, -48 .. 48");
            l.steps.push_back(s.get<double>());
        }
    }
    l.stepTime = r.number("stepTime", 0.05, 0.001, 10);
    l.stepsLoop = r.flag("stepsLoop", false);
    if (auto v = r.child("vibrato")) {
        l.vibrato.rate = v->required("rate", 0, 60);
        l.vibrato.depth = v->required("depth", 0, 24);
        l.vibrato.delay = v->number("delay", 0, 0, 60);
        v->done();
    }
    if (auto v = r.child("tremolo")) {
        l.tremolo.rate = v->required("rate", 0, 200);
        l.tremolo.depth = v->number("depth", 0.5, 0, 1);
        v->done();
    }
    // The fallbacks are the Layer's own defaults, so an envelope that names only "release" leaves
    // the other three as they were.
    if (auto e = r.child("envelope")) {
        l.envelope.attack = e->number("attack", l.envelope.attack, 0, 30);
        l.envelope.decay = e->number("decay", l.envelope.decay, 0, 30);
        l.envelope.sustain = e->number("sustain", l.envelope.sustain, 0, 1);
        l.envelope.release = e->number("release", l.envelope.release, 0, 30);
        e->done();
    }
    if (auto f = r.child("filter")) {
        l.filter.type = f->choice("type", kFilters, FilterType::Lowpass);
        l.filter.cutoff = f->required("cutoff", 10, 22000);
        l.filter.cutoffEnd = f->number("cutoffEnd", -1, 10, 22000);
        l.filter.q = f->number("q", 0.707, 0.1, 40);
        f->done();
    }
    if (auto f = r.child("fm")) {
        // Needs the wave, which is read at the top. The error comes from the child Reader, so it
        // points at "fm" inside the layer.
        if (l.wave != Wave::Sine) f->fail("works on a sine only");
        l.fm.ratio = f->required("ratio", 0.01, 32);
        l.fm.index = f->required("index", 0, 60);
        // 0 is a proper end value here, so "not given" is -1 and the test for it is indexEnd >= 0,
        // not > 0 as for freqEnd and cutoffEnd.
        l.fm.indexEnd = f->number("indexEnd", -1, 0, 60);
        f->done();
    }
    l.volume = r.number("volume", 1, 0, 8);
    l.drive = r.number("drive", 0, 0, 30);
    // Both fall back to 0 for "not given", a value that cannot be written because the ranges begin
    // at 0.005 s and at 1.
    l.repeat = r.number("repeat", 0, 0.005, 60);
    l.count = r.integer("count", 0, 1, 100000);
    l.seed = static_cast<std::uint32_t>(r.integer("seed", 1, 0, 1 << 30));
    return l;
}

const std::regex kSoundName("snd[A-Za-z0-9]+");

// Reads one effect and settles what readLayer left open, with the effect's length and loop flag at
// hand. Those are read before the layers because the checks on each layer depend on them; a length
// of -1 means that none was given.
Effect readEffect(const std::string& name, const json& j, const std::string& file) {
    Reader r(j, file, name, "");
    Effect e;
    e.name = name;
    e.loop = r.flag("loop", false);
    e.length = r.number("length", -1, 0.01, 120);
    e.peak = r.number("peak", 0.9, 0.01, 1);
    e.limit = r.number("limit", 0, 0, 12);
    if (e.loop && e.length < 0) r.fail("length: a loop needs its length in seconds");
    if (auto echo = r.child("echo")) e.echo = readEcho(*echo, 0);
    const json* layers = r.raw("layers");
    if (!layers || !layers->is_array() || layers->empty()) r.fail("layers: needs a list of at least one layer");
    for (std::size_t i = 0; i < layers->size(); ++i) {
        Reader lr((*layers)[i], file, name, "layers[" + std::to_string(i) + "]");
        Layer l = readLayer(lr, false);
        // Finds the first field that would make a steady layer differ between the start and the
        // end of the loop, to name it in the message. Steps are accepted when stepsLoop is set,
        // and a layer with a repeat skips this check because it starts anew each time.
        if (e.loop && l.repeat == 0) {
            // A steady layer of a loop sounds throughout and must come round to where it started.
            const char* moves = l.freqEnd > 0            ? "freqEnd"
                                : l.filter.cutoffEnd > 0 ? "filter.cutoffEnd"
                                : l.fm.indexEnd >= 0     ? "fm.indexEnd"
                                : (!l.steps.empty() && !l.stepsLoop) ? "steps without stepsLoop"
                                : lr.has("length")       ? "length"
                                                         : nullptr;
            if (moves)
                lr.fail(std::string(moves) + ": a steady layer of a loop plays throughout and cannot change over time; "
                        "give it a repeat, or leave this out");
        }
        // Without a count the repeats run until the effect ends, so one of the two must say when
        // to stop.
        if (l.repeat > 0 && l.count == 0 && e.length < 0)
            lr.fail("repeat: give a count, or the effect a length for the repeats to fill");
        if (l.count == 0) l.count = l.repeat > 0 ? -1 : 1;  // -1: fill the effect's length
        // Layers without a seed get 1, 2, 3 and so on by position, so that they do not all share
        // one. A seed written as 1 cannot be told from the default and is replaced as well.
        if (l.seed == 1) l.seed = static_cast<std::uint32_t>(i + 1);
        if (e.loop && l.repeat > 0) {
            // The distance to the nearest whole number of repeats is turned back into seconds and
            // may be 1 ms at most. With a loop of 2 s, a repeat of 0.25 gives 8 periods and
            // passes; 0.3 gives 6.67, which is 0.1 s away from 7, and fails.
            const double periods = e.length / l.repeat;
            if (std::abs(periods - std::round(periods)) * l.repeat > 0.001)
                lr.fail("repeat: the loop's length (" + std::to_string(e.length) +
                        " s) must be a whole number of repeats, or the loop stumbles where it joins");
        }
        lr.done();
        e.layers.push_back(std::move(l));
    }
    r.done();
    return e;
}

// sound is empty for the shared instruments and the piece's name for those defined inside a piece,
// so that messages name the right owner.
Instrument readInstrument(const std::string& name, const json& j, const std::string& file, const std::string& sound,
                          const std::string& where) {
    Reader r(j, file, sound, where);
    Instrument inst;
    inst.name = name;
    inst.gate = r.number("gate", 0.9, 0.05, 1);
    const json* layers = r.raw("layers");
    if (!layers || !layers->is_array() || layers->empty()) r.fail("layers: needs a list of at least one layer");
    for (std::size_t i = 0; i < layers->size(); ++i) {
        Reader lr((*layers)[i], file, sound, where + ".layers[" + std::to_string(i) + "]");
        InstrumentLayer il;
        // Whether freq and length were written has to be asked of the JSON, because the Layer that
        // readLayer returns holds a value for them either way. Noise counts as fixed in pitch even
        // without a freq.
        il.fixedPitch = lr.has("freq") || (lr.text("wave", "") == "noise");
        il.fixedLength = lr.has("length");
        il.layer = readLayer(lr, true);
        // transpose is in semitones and detune in hundredths of one: 12 and -10 add up to 11.9.
        il.transpose = lr.number("transpose", 0, -48, 48) + lr.number("detune", 0, -100, 100) / 100.0;
        il.bend = lr.number("bend", 0, -48, 48);
        // An effect layer may fill its effect's length, but an instrument has no such length, so
        // here a repeat without a count is an error and -1 is not used.
        if (il.layer.repeat > 0 && il.layer.count == 0) lr.fail("repeat: give a count");
        if (il.layer.count == 0) il.layer.count = 1;
        if (il.layer.seed == 1) il.layer.seed = static_cast<std::uint32_t>(i + 1);
        lr.done();
        inst.layers.push_back(std::move(il));
    }
    r.done();
    return inst;
}

// One step of a pattern as written.
struct Cell {
    enum Kind { Rest, Tie, Hit } kind = Rest;
    // Note names or kit letters, kept as text: a pattern does not know which kind of track will
    // play it, so parseMusic checks them for each track.
    std::vector<std::string> items;
    std::vector<double> velocities;  // one per item
};

struct Pattern {
    std::vector<Cell> cells;
};

// Splits the text at white space into one cell per token. fail must throw, because the code goes
// on as if it does not return. The result has at least one cell and fills whole bars, which lets
// parseMusic work out bar and step from a cell's index.
Pattern readPattern(const std::string& text, int stepsPerBar, const std::function<void(const std::string&)>& fail) {
    Pattern p;
    std::istringstream in(text);
    std::string token;
    int bar = 1, inBar = 0;
    // One "|" anywhere makes bar lines binding for the whole pattern: each must then come after
    // exactly stepsPerBar steps. A line at the very start fails with "bar 1 has 0 steps"; the one
    // at the end may be left out.
    const bool barLines = text.find('|') != std::string::npos;
    auto closeBar = [&] {
        if (inBar != stepsPerBar)
            fail("bar " + std::to_string(bar) + " has " + std::to_string(inBar) + " steps instead of " +
                 std::to_string(stepsPerBar));
        ++bar;
        inBar = 0;
    };
    while (in >> token) {
        if (token == "|") {
            closeBar();
            continue;
        }
        Cell c;
        if (token == ".") {
            c.kind = Cell::Rest;
        } else if (token == "-") {
            c.kind = Cell::Tie;
        } else {
            c.kind = Cell::Hit;
            std::string item;
            std::istringstream parts(token);
            // A chord is written with commas and each item carries its own accent: "C4!,E4?" gives
            // C4 at 1.35 and E4 at 0.5. Empty items are skipped, so a lone "," leaves nothing and
            // is refused below.
            while (std::getline(parts, item, ',')) {
                double velocity = 1;
                if (!item.empty() && item.back() == '!') {
                    velocity = 1.35;
                    item.pop_back();
                } else if (!item.empty() && item.back() == '?') {
                    velocity = 0.5;
                    item.pop_back();
                }
                if (item.empty()) continue;
                c.items.push_back(item);
                c.velocities.push_back(velocity);
            }
            if (c.items.empty()) fail("'" + token + "' is not a note");
        }
        p.cells.push_back(std::move(c));
        ++inBar;
        if (!barLines && inBar == stepsPerBar) {
            ++bar;
            inBar = 0;
        }
    }
    if (barLines && inBar > 0) closeBar();
    if (p.cells.empty()) fail("is empty");
    // Matters for patterns without bar lines, whose bars were not checked on the way: 18 steps in
    // bars of 16 are refused.
    if (p.cells.size() % static_cast<std::size_t>(stepsPerBar) != 0)
        fail("lasts " + std::to_string(p.cells.size()) + " steps, not a whole number of bars of " +
             std::to_string(stepsPerBar));
    return p;
}

// Group 1 is the pattern's name, group 2 the signed shift in semitones and group 4 the number of
// times: "lead-7*4" plays lead four times, 7 semitones lower.
const std::regex kEntry(R"(([A-Za-z_][A-Za-z0-9_]*)([+-][0-9]+)?(\*([0-9]+))?)");

}  // namespace

// The effects come out sorted by name, not in file order, because the JSON library keeps an
// object's keys sorted.
std::vector<Effect> parseEffects(const std::string& text, const std::string& file) {
    const json doc = parseJson(text, file);
    Reader top(doc, file, "", "");
    const json* effects = top.raw("effects");
    if (!effects || !effects->is_object()) top.fail("needs an object \"effects\": {\"sndName\": {...}, ...}");
    top.done();
    std::vector<Effect> out;
    for (const auto& [name, def] : effects->items()) {
        if (!std::regex_match(name, kSoundName)) throw DefinitionError(file, name, "a sound's name is snd followed by letters and digits");
        out.push_back(readEffect(name, def, file));
    }
    return out;
}

// A file without "instruments" gives an empty map and no error, but any other field in it is still
// refused by done().
std::map<std::string, Instrument> parseInstruments(const std::string& text, const std::string& file) {
    const json doc = parseJson(text, file);
    Reader top(doc, file, "", "");
    std::map<std::string, Instrument> out;
    if (const json* insts = top.raw("instruments")) {
        if (!insts->is_object()) top.fail("instruments: must be an object {\"name\": {...}}");
        for (const auto& [name, def] : insts->items())
            out[name] = readInstrument(name, def, file, "", "instruments." + name);
    }
    top.done();
    return out;
}

// The order of reading matters: tempo and meter give the length of a step and of a bar, which
// echoes and patterns need, and the tracks then look up instruments and patterns that must already
// be there.
Music parseMusic(const std::string& text, const std::string& file, const std::string& name,
                 const std::map<std::string, Instrument>& shared) {
    const json doc = parseJson(text, file);
    Reader r(doc, file, name, "");
    Music m;
    m.name = name;
    m.tempo = r.required("tempo", 30, 300);
    m.stepsPerBeat = r.integer("stepsPerBeat", 4, 1, 12);
    m.beatsPerBar = r.integer("beatsPerBar", 4, 1, 16);
    m.swing = r.number("swing", 0, 0, 0.5);
    m.peak = r.number("peak", 0.7, 0.05, 1);
    m.limit = r.number("limit", 0, 0, 12);
    const int stepsPerBar = m.stepsPerBeat * m.beatsPerBar;

    // The piece works on its own copy, so an instrument it defines under a shared name replaces
    // the shared one for this piece only.
    m.instruments = shared;
    if (const json* insts = r.raw("instruments")) {
        if (!insts->is_object()) r.fail("instruments: must be an object {\"name\": {...}}");
        for (const auto& [iname, def] : insts->items())
            m.instruments[iname] = readInstrument(iname, def, file, name, "instruments." + iname);
    }

    std::map<std::string, Pattern> patterns;
    const json* pats = r.raw("patterns");
    if (!pats || !pats->is_object() || pats->empty()) r.fail("patterns: needs an object {\"name\": \"C5 - E5 - ...\"}");
    for (const auto& [pname, def] : pats->items()) {
        // A named copy, not the structured binding: clang 14 cannot capture that in a lambda.
        const std::string patternName = pname;
        auto fail = [&](const std::string& what) {
            throw DefinitionError(file, name, "patterns." + patternName + ": " + what);
        };
        if (!def.is_string()) fail("must be a string of steps");
        // Each pattern is parsed here, even one that no track plays, so a mistake in it does not
        // stay hidden until it is used.
        patterns[pname] = readPattern(def.get<std::string>(), stepsPerBar, fail);
    }

    const json* tracks = r.raw("tracks");
    if (!tracks || !tracks->is_array() || tracks->empty()) r.fail("tracks: needs a list of at least one track");
    std::string firstTrack;
    for (std::size_t ti = 0; ti < tracks->size(); ++ti) {
        Reader tr((*tracks)[ti], file, name, "tracks[" + std::to_string(ti) + "]");
        Track t;
        t.name = tr.text("name", "track " + std::to_string(ti + 1));
        const std::string where = "track '" + t.name + "'";
        auto failTrack = [&](const std::string& what) { throw DefinitionError(file, name, where + ": " + what); };
        t.volume = tr.number("volume", 0.5, 0, 4);
        const double transpose = tr.number("transpose", 0, -48, 48);
        if (auto echo = tr.child("echo")) t.echo = readEcho(*echo, m.stepSeconds());

        std::map<std::string, std::string> kit;
        if (const json* k = tr.raw("kit")) {
            if (!k->is_object() || k->empty()) failTrack("kit: must map letters to instruments, e.g. {\"k\": \"kick\"}");
            for (const auto& [key, inst] : k->items()) {
                if (!inst.is_string()) failTrack("kit." + key + ": must name an instrument");
                if (!m.instruments.contains(inst.get<std::string>()))
                    failTrack("kit." + key + ": no instrument '" + inst.get<std::string>() + "'");
                kit[key] = inst.get<std::string>();
            }
            t.drums = true;
        }
        t.instrument = tr.text("instrument", "");
        // The two sides are equal when both a kit and an instrument are given and when neither is,
        // so this one test refuses both cases.
        if (t.drums == !t.instrument.empty()) failTrack("give either an instrument or a kit");
        if (!t.drums && !m.instruments.contains(t.instrument)) failTrack("no instrument '" + t.instrument + "'");

        const json* seq = tr.raw("sequence");
        if (!seq || !seq->is_array() || seq->empty()) failTrack("sequence: needs a list of pattern names");
        int step = 0;
        // Carried over from one sequence entry to the next, so a pattern may begin with "-" to
        // hold the last note of the pattern before it. It is an index and not a pointer because
        // t.notes moves its elements as it grows; -1 means that nothing is sounding.
        long long open = -1;  // the note that a tie lengthens
        for (const auto& entry : *seq) {
            std::smatch mt;
            // An entry that is not a string becomes "", which the expression cannot match, so it
            // gets the same message as a malformed name.
            const std::string e = entry.is_string() ? entry.get<std::string>() : "";
            if (!std::regex_match(e, mt, kEntry))
                failTrack("sequence: '" + entry.dump() + "' is not a pattern name (name, name+5, name-7, name*4)");
            auto pat = patterns.find(mt[1].str());
            if (pat == patterns.end()) failTrack("sequence: no pattern '" + mt[1].str() + "'");
            const int shift = mt[2].matched ? std::stoi(mt[2].str()) : 0;
            if (shift != 0 && t.drums) failTrack("sequence: '" + e + "': a drum pattern cannot be transposed");
            const int times = mt[4].matched ? std::stoi(mt[4].str()) : 1;
            if (times < 1 || times > 1000) failTrack("sequence: '" + e + "': repeat 1 .. 1000 times");
            for (int rep = 0; rep < times; ++rep) {
                // step runs on through repeats and entries, while ci starts again with each
                // pattern: step places the note in the piece, and ci gives the bar and step for
                // messages.
                for (std::size_t ci = 0; ci < pat->second.cells.size(); ++ci, ++step) {
                    const Cell& c = pat->second.cells[ci];
                    auto failCell = [&](const std::string& what) {
                        failTrack("pattern '" + pat->first + "', bar " + std::to_string(ci / stepsPerBar + 1) + ", step " +
                                  std::to_string(ci % stepsPerBar + 1) + ": " + what);
                    };
                    if (c.kind == Cell::Rest) {
                        open = -1;
                    } else if (c.kind == Cell::Tie) {
                        if (open < 0) failCell("'-' holds a note, but no note is sounding");
                        // A tie makes no note of its own: in "C4 - - ." the two ties add two steps
                        // to C4, and the rest then closes it.
                        ++t.notes[static_cast<std::size_t>(open)].steps;
                    } else {
                        Note n;
                        n.step = step;
                        for (std::size_t ii = 0; ii < c.items.size(); ++ii) {
                            const std::string& item = c.items[ii];
                            // velocities runs parallel to hits on a drum track and to freqs on any
                            // other, with one entry per item of the cell.
                            n.velocities.push_back(c.velocities[ii]);
                            if (t.drums) {
                                auto k = kit.find(item);
                                if (k == kit.end()) failCell("'" + item + "' is not in the track's kit");
                                n.hits.push_back(k->second);
                            } else {
                                try {
                                    // Twelve semitones double the frequency, so a track transposed
                                    // by 5 playing an entry shifted by 7 sounds an octave higher.
                                    n.freqs.push_back(noteFrequency(item) * std::exp2((transpose + shift) / 12.0));
                                } catch (const std::invalid_argument&) {
                                    failCell("'" + item + "' is not a note (C4, F#3, Bb5; '.' rest, '-' hold)");
                                }
                            }
                        }
                        t.notes.push_back(std::move(n));
                        open = static_cast<long long>(t.notes.size()) - 1;
                    }
                }
            }
        }
        // The first track sets the length of the piece and the others must match it to the step,
        // rests and ties included. If it lasts 64 steps, one of 48 has to be filled up with rests.
        if (ti == 0) {
            m.totalSteps = step;
            firstTrack = t.name;
        } else if (step != m.totalSteps) {
            failTrack("lasts " + std::to_string(step) + " steps but track '" + firstTrack + "' lasts " +
                      std::to_string(m.totalSteps) + "; every track must be as long as the piece");
        }
        tr.done();
        m.tracks.push_back(std::move(t));
    }
    r.done();
    return m;
}

namespace {
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DefinitionError(path.string(), "", "cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// effects.json must exist, since readFile throws when it cannot open it; instruments.json and the
// music folder may be missing.
Library loadLibrary(const std::filesystem::path& folder) {
    Library lib;
    const auto effectsFile = folder / "effects.json";
    lib.effects = parseEffects(readFile(effectsFile), effectsFile.string());
    std::set<std::string> names;
    for (const auto& e : lib.effects) names.insert(e.name);

    std::map<std::string, Instrument> shared;
    const auto instFile = folder / "instruments.json";
    if (std::filesystem::exists(instFile)) shared = parseInstruments(readFile(instFile), instFile.string());

    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder / "music"))
        for (const auto& entry : std::filesystem::directory_iterator(folder / "music"))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no fixed order, so sorting keeps the order of the music the same
    // from one run or machine to the next.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const std::string name = f.stem().string();
        if (!std::regex_match(name, kSoundName))
            throw DefinitionError(f.string(), name, "a music file is named after its sound: snd followed by letters and digits");
        // names already holds the effects, so a failed insert means that this piece would share
        // its name with one of them.
        if (!names.insert(name).second) throw DefinitionError(f.string(), name, "is also defined in effects.json");
        lib.music.push_back(parseMusic(readFile(f), f.string(), name, shared));
    }
    return lib;
}

}  // namespace sound

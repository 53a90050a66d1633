// The sound definitions a designer edits: effects in assets/sounds/effects.json, shared music
// instruments in assets/sounds/instruments.json and one music loop a file in
// assets/sounds/music/<name>.json (assets/sounds/README.md describes every field).
//
// Everything is checked as it is read: a wrong type, a value out of range, an unknown field (a
// typo), a pattern bar of the wrong length... each gives a DefinitionError naming the file, the
// sound and the place.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sound/synth.h"

namespace sound {

class DefinitionError : public std::runtime_error {
public:
    DefinitionError(std::string file, std::string sound, const std::string& what)
        : std::runtime_error(file + ": " + (sound.empty() ? "" : sound + ": ") + what),
          file_(std::move(file)),
          sound_(std::move(sound)) {}
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const std::string& sound() const { return sound_; }

private:
    std::string file_, sound_;
};

struct Effect {
    std::string name;
    bool loop = false;
    double length = -1;  // seconds; -1: as long as its layers last (one-shots only)
    double peak = 0.9;   // loudest sample after baking, 0..1
    double limit = 0;    // dB the limiter lets the sound play louder at the same peak
    Echo echo;
    std::vector<Layer> layers;
};

// One layer of an instrument: a Layer whose pitch follows the note played, unless it has its own
// fixed frequency (drums).
struct InstrumentLayer {
    Layer layer;
    bool fixedPitch = false;  // the layer gave "freq": it ignores the note
    double transpose = 0;     // semitones from the note (with cents of "detune" folded in)
    double bend = 0;          // semitones away from the note at its start, gliding in over slideTime
    bool fixedLength = false; // the layer gave "length": it ignores how long the note is held
};

struct Instrument {
    std::string name;
    double gate = 0.9;  // share of a note's written length that it is held before the release
    std::vector<InstrumentLayer> layers;
};

// One note (or drum hit) placed on a track's grid of steps.
struct Note {
    int step = 0;    // first step, counted from the piece's start
    int steps = 1;   // how many steps it is held
    std::vector<double> freqs;           // pitched tracks: one per chord note
    std::vector<std::string> hits;       // drum tracks: instrument names
    std::vector<double> velocities;      // loudness of each of them, 1 normal
};

struct Track {
    std::string name;
    std::string instrument;  // pitched track
    bool drums = false;      // a kit track: its notes name instruments
    double volume = 0.5;
    Echo echo;               // delay in seconds (converted from steps when written so)
    std::vector<Note> notes;
};

struct Music {
    std::string name;
    double tempo = 120;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    double swing = 0;
    double peak = 0.7;
    double limit = 0;  // dB the limiter lets the piece play louder at the same peak
    int totalSteps = 0;
    std::map<std::string, Instrument> instruments;  // the shared ones and the piece's own
    std::vector<Track> tracks;

    [[nodiscard]] double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    [[nodiscard]] double seconds() const { return totalSteps * stepSeconds(); }
};

struct Library {
    std::vector<Effect> effects;
    std::vector<Music> music;
};

// Each takes the text of one file and the name to report it by.
std::vector<Effect> parseEffects(const std::string& text, const std::string& file);
std::map<std::string, Instrument> parseInstruments(const std::string& text, const std::string& file);
Music parseMusic(const std::string& text, const std::string& file, const std::string& name,
                 const std::map<std::string, Instrument>& shared);

// Reads effects.json, instruments.json (optional) and music/*.json below `folder`. A sound
// defined twice is an error too.
Library loadLibrary(const std::filesystem::path& folder);

}  // namespace sound

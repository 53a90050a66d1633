// Kestrava's little synthesiser: every sound effect and every music loop of the game is made from
// these voices, so that nothing we ship is a recording.
//
// A voice is one oscillator (sine, square, saw, triangle or noise) with a pitch that may slide,
// step through an arpeggio and wobble with vibrato; it runs through an optional filter and drive,
// and an ADSR envelope shapes it. Effects and instruments are lists of such voices ("layers").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// Times in seconds. The level rises from 0 to 1 over `attack`, falls to `sustain` over `decay`,
// holds until the layer's length is over, then falls to 0 over `release`.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double sustain = 1;
    double release = 0.03;
};

struct Vibrato {
    double rate = 0;   // wobbles per second
    double depth = 0;  // semitones up and down
    double delay = 0;  // seconds before it sets in
};

struct Tremolo {
    double rate = 0;   // dips per second
    double depth = 0;  // 0 none .. 1 down to silence
};

struct Filter {
    FilterType type = FilterType::None;
    double cutoff = 1000;    // Hz at the start
    double cutoffEnd = -1;   // Hz at the end of the layer's length (-1: stays at cutoff)
    double q = 0.707;        // resonance
};

// Phase modulation of a sine by a second sine: bells, metal, glass.
struct Fm {
    double ratio = 0;       // modulator frequency / carrier frequency (0: off)
    double index = 0;       // modulation depth at the start
    double indexEnd = -1;   // depth at the end of the length (-1: stays)
};

struct Echo {
    double delay = 0;     // seconds (0: no echo)
    double feedback = 0;  // 0..0.95: share of each repeat that repeats again
    double mix = 0;       // 0..1: level of the repeats against the dry sound
};

struct Layer {
    Wave wave = Wave::Sine;
    double duty = 0.5;        // square: share of the period spent high
    double start = 0;         // seconds after the sound starts
    double length = 0.1;      // seconds held before the release
    double freq = 440;        // Hz; for noise the rate of new random values (0: white noise)
    double freqEnd = -1;      // Hz reached by the pitch slide (-1: no slide)
    double slideTime = -1;    // seconds the slide takes (-1: the layer's length)
    bool slideLinear = false; // slide in Hz instead of in musical steps
    std::vector<double> steps;  // arpeggio, semitones above freq, one every stepTime
    double stepTime = 0.05;
    bool stepsLoop = false;   // run the arpeggio round and round instead of holding its last step
    Vibrato vibrato;
    Tremolo tremolo;
    Envelope envelope;
    Filter filter;
    Fm fm;
    double volume = 1;
    double drive = 0;         // soft clipping, 0 clean .. 10 crushed
    double repeat = 0;        // seconds between retriggers (0: once)
    int count = 1;            // how many times it triggers when it repeats
    std::uint32_t seed = 1;   // noise seed, so each layer's noise is its own and bakes the same
};

// Renders one trigger of a layer (no repeats, ignoring `start`) and adds it into `out` from
// sample `offset` on; samples past the end of `out` wrap to its start when `wrap` is set (loops)
// and are dropped otherwise. `gain` scales it. With a `noisePeriod` (samples) the noise starts its
// sequence over every that many samples, so that noise can loop.
void addVoice(const Layer& layer, int rate, std::vector<float>& out, long long offset, bool wrap, double gain = 1,
              long long noisePeriod = 0);

// Seconds a single trigger of the layer lasts, release included.
double voiceSeconds(const Layer& layer);

// The frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb2"; throws std::invalid_argument.
double noteFrequency(const std::string& note);

// Delay with feedback, in place. With `wrap` the buffer is a loop: repeats that run past its end
// come round to its start, so the loop stays seamless.
void applyEcho(std::vector<float>& buffer, int rate, const Echo& echo, bool wrap);

}  // namespace sound

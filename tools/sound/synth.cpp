/*
 * Renders single synthesiser voices into a float buffer and runs an echo over a buffer. A voice's
 * samples pass through pitch, oscillator, filter, drive and envelope in that order and are then
 * added to what the buffer already holds, so layers mix by being rendered one after another.
 * Oscillator, noise and filter state live inside one call, so equal arguments add the same voice
 * again. The caller sizes the buffer first, since nothing here grows it. Echo takes the buffer's
 * contents as its dry signal, so it must follow the voices it is to repeat.
 */
#include "tools/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace sound {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Shortest attack and release: anything quicker starts or ends a voice with an audible click.
constexpr double kMinEdge = 0.0005;

// Corrects the jump of a square or saw wave within one sample of it, which keeps high notes from
// turning into a fizz of aliases.
double polyBlep(double t, double dt) {
    // `t` is the phase since the jump and `dt` the phase step per sample. For a rising jump from
    // -1 to 1 the result goes to 1 just before it and starts at -1 just after; callers choose the
    // sign so that both sides meet at 0.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Random {
    std::uint32_t state;
    explicit Random(std::uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {
        // The xorshift in next() can never leave zero, so a zero state would give the same value
        // for ever.
        if (state == 0) state = 1;
    }
    double next() {  // -1 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Topology-preserving state-variable filter: stays stable however fast its cutoff moves.
class Svf {
public:
    void set(double cutoff, double q, int rate) {
        // The upper limit keeps the tangent below its pole at half the sample rate. At 44100 Hz
        // the cutoff stops at 19845 Hz.
        const double fc = std::clamp(cutoff, 10.0, 0.45 * rate);
        g_ = std::tan(std::numbers::pi * fc / rate);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    double run(double v0, FilterType type) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // ic1_ and ic2_ carry the filter's memory from sample to sample. set() leaves them alone,
        // so the cutoff can move in mid-voice without restarting the filter.
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (type) {
            case FilterType::Lowpass: return v2;
            case FilterType::Highpass: return v0 - k_ * v1 - v2;
            case FilterType::Bandpass: return v1;
            case FilterType::None: break;
        }
        return v0;
    }

private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

double envelopeLevel(const Envelope& e, double held, double t) {
    const double attack = std::max(e.attack, kMinEdge);
    auto before = [&](double s) {
        if (s < attack) return s / attack;
        // With a decay of 0 this branch is never taken, so the division below is safe from zero.
        if (s < attack + e.decay) {
            const double u = 1 - (s - attack) / e.decay;
            return e.sustain + (1 - e.sustain) * u * u;
        }
        return e.sustain;
    };
    if (t < held) return before(t);
    const double release = std::max(e.release, kMinEdge);
    const double u = (t - held) / release;
    if (u >= 1) return 0;
    // Release starts from the level actually reached, not from sustain. With attack 0.2 and held
    // 0.1 it falls from 0.5, so a note shorter than its attack doesn't jump.
    return before(held) * (1 - u) * (1 - u);
}

}  // namespace

// Uses the same minimum release as envelopeLevel, so the voice lasts until its fade is over.
double voiceSeconds(const Layer& layer) { return layer.length + std::max(layer.envelope.release, kMinEdge); }

void addVoice(const Layer& layer, int rate, std::vector<float>& out, long long offset, bool wrap, double gain,
              long long noisePeriod) {
    const long long size = static_cast<long long>(out.size());
    if (size == 0) return;
    const long long count = static_cast<long long>(std::ceil(voiceSeconds(layer) * rate));
    const double dt = 1.0 / rate;
    const double slideTime = layer.slideTime > 0 ? layer.slideTime : layer.length;
    const bool slides = layer.freqEnd > 0 && slideTime > 0;
    const double filterSpan = std::max(layer.length, dt);
    const bool filterMoves = layer.filter.cutoffEnd > 0 && layer.filter.cutoffEnd != layer.filter.cutoff;

    Random random(layer.seed);
    Svf svf;
    if (layer.filter.type != FilterType::None) svf.set(layer.filter.cutoff, layer.filter.q, rate);
    // Scales the clipped signal so that an input of 1 still comes out as 1, whatever the drive.
    const double driveNorm = layer.drive > 0 ? 1.0 / std::tanh(layer.drive) : 1.0;
    // A wobble of 2^(d sin) runs sharp on average; dividing by its mean keeps the note in tune and
    // lets a loop's phase come round exactly.
    const double vibratoMean = std::cyl_bessel_i(0.0, layer.vibrato.depth / 12.0 * std::numbers::ln2);

    double phase = 0, modPhase = 0, held = random.next();
    for (long long i = 0; i < count; ++i) {
        // Counted from the voice's own start, not from the buffer's. Both the generator and the
        // held value go back, as the first value was drawn before the loop.
        if (noisePeriod > 0 && i > 0 && i % noisePeriod == 0) {
            random = Random(layer.seed);
            held = random.next();
        }
        long long at = offset + i;
        if (at >= size || at < 0) {
            if (!wrap) {
                if (at >= size) break;
                continue;
            }
            // `%` keeps the sign of a negative number, hence the second round: with size 100, -30
            // becomes 70 and 250 becomes 50. A voice longer than the buffer overlaps itself.
            at = ((at % size) + size) % size;
        }
        const double t = i * dt;

        double f = layer.freq;
        if (slides) {
            const double u = std::min(t / slideTime, 1.0);
            // The default slide is even in musical steps: halfway from 440 to 880 Hz it is at
            // about 622 Hz, the linear one at 660 Hz.
            f = layer.slideLinear ? layer.freq + (layer.freqEnd - layer.freq) * u
                                  : layer.freq * std::pow(layer.freqEnd / layer.freq, u);
        }
        if (!layer.steps.empty()) {
            // With stepTime 0.05 and three steps, t = 0.17 gives k = 3, which becomes 0 when
            // looping and 2 when holding. The floor of one sample avoids dividing by zero.
            auto k = static_cast<std::size_t>(t / std::max(layer.stepTime, dt));
            k = layer.stepsLoop ? k % layer.steps.size() : std::min(k, layer.steps.size() - 1);
            f *= std::exp2(layer.steps[k] / 12.0);
        }
        if (layer.vibrato.rate > 0 && t > layer.vibrato.delay)
            f *= std::exp2(layer.vibrato.depth / 12.0 * std::sin(kTwoPi * layer.vibrato.rate * (t - layer.vibrato.delay))) /
                 vibratoMean;

        // Phase is accumulated in cycles rather than computed from t, so a change of pitch bends
        // the wave without a jump.
        const double step = f * dt;
        double v = 0;
        switch (layer.wave) {
            case Wave::Sine: {
                double mod = 0;
                if (layer.fm.ratio > 0) {
                    const double u = std::min(t / filterSpan, 1.0);
                    const double index =
                        layer.fm.indexEnd >= 0 ? layer.fm.index + (layer.fm.indexEnd - layer.fm.index) * u : layer.fm.index;
                    mod = index * std::sin(kTwoPi * modPhase);
                    modPhase += step * layer.fm.ratio;
                    modPhase -= std::floor(modPhase);
                }
                v = std::sin(kTwoPi * phase + mod);
                break;
            }
            case Wave::Square: {
                const double duty = std::clamp(layer.duty, 0.01, 0.99);
                v = phase < duty ? 1.0 : -1.0;
                v += polyBlep(phase, step);
                // Phase measured from the falling edge: it is 0 where phase equals duty. That edge
                // jumps down, so its correction is subtracted.
                double down = phase + 1 - duty;
                down -= std::floor(down);
                v -= polyBlep(down, step);
                break;
            }
            case Wave::Saw:
                v = 2 * phase - 1 - polyBlep(phase, step);
                break;
            case Wave::Triangle: {
                // The quarter shift makes the wave start at 0 and rise, as the sine does: phase
                // 0.25 gives 1 and 0.75 gives -1.
                double p = phase + 0.25;
                p -= std::floor(p);
                v = 1 - 4 * std::abs(p - 0.5);
                break;
            }
            case Wave::Noise:
                // At a frequency of 0 the phase stands still and would never fetch a new value, so
                // white noise draws one per sample here.
                if (f <= 0) {
                    v = random.next();
                } else {
                    v = held;
                }
                break;
        }
        phase += step;
        if (phase >= 1) {
            phase -= std::floor(phase);
            if (layer.wave == Wave::Noise) held = random.next();
        }

        if (layer.filter.type != FilterType::None) {
            // The tangent and power are costly, so the cutoff moves only every 16 samples. Past
            // the layer's length u stays 1 and the release keeps the final cutoff.
            if (filterMoves && (i & 15) == 0) {
                const double u = std::min(t / filterSpan, 1.0);
                svf.set(layer.filter.cutoff * std::pow(layer.filter.cutoffEnd / layer.filter.cutoff, u), layer.filter.q, rate);
            }
            v = svf.run(v, layer.filter.type);
        }
        // Drive comes before the envelope, so the distortion stays equally strong while the note
        // fades.
        if (layer.drive > 0) v = std::tanh(layer.drive * v) * driveNorm;

        double amp = envelopeLevel(layer.envelope, layer.length, t) * layer.volume * gain;
        if (layer.tremolo.rate > 0)
            amp *= 1 - layer.tremolo.depth * (0.5 - 0.5 * std::cos(kTwoPi * layer.tremolo.rate * t));
        out[static_cast<std::size_t>(at)] += static_cast<float>(v * amp);
    }
}

double noteFrequency(const std::string& note) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') throw std::invalid_argument("not a note: " + note);
    int semis = kSemitone[note[0] - 'A'];
    std::size_t i = 1;
    for (; i < note.size() && (note[i] == '#' || note[i] == 'b'); ++i) semis += note[i] == '#' ? 1 : -1;
    // Exactly one digit must remain after the accidentals, so octaves run from 0 to 9.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') throw std::invalid_argument("not a note: " + note);
    // Octaves change at C: C4 is 60, A4 is 69 and Bb2 is 36 + 10 = 46.
    const int midi = 12 * (note[i] - '0' + 1) + semis;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

void applyEcho(std::vector<float>& buffer, int rate, const Echo& echo, bool wrap) {
    const auto size = static_cast<long long>(buffer.size());
    const auto delay = static_cast<long long>(std::llround(echo.delay * rate));
    if (delay <= 0 || size == 0 || echo.mix <= 0) return;
    const double feedback = std::clamp(echo.feedback, 0.0, 0.95);
    std::vector<float> wet(buffer.size(), 0.0f);
    // A loop's repeats come round from its end: go round often enough for them to die away.
    int passes = 1;
    if (wrap) {
        // Counts the repeats until the echo falls to a thousandth. Feedback 0.5 needs about 10;
        // with a delay of a quarter of the loop that is 2.5 rounds, so 3 + 1 = 4 passes. At least
        // two are needed, because the first reads a still empty end.
        const double repeats = feedback > 0 ? std::log(0.001) / std::log(feedback) : 1;
        passes = std::clamp(static_cast<int>(std::ceil(repeats * delay / static_cast<double>(size))) + 1, 2, 12);
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (long long n = 0; n < size; ++n) {
            long long from = n - delay;
            if (from < 0) {
                if (!wrap) continue;
                from = ((from % size) + size) % size;
            }
            // Assigns rather than adds, so a further pass refines the repeats instead of doubling
            // them. `buffer` must stay dry until the passes are done, hence the separate `wet`.
            wet[n] = static_cast<float>(buffer[from] + feedback * wet[from]);
        }
    }
    for (long long n = 0; n < size; ++n) buffer[n] += static_cast<float>(echo.mix * wet[n]);
}

}  // namespace sound

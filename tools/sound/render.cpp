#include "tools/sound/render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <stdexcept>
#include <thread>

namespace sound {
namespace {

std::size_t samplesFor(double seconds, int rate) {
    return static_cast<std::size_t>(std::max(0LL, std::llround(seconds * rate)));
}

void normalise(std::vector<float>& s, double peak) {
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::abs(v));
    if (loudest <= 0) return;
    const auto k = static_cast<float>(peak / loudest);
    for (float& v : s) v *= k;
}

// The limiter: the sound is turned up by `db` and its loudest moments are held down to where its
// peak was, so that it plays that much louder at the same peak. The gain falls smoothly over a
// short look-ahead before each peak and recovers over a release, so nothing is clipped and the
// gain never jumps. A loop is limited round its join, as it is played.
void limit(std::vector<float>& s, int rate, double db, bool loop) {
    const std::size_t n = s.size();
    if (db <= 0 || n == 0) return;
    normalise(s, 1);
    const std::vector<float> dry = s;
    const float up = static_cast<float>(std::pow(10.0, db / 20));
    const std::size_t ahead = std::max<std::size_t>(1, samplesFor(0.004, rate));
    const float recover = static_cast<float>(1 - std::exp(-1.0 / (0.03 * rate)));
    // Worked out from a second before the sound (a loop's own end, round and round; a one-shot's
    // silence) so that the release has settled where the sound starts, to its end and a
    // look-ahead after it.
    const std::size_t before = samplesFor(1.0, rate), len = before + n + ahead;
    auto at = [&](std::size_t i) -> float {
        if (loop) return dry[(i + n - before % n) % n];
        return i < before || i >= before + n ? 0.0f : dry[i - before];
    };
    // The gain each sample needs, the least of it over the look-ahead (a running minimum), then
    // let back up over the release.
    auto need = [&](std::size_t i) { return std::min(1.0f, 1 / std::max(1e-9f, std::abs(at(i)) * up)); };
    std::vector<float> gain(len);
    std::deque<std::pair<std::size_t, float>> least;
    for (std::size_t i = len; i-- > 0;) {
        const float g = need(i);
        while (!least.empty() && least.back().second >= g) least.pop_back();
        least.emplace_back(i, g);
        if (least.front().first > i + ahead) least.pop_front();
        gain[i] = least.front().second;
    }
    for (std::size_t i = 1; i < len; ++i) gain[i] = std::min(gain[i], gain[i - 1] + (1 - gain[i - 1]) * recover);
    // Averaged over the look-ahead just gone, the gain ramps down into each peak; every gain in
    // the average looked ahead to this sample, so the peak still fits.
    double sum = 0;
    for (std::size_t i = 0; i < before + n; ++i) {
        sum += gain[i];
        if (i > ahead) sum -= gain[i - ahead - 1];
        if (i >= before) s[i - before] = static_cast<float>(at(i) * up * (sum / static_cast<double>(ahead + 1)));
    }
}

// A loop may start anywhere in its cycle: start it where it rises through zero, so that the
// first play begins without a click.
void startOnZeroCrossing(std::vector<float>& s, std::size_t window) {
    const std::size_t n = s.size();
    if (n < 2) return;
    window = std::min(window, n);
    std::size_t best = 0;
    float bestLevel = std::abs(s[0]);
    bool crossing = false;
    for (std::size_t k = 0; k < window; ++k) {
        const float before = s[(k + n - 1) % n];
        const bool rises = before <= 0 && s[k] > 0;
        if (rises && (!crossing || std::abs(s[k]) < bestLevel)) {
            best = std::abs(before) < std::abs(s[k]) ? (k + n - 1) % n : k;
            bestLevel = std::min(std::abs(before), std::abs(s[k]));
            crossing = true;
        } else if (!crossing && std::abs(s[k]) < bestLevel) {
            best = k;
            bestLevel = std::abs(s[k]);
        }
    }
    std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(best), s.end());
}

// Drive and held noise can leave the wave off centre, which costs headroom and thumps when a
// sound starts or stops. A loop gives its mean back exactly; a one-shot goes through a gentle
// high-pass far below anything audible.
void removeOffset(std::vector<float>& s, int rate, bool loop) {
    if (s.empty()) return;
    if (loop) {
        double sum = 0;
        for (float v : s) sum += v;
        const auto mean = static_cast<float>(sum / static_cast<double>(s.size()));
        for (float& v : s) v -= mean;
        return;
    }
    const double r = 1 - 2 * std::numbers::pi * 12.0 / rate;
    double x1 = 0, y1 = 0;
    for (float& v : s) {
        const double y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = static_cast<float>(y);
    }
}

void fadeOut(std::vector<float>& s, std::size_t len) {
    len = std::min(len, s.size());
    for (std::size_t i = 0; i < len; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(len);
}

double echoTail(const Echo& e) {
    if (e.delay <= 0 || e.mix <= 0) return 0;
    const double repeats = e.feedback > 0.01 ? std::ceil(std::log(0.01) / std::log(e.feedback)) : 1;
    return std::min(e.delay * repeats, 3.0);
}

// Whole cycles of `rate` in `seconds`, at least one: what a wobble must do to loop seamlessly.
double wholeCycles(double rate, double seconds) {
    if (rate <= 0) return rate;
    return std::max(1.0, std::round(rate * seconds)) / seconds;
}

Baked renderOneShot(const Effect& e, int rate) {
    struct Trigger {
        const Layer* layer;
        double at;
        int index;
    };
    std::vector<Trigger> triggers;
    double end = 0;
    for (const auto& l : e.layers) {
        int count = l.count;
        if (count < 0) count = std::max(1, static_cast<int>(std::floor((e.length - l.start) / l.repeat - 1e-9)) + 1);
        for (int k = 0; k < count; ++k) {
            const double at = l.start + k * l.repeat;
            triggers.push_back({&l, at, k});
            end = std::max(end, at + voiceSeconds(l));
        }
    }
    const double seconds = e.length > 0 ? e.length : end + echoTail(e.echo);
    Baked b{e.name, false, rate, std::vector<float>(samplesFor(seconds, rate), 0.0f)};
    for (const auto& t : triggers) {
        Layer l = *t.layer;
        l.seed += static_cast<std::uint32_t>(t.index) * 7919u;
        addVoice(l, rate, b.samples, static_cast<long long>(samplesFor(t.at, rate)), false);
    }
    applyEcho(b.samples, rate, e.echo, false);
    removeOffset(b.samples, rate, false);
    limit(b.samples, rate, e.limit, false);
    normalise(b.samples, e.peak);
    // The last whisper of a release is not worth frames of "still playing".
    if (e.length < 0) {
        std::size_t last = b.samples.size();
        while (last > 0 && std::abs(b.samples[last - 1]) < 0.002f) --last;
        b.samples.resize(std::max<std::size_t>(last, samplesFor(0.02, rate)));
    }
    fadeOut(b.samples, samplesFor(e.length > 0 ? 0.01 : 0.002, rate));
    return b;
}

Baked renderLoop(const Effect& e, int rate, int cycles) {
    const std::size_t n = samplesFor(e.length, rate);
    const double seconds = static_cast<double>(n) / rate;
    const std::size_t total = n * static_cast<std::size_t>(cycles);
    // Repeating layers are periodic by construction: each trigger's tail wraps round to the start.
    Baked b{e.name, true, rate, std::vector<float>(total, 0.0f)};
    // Steady layers run for a few cycles first, until their attack, their filter and their wobbles
    // have settled; what follows, with noise that starts over every cycle and pitches and wobbles
    // in whole cycles, comes round to where it started.
    double settle = 0;
    for (const auto& l : e.layers)
        if (l.repeat == 0) settle = std::max(settle, l.start + l.envelope.attack + l.envelope.decay + l.vibrato.delay);
    const auto warm = static_cast<std::size_t>(1 + std::ceil(settle / seconds));
    std::vector<float> steady;
    for (const auto& layer : e.layers) {
        Layer l = layer;
        l.vibrato.rate = wholeCycles(l.vibrato.rate, seconds);
        l.tremolo.rate = wholeCycles(l.tremolo.rate, seconds);
        if (l.repeat > 0) {
            for (int c = 0; c < cycles; ++c) {
                for (int k = 0; l.start + k * l.repeat < seconds - 1e-9; ++k) {
                    Layer t = l;
                    t.seed += static_cast<std::uint32_t>(k) * 7919u;
                    const auto at = static_cast<long long>(samplesFor(l.start + k * l.repeat, rate) + c * n);
                    addVoice(t, rate, b.samples, at, true);
                }
            }
            continue;
        }
        if (l.freq > 0) {
            if (l.fm.ratio > 0) l.fm.ratio = wholeCycles(l.freq * l.fm.ratio, seconds) / wholeCycles(l.freq, seconds);
            l.freq = wholeCycles(l.freq, seconds);
        }
        if (!l.steps.empty()) {
            const double cycle = l.stepTime * static_cast<double>(l.steps.size());
            l.stepTime = seconds / std::max(1.0, std::round(seconds / cycle)) / static_cast<double>(l.steps.size());
        }
        l.length = static_cast<double>(warm + cycles + 1) * seconds;
        if (steady.empty()) steady.assign((warm + static_cast<std::size_t>(cycles)) * n, 0.0f);
        addVoice(l, rate, steady, static_cast<long long>(samplesFor(l.start, rate)), false, 1, static_cast<long long>(n));
    }
    if (!steady.empty())
        for (std::size_t i = 0; i < total; ++i) b.samples[i] += steady[warm * n + i];
    applyEcho(b.samples, rate, e.echo, true);
    removeOffset(b.samples, rate, true);
    limit(b.samples, rate, e.limit, true);
    normalise(b.samples, e.peak);
    startOnZeroCrossing(b.samples, samplesFor(0.02, rate));
    return b;
}

}  // namespace

Baked renderEffect(const Effect& effect, int rate, int cycles) {
    return effect.loop ? renderLoop(effect, rate, std::max(1, cycles)) : renderOneShot(effect, rate);
}

std::vector<float> renderTrack(const Music& m, const Track& t, int rate, int cycles) {
    const double stepSec = m.stepSeconds();
    const std::size_t n = samplesFor(m.seconds(), rate);
    std::vector<float> track(n * static_cast<std::size_t>(std::max(1, cycles)), 0.0f);
    std::uint32_t noteIndex = 0;
    for (int c = 0; c < std::max(1, cycles); ++c)
    for (const auto& note : t.notes) {
        ++noteIndex;
        const auto cycleStart = static_cast<long long>(static_cast<std::size_t>(c) * n);
        const double at = (note.step + (note.step % 2 == 1 ? m.swing : 0.0)) * stepSec;
        const double held = note.steps * stepSec;
        auto play = [&](const Instrument& inst, double freq, double velocity) {
            for (const auto& il : inst.layers) {
                Layer l = il.layer;
                if (!il.fixedPitch) {
                    const double base = freq * std::exp2(il.transpose / 12.0);
                    l.freq = base;
                    if (il.bend != 0) {
                        l.freq = base * std::exp2(il.bend / 12.0);
                        l.freqEnd = base;
                        if (l.slideTime <= 0) l.slideTime = 0.05;
                    }
                }
                if (!il.fixedLength) l.length = std::max(0.005, held * inst.gate);
                l.seed += static_cast<std::uint32_t>((noteIndex - 1) % t.notes.size() + 1) * 7919u;
                for (int k = 0; k < std::max(1, l.count); ++k) {
                    const double start = at + l.start + k * l.repeat;
                    addVoice(l, rate, track, cycleStart + static_cast<long long>(samplesFor(start, rate)), true,
                             velocity * t.volume);
                }
            }
        };
        if (t.drums) {
            for (std::size_t i = 0; i < note.hits.size(); ++i) play(m.instruments.at(note.hits[i]), 0, note.velocities[i]);
        } else {
            for (std::size_t i = 0; i < note.freqs.size(); ++i) play(m.instruments.at(t.instrument), note.freqs[i], note.velocities[i]);
        }
    }
    applyEcho(track, rate, t.echo, true);
    return track;
}

Baked renderMusic(const Music& m, int rate, int cycles) {
    cycles = std::max(1, cycles);
    Baked b{m.name, true, rate, std::vector<float>(samplesFor(m.seconds(), rate) * static_cast<std::size_t>(cycles), 0.0f)};
    for (const auto& t : m.tracks) {
        const auto track = renderTrack(m, t, rate, cycles);
        for (std::size_t i = 0; i < b.samples.size(); ++i) b.samples[i] += track[i];
    }
    removeOffset(b.samples, rate, true);
    limit(b.samples, rate, m.limit, true);
    normalise(b.samples, m.peak);
    startOnZeroCrossing(b.samples, samplesFor(0.005, rate));
    return b;
}

std::vector<Baked> renderLibrary(const Library& library, int rate) {
    const std::size_t total = library.effects.size() + library.music.size();
    std::vector<Baked> out(total);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Music first: the long pieces set the pace, the short effects fill the gaps after them.
        for (std::size_t k; (k = next++) < total;) {
            if (k < library.music.size()) {
                out[library.effects.size() + k] = renderMusic(library.music[k], rate);
            } else {
                const std::size_t e = k - library.music.size();
                out[e] = renderEffect(library.effects[e], rate);
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return out;
}

namespace {
void put16(std::ofstream& o, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    o.write(b, 2);
}
void put32(std::ofstream& o, std::uint32_t v) {
    put16(o, static_cast<std::uint16_t>(v & 0xffff));
    put16(o, static_cast<std::uint16_t>(v >> 16));
}
std::uint32_t get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

void writeWav(const std::filesystem::path& file, const Baked& s) {
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    if (!o) throw std::runtime_error(file.string() + ": cannot be written");
    const auto bytes = static_cast<std::uint32_t>(s.samples.size() * 2);
    o.write("RIFF", 4);
    put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, static_cast<std::uint32_t>(s.rate));
    put32(o, static_cast<std::uint32_t>(s.rate * 2));
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    std::vector<char> data(bytes);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const auto v = static_cast<std::int16_t>(std::lrint(std::clamp(s.samples[i], -1.0f, 1.0f) * 32767.0f));
        const auto u = static_cast<std::uint16_t>(v);
        data[2 * i] = static_cast<char>(u & 0xff);
        data[2 * i + 1] = static_cast<char>(u >> 8);
    }
    o.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!o) throw std::runtime_error(file.string() + ": cannot be written");
}

Baked readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bad = [&](const char* what) { return std::runtime_error(file.string() + ": " + what); };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        throw bad("is not a WAV file");
    Baked b;
    b.name = file.stem().string();
    bool format = false;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        const std::uint32_t size = get32(&d[at + 4]);
        const unsigned char* body = &d[at + 8];
        if (at + 8 + size > d.size()) throw bad("is cut short");
        if (std::memcmp(&d[at], "fmt ", 4) == 0 && size >= 16) {
            if (get16(body) != 1 || get16(body + 2) != 1 || get16(body + 14) != 16) throw bad("is not mono 16-bit PCM");
            b.rate = static_cast<int>(get32(body + 4));
            format = true;
        } else if (std::memcmp(&d[at], "data", 4) == 0) {
            if (!format) throw bad("has its data before its format");
            b.samples.resize(size / 2);
            for (std::size_t i = 0; i < b.samples.size(); ++i)
                b.samples[i] = static_cast<float>(static_cast<std::int16_t>(get16(body + 2 * i))) / 32767.0f;
            return b;
        }
        at += 8 + size + (size & 1);
    }
    throw bad("has no samples");
}

void writeBakedFolder(const std::filesystem::path& folder, const std::vector<Baked>& sounds) {
    std::filesystem::create_directories(folder);
    nlohmann::json index;
    index["rate"] = sounds.empty() ? 0 : sounds.front().rate;
    index["sounds"] = nlohmann::json::object();
    std::set<std::string> files;
    for (const auto& s : sounds) {
        const std::string file = s.name + ".wav";
        writeWav(folder / file, s);
        files.insert(file);
        index["sounds"][s.name] = {{"file", file}, {"frames", s.frames()}, {"loop", s.loop}};
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".wav" && !files.contains(entry.path().filename().string()))
            std::filesystem::remove(entry.path());
    // The index goes last and whole: whoever reads it finds every file it names.
    const auto tmp = folder / "index.json.tmp";
    {
        std::ofstream o(tmp, std::ios::trunc);
        o << index.dump(1) << "\n";
        if (!o) throw std::runtime_error(tmp.string() + ": cannot be written");
    }
    std::filesystem::rename(tmp, folder / "index.json");
}

}  // namespace sound

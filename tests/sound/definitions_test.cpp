// What a designer writes in the sound files, and what happens when it is wrong.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "tools/sound/definitions.h"
#include "tools/sound/render.h"
#include "tools/sound/synth.h"

namespace {

using sound::DefinitionError;

// A complete layer with its own pitch and length, ready to stand in a "layers" list. In the "loop
// without length" case the layer is sound in itself, so the message has to be about the loop's
// missing length.
const std::string kTone = R"({"wave": "sine", "freq": 440, "length": 0.1})";

// The body is pasted in as written, with no escaping or checking, so a deliberately wrong field
// reaches the parser untouched. It must bring its own braces.
std::string effect(const std::string& name, const std::string& body) {
    return R"({"effects": {")" + name + R"(": )" + body + "}}";
}

// A small piece in 4/4 with a 4-step bar, so each bar is four tokens.
std::string piece(const std::string& patterns, const std::string& tracks, const std::string& extra = "") {
    // The extra text lands just before "instruments", so a non-empty one must end with its own
    // comma. At tempo 120 with one step a beat, a step lasts half a second and a bar two seconds.
    // The beep layer gives neither pitch nor length, which an effect's tone may not do: here the
    // notes of the pattern supply them.
    return R"({"tempo": 120, "stepsPerBeat": 1, "beatsPerBar": 4, )" + extra +
           R"("instruments": {"beep": {"layers": [{"wave": "square"}]}, "tick": {"layers": [{"wave": "noise", "length": 0.01}]}},
              "patterns": {)" + patterns + R"(}, "tracks": [)" + tracks + "]}";
}

// One wrong definition and the words its refusal must contain. The first field also becomes the
// test's name, so two cases may not share it.
struct Broken {
    const char* what;
    bool music;       // a music file (named sndTune) rather than effects.json
    std::string text;
    const char* says; // the message must say this, besides the file and the sound
};

class BrokenDefinition : public ::testing::TestWithParam<Broken> {};

// Parses one broken text and passes only if a DefinitionError comes out whose message starts with
// the file, names the sound and says what is wrong. Another type of exception is not caught here,
// and GoogleTest then reports it as a failure of the case.
TEST_P(BrokenDefinition, IsRefusedWithAMessageNamingFileAndSound) {
    const Broken& b = GetParam();
    const std::string file = b.music ? "music/sndTune.json" : "effects.json";
    try {
        // A music file does not carry its sound's name inside, so the caller hands it over; an
        // effect is named by its key in the JSON, which is why the effect cases use sndBad.
        if (b.music) {
            (void)sound::parseMusic(b.text, file, "sndTune", {});
        } else {
            (void)sound::parseEffects(b.text, file);
        }
        // Reached when the parser returned normally. FAIL records the failure and leaves the test,
        // so the checks in the catch block are not run.
        FAIL() << b.what << ": was accepted";
    } catch (const DefinitionError& e) {
        const std::string msg = e.what();
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the file name and a colon, not merely whether it
        // contains them.
        EXPECT_EQ(msg.rfind(file + ": ", 0), 0u) << msg;
        // Text that is not JSON cannot be read far enough to find a sound, so for that case the
        // file name is enough. The case is recognised by the word JSON in its expected message.
        if (std::string(b.says).find("JSON") == std::string::npos) {
            const std::string sound = b.music ? "sndTune" : "sndBad";
            EXPECT_NE(msg.find(sound), std::string::npos) << msg;
        }
        EXPECT_NE(msg.find(b.says), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, BrokenDefinition,
    ::testing::Values(
        Broken{"not JSON", false, R"({"effects": {"sndBad": )", "not valid JSON"},
        Broken{"unknown wave", false, effect("sndBad", R"({"layers": [{"wave": "squar", "freq": 100}]})"), "'squar' is not one of"},
        Broken{"misspelt field", false, effect("sndBad", R"({"layers": [{"wave": "sine", "freq": 100, "envelope": {"atack": 0.1}}]})"),
               "layers[0].envelope: unknown field 'atack'"},
        Broken{"tone without pitch", false, effect("sndBad", R"({"layers": [{"wave": "saw"}]})"), "freq: missing"},
        Broken{"value out of range", false, effect("sndBad", R"({"layers": [{"wave": "sine", "freq": 100, "volume": -1}]})"),
               "volume: -1 is out of range"},
        Broken{"wrong type", false, effect("sndBad", R"({"layers": [{"wave": "sine", "freq": "high"}]})"), "freq: must be a number"},
        Broken{"no layers", false, effect("sndBad", R"({"layers": []})"), "layers: needs a list"},
        Broken{"loop without length", false, effect("sndBad", R"({"loop": true, "layers": [)" + kTone + "]}"), "a loop needs its length"},
        Broken{"loop that stumbles", false,
               effect("sndBad", R"({"loop": true, "length": 1, "layers": [{"wave": "noise", "repeat": 0.3}]})"),
               "whole number of repeats"},
        Broken{"repeats with no end", false, effect("sndBad", R"({"layers": [{"wave": "noise", "repeat": 0.1}]})"), "give a count"},
        Broken{"bar too short", true, piece(R"("a": "C4 - - | D4 - - -")", R"({"instrument": "beep", "sequence": ["a"]})"),
               "patterns.a: bar 1 has 3 steps instead of 4"},
        Broken{"half a bar", true, piece(R"("a": "C4 - - - D4 -")", R"({"instrument": "beep", "sequence": ["a"]})"),
               "not a whole number of bars"},
        Broken{"not a note", true, piece(R"("a": "C4 - H4 -")", R"({"name": "lead", "instrument": "beep", "sequence": ["a"]})"),
               "track 'lead': pattern 'a', bar 1, step 3: 'H4' is not a note"},
        Broken{"hold after a rest", true, piece(R"("a": "C4 . - -")", R"({"instrument": "beep", "sequence": ["a"]})"),
               "'-' holds a note, but no note is sounding"},
        Broken{"unknown pattern", true, piece(R"("a": "C4 - - -")", R"({"instrument": "beep", "sequence": ["b"]})"),
               "no pattern 'b'"},
        Broken{"unknown instrument", true, piece(R"("a": "C4 - - -")", R"({"instrument": "harp", "sequence": ["a"]})"),
               "no instrument 'harp'"},
        Broken{"hit outside the kit", true, piece(R"("a": "k . s .")", R"({"kit": {"k": "tick"}, "sequence": ["a"]})"),
               "'s' is not in the track's kit"},
        Broken{"transposed drums", true, piece(R"("a": "k . k .")", R"({"kit": {"k": "tick"}, "sequence": ["a+2"]})"),
               "a drum pattern cannot be transposed"},
        Broken{"tracks of different lengths", true,
               piece(R"("a": "C4 - - -")", R"({"name": "one", "instrument": "beep", "sequence": ["a*2"]},
                                              {"name": "two", "instrument": "beep", "sequence": ["a"]})"),
               "track 'two': lasts 4 steps but track 'one' lasts 8"},
        Broken{"no tempo", true, R"({"patterns": {"a": "C4 - - -"}, "tracks": []})", "tempo: missing"}),
    [](const ::testing::TestParamInfo<Broken>& info) {
        std::string n = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "not
        // JSON" becomes not_JSON. Names must still differ after this change: two that differ only
        // in punctuation would collide.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(MusicPatterns, PlaceNotesOnTheGridAsWritten) {
    // Holds lengthen a note, also across patterns; rests end it; +n transposes, *n repeats.
    const auto m = sound::parseMusic(
        piece(R"("a": "C4 - . E4,G4", "b": "- A4! . B4?")", R"({"instrument": "beep", "sequence": ["a", "b+12", "a*2"]})"),
        "music/sndTune.json", "sndTune", {});
    // One bar of a, one of b and two more of a: 4 + 4 + 8 steps.
    ASSERT_EQ(m.totalSteps, 16);
    ASSERT_EQ(m.tracks.size(), 1u);
    const auto& n = m.tracks[0].notes;
    // Pattern a starts two notes and b two, since b's opening hold starts none: 2 + 2 + 2 + 2. The
    // test stops here on another count, before the indexing below could run past the end.
    ASSERT_EQ(n.size(), 8u);
    EXPECT_EQ(n[0].step, 0);
    // "C4 -" is the note and one hold; the rest at step 2 ends it.
    EXPECT_EQ(n[0].steps, 2);
    EXPECT_NEAR(n[0].freqs[0], 261.63, 0.01);
    EXPECT_EQ(n[1].step, 3);
    // The chord starts on the last step of a (step 3), and the "-" that opens b at step 4
    // lengthens it to 2.
    EXPECT_EQ(n[1].steps, 2) << "the chord is held into the next pattern";
    ASSERT_EQ(n[1].freqs.size(), 2u);
    EXPECT_NEAR(n[2].freqs[0], 880.0, 0.01) << "A4 an octave up";
    // "!" plays a note above the normal velocity of 1, and "?" in the next check plays it below.
    EXPECT_GT(n[2].velocities[0], 1.0);
    EXPECT_LT(n[3].velocities[0], 1.0);
    EXPECT_EQ(n[4].step, 8);
    // The last round of a covers steps 12 to 15, and its chord falls on the fourth of them.
    EXPECT_EQ(n[7].step, 15);
    // 16 steps of half a second each.
    EXPECT_DOUBLE_EQ(m.seconds(), 8.0);
}

TEST(NoteNames, GiveEqualTemperedPitches) {
    EXPECT_DOUBLE_EQ(sound::noteFrequency("A4"), 440.0);
    // C4 lies nine semitones under A4: 440 * 2^(-9/12) = 261.626. Bb2 below is 23 semitones under
    // it, and A0 four octaves, 440 / 16 = 27.5.
    EXPECT_NEAR(sound::noteFrequency("C4"), 261.626, 0.001);
    EXPECT_DOUBLE_EQ(sound::noteFrequency("C#5"), sound::noteFrequency("Db5"));
    EXPECT_NEAR(sound::noteFrequency("Bb2"), 116.541, 0.001);
    EXPECT_NEAR(sound::noteFrequency("A0"), 27.5, 1e-9);
    // In turn: a letter outside A to G, no octave, an octave of two digits, a sharp without an
    // octave, no letter, and a small letter. The exception here is a plain invalid_argument; in a
    // pattern the same "H4" must come out as a DefinitionError that tells the track, bar and step.
    for (const char* bad : {"H4", "A", "A10", "C#", "4", "c4"}) EXPECT_THROW(sound::noteFrequency(bad), std::invalid_argument) << bad;
}

struct WaveCase {
    sound::Wave wave;
    const char* name;
};

class Oscillator : public ::testing::TestWithParam<WaveCase> {};

TEST_P(Oscillator, SoundsAtItsPitch) {
    // Count upward zero crossings of one second of a 220 Hz tone.
    sound::Layer l;
    l.wave = GetParam().wave;
    l.freq = 220;
    l.length = 1;
    // Starts silent and holds exactly the one second the layer lasts, so the number of crossings
    // is the frequency.
    std::vector<float> out(44100, 0.0f);
    sound::addVoice(l, 44100, out, 0, false);
    int crossings = 0;
    // Strictly below zero and then zero or above counts a rise once, even if a sample falls
    // exactly on zero. A tone that begins at zero has no negative sample before its first rise, so
    // 219 is a fair count for 220 Hz; the tolerance of 2 covers that.
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i - 1] < 0 && out[i] >= 0) ++crossings;
    EXPECT_NEAR(crossings, 220, 2) << GetParam().name;
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    // A full-volume wave should come near 1; up to a fifth of overshoot is accepted, as the waves
    // differ in shape.
    EXPECT_GT(peak, 0.9f);
    EXPECT_LT(peak, 1.2f);
}

INSTANTIATE_TEST_SUITE_P(Waves, Oscillator,
                         ::testing::Values(WaveCase{sound::Wave::Sine, "sine"}, WaveCase{sound::Wave::Square, "square"},
                                           WaveCase{sound::Wave::Saw, "saw"}, WaveCase{sound::Wave::Triangle, "triangle"}),
                         [](const ::testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

TEST(Envelope, RisesHoldsAndDiesAway) {
    sound::Layer l;
    l.freq = 1000;
    l.length = 0.2;
    // On the time line: up to full level at 0.05 s, down to half by 0.1 s, held until the layer's
    // length of 0.2 s, then released until 0.3 s. The release comes after the length, not inside
    // it.
    l.envelope = {.attack = 0.05, .decay = 0.05, .sustain = 0.5, .release = 0.1};
    std::vector<float> out(44100, 0.0f);
    sound::addVoice(l, 44100, out, 0, false);
    // The loudest sample of a stretch stands for the envelope there. At 1000 Hz even the shortest
    // stretch, 5 ms, holds five whole waves, so a peak is sure to fall inside it.
    auto level = [&](double from, double to) {
        float peak = 0;
        for (auto i = static_cast<std::size_t>(from * 44100); i < static_cast<std::size_t>(to * 44100); ++i)
            peak = std::max(peak, std::abs(out[i]));
        return peak;
    };
    EXPECT_LT(level(0, 0.005), 0.15);
    EXPECT_NEAR(level(0.045, 0.055), 1.0, 0.05);
    EXPECT_NEAR(level(0.15, 0.2), 0.5, 0.03);
    // A straight fall from 0.5 would still be at 0.05 when 0.29 s is reached, so this limit asks
    // for a release that drops faster than a line.
    EXPECT_LT(level(0.29, 0.3), 0.01);
    EXPECT_EQ(level(0.31, 1.0), 0.0f) << "nothing after the release";
}

TEST(Loops, RepeatingLayersFillTheLoopEvenly) {
    // Four ticks a loop, the last one's tail wrapping to the start, and no click at the join.
    const auto effects = sound::parseEffects(
        effect("sndTick", R"({"loop": true, "length": 0.4, "layers": [{"wave": "noise", "length": 0.05, "repeat": 0.1,
                               "envelope": {"release": 0.08}}]})"),
        "effects.json");
    const auto b = sound::renderEffect(effects.at(0), 22050);
    // 0.4 s at 22050 samples a second. The tail must not make the loop longer: the tick at 0.3 s
    // sounds for 0.05 + 0.08 s, until 0.43 s, and its last 0.03 s belong at the start.
    ASSERT_EQ(b.samples.size(), 8820u);
    std::vector<double> energy(4, 0);
    // Sums the energy of each quarter of the loop, 2205 samples, which holds one tick and the end
    // of the tail before it. If the wrapped tail were lost, the first quarter would lack its
    // share.
    for (std::size_t i = 0; i < b.samples.size(); ++i) energy[(i * 4) / b.samples.size()] += b.samples[i] * b.samples[i];
    for (double e : energy) EXPECT_NEAR(e, energy[0], energy[0] * 0.35);
}

TEST(Loops, SteadyLayersComeRoundWhateverTheirPitchAndWobble) {
    // An odd pitch, a slow vibrato that sets in late, held noise through a resonant filter: played
    // twice round, the loop is the sound going on.
    const auto effects = sound::parseEffects(
        effect("sndHum", R"({"loop": true, "length": 0.37, "layers": [
            {"wave": "saw", "freq": 441.3, "vibrato": {"rate": 5.3, "depth": 0.7, "delay": 0.5},
             "tremolo": {"rate": 3.1, "depth": 0.4}, "envelope": {"attack": 0.2}},
            {"wave": "sine", "freq": 97.7, "fm": {"ratio": 1.41, "index": 2}},
            {"wave": "noise", "freq": 1234, "filter": {"type": "bandpass", "cutoff": 900, "q": 6}}]})"),
        "effects.json");
    const auto once = sound::renderEffect(effects.at(0), 22050);
    // The third argument is the number of times round. The pitch makes 441.3 * 0.37 = 163.3 waves
    // in a loop, and the vibrato's delay of 0.5 s is longer than the loop itself, so nothing here
    // fits the length by luck.
    const auto twice = sound::renderEffect(effects.at(0), 22050, 2);
    ASSERT_EQ(twice.samples.size(), 2 * once.samples.size());
    double worst = 0;
    // The first half shows that asking for two rounds does not alter the sound, the second half
    // that the second round repeats the first, join included.
    for (std::size_t i = 0; i < twice.samples.size(); ++i)
        worst = std::max(worst, static_cast<double>(std::abs(twice.samples[i] - once.samples[i % once.samples.size()])));
    EXPECT_LT(worst, 0.002);
}

// A quiet tone with a loud burst just before the end (round the join, for a loop), baked with the
// limiter and without: the peak stays where it was asked, the tone plays the limiter's decibels
// louder, and the burst is held down with its shape, not clipped flat.
TEST(Limiter, PlaysTheQuietPartLouderAtTheSamePeakWithoutClipping) {
    for (const bool loop : {false, true}) {
        auto bake = [&](const char* limit, int cycles = 1) {
            // In the loop the tone has no length and so sounds steadily all the way round; the
            // one-shot needs one to end.
            const std::string tone = loop ? R"({"wave": "sine", "freq": 441, "volume": 0.25})"
                                          : R"({"wave": "sine", "freq": 441, "length": 1, "volume": 0.25})";
            // The burst is twelve times as loud as the tone and so decides the peak. "repeat": 1
            // places it once in each round of the one-second loop.
            const std::string burst = R"({"wave": "sine", "freq": 441, "start": 0.97, "length": 0.02, "volume": 3)" +
                                      std::string(loop ? R"(, "repeat": 1})" : "}");
            const auto effects = sound::parseEffects(
                effect("sndBurst", std::string(R"({"peak": 0.8, )") + (loop ? R"("loop": true, "length": 1, )" : "") +
                                       limit + R"("layers": [)" + tone + ", " + burst + "]}"),
                "effects.json");
            return sound::renderEffect(effects.at(0), 22050, cycles);
        };
        // The limit text is spliced in ahead of "layers" and so carries its own comma; an empty
        // one leaves the field out. The two bakes differ in nothing else.
        const auto plain = bake(""), limited = bake(R"("limit": 9, )");
        auto part = [](const sound::Baked& b, double from, double to) {
            return std::vector<float>(b.samples.begin() + static_cast<long>(from * b.rate),
                                      b.samples.begin() + static_cast<long>(to * b.rate));
        };
        auto rms = [](const std::vector<float>& s) {
            double sum = 0;
            for (float v : s) sum += static_cast<double>(v) * v;
            return std::sqrt(sum / static_cast<double>(s.size()));
        };
        float peak = 0;
        for (float v : limited.samples) peak = std::max(peak, std::abs(v));
        EXPECT_NEAR(peak, 0.8f, 0.002f) << (loop ? "loop" : "one-shot");
        // Measured well away from the burst, where the limiter should have nothing to hold down. 9
        // dB is about 2.8 times the amplitude.
        EXPECT_NEAR(20 * std::log10(rms(part(limited, 0.2, 0.5)) / rms(part(plain, 0.2, 0.5))), 9, 0.2)
            << (loop ? "loop" : "one-shot");
        // A sine held down keeps few samples near its top; one clipped flat would sit there.
        const auto burst = part(limited, 0.975, 0.985);
        // A pure sine spends about 13% of its samples above 0.98 of its peak, some 28 of the 221
        // in this stretch, while the bound is a fifth, 44.
        const auto nearTop = std::count_if(burst.begin(), burst.end(), [](float v) { return std::abs(v) > 0.98f * 0.8f; });
        EXPECT_LT(nearTop, static_cast<long>(burst.size() / 5)) << (loop ? "loop" : "one-shot");
        if (loop) {
            // Limited round its join: played twice round, it is the sound going on.
            const auto twice = bake(R"("limit": 9, )", 2);
            ASSERT_EQ(twice.samples.size(), 2 * limited.samples.size());
            double worst = 0;
            for (std::size_t i = 0; i < twice.samples.size(); ++i)
                worst = std::max(worst, static_cast<double>(std::abs(twice.samples[i] - limited.samples[i % limited.samples.size()])));
            EXPECT_LT(worst, 0.002);
        }
    }
}

TEST(BakedFolder, HoldsWavsAndAnIndexThatTheHeadlessRecordFollows) {
    // The process id keeps test runs at the same time out of each other's folder; the removal
    // clears what a run that stopped early left behind.
    const auto dir = std::filesystem::temp_directory_path() / ("kestrava_sound_bake_test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The unnamed stream is closed at the end of the statement, so the file is on disk before
        // the bake that has to clear it away.
        std::ofstream(dir / "stale.wav") << "old";
    }
    sound::Baked once{"sndBeep", false, 22050, std::vector<float>(11025, 0.25f)};  // half a second
    sound::Baked loop{"sndHum", true, 22050, std::vector<float>(22050, -0.5f)};
    sound::writeBakedFolder(dir, {once, loop});

    EXPECT_FALSE(std::filesystem::exists(dir / "stale.wav"));
    std::ifstream in(dir / "index.json");
    const auto index = nlohmann::json::parse(in);
    // Compares the whole entry, so an added field fails too. 11025 samples at 22050 a second are
    // half a second, 30 frames at 60 a second.
    EXPECT_EQ(index["sounds"]["sndBeep"], (nlohmann::json{{"file", "sndBeep.wav"}, {"frames", 30}, {"loop", false}}));
    EXPECT_EQ(index["sounds"]["sndHum"]["loop"], true);

    const auto back = sound::readWav(dir / "sndBeep.wav");
    EXPECT_EQ(back.rate, 22050);
    ASSERT_EQ(back.samples.size(), 11025u);
    // The tolerance is one step of a 16-bit sample, the rounding of a trip through the file.
    EXPECT_NEAR(back.samples[100], 0.25, 1.0 / 32767);

    engine::RecordingAudio audio;
    audio.loadLengths((dir / "index.json").string());
    const auto h = audio.playNamed("sndBeep", false);
    // The play counts as the first frame, so 29 advances lead into the thirtieth and one more
    // passes the end.
    for (int f = 0; f < 29; ++f) audio.advanceFrame();
    EXPECT_TRUE(audio.isPlaying(h)) << "heard in its 30th frame";
    audio.advanceFrame();
    EXPECT_FALSE(audio.isPlaying(h));
    std::filesystem::remove_all(dir);
}

TEST(SoundFolder, ABrokenMusicFileNamesItselfAndItsSound) {
    const auto dir = std::filesystem::temp_directory_path() / ("kestrava_sound_folder_test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "music");
    // A good effects file, so that the refusal can come only from the music.
    std::ofstream(dir / "effects.json") << effect("sndBeep", "{\"layers\": [" + kTone + "]}");
    std::ofstream(dir / "music" / "sndHum.json") << piece(R"("a": "C4 - - -")", R"({"instrument": "organ", "sequence": ["a"]})");
    try {
        (void)sound::loadLibrary(dir);
        FAIL() << "accepted";
    } catch (const DefinitionError& e) {
        // The error carries the path of the file itself and the sound's name taken from the file's
        // name, since the JSON does not contain it.
        EXPECT_EQ(e.file(), (dir / "music" / "sndHum.json").string());
        EXPECT_EQ(e.sound(), "sndHum");
        EXPECT_NE(std::string(e.what()).find("no instrument 'organ'"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

// The desktop mixer, on SDL's dummy device (no speakers needed) and with no device at all; the
// long loops (the music) stream from their files, one at a time.
#ifdef KESTRAVA_HAVE_SDL_AUDIO

#include "platform/sdl/sdl_audio.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/sound/render.h"

namespace {

using engine::kNoSound;

class SdlAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("kestrava_sdl_audio_test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        // Long enough that nothing ends by itself while a test looks at it.
        sound::Baked beep{"sndBeep", false, 22050, std::vector<float>(22050 * 20, 0.1f)};
        sound::Baked hum{"sndHum", true, 22050, std::vector<float>(22050, 0.1f)};
        // Two music loops, long enough to stream rather than lie decoded in memory.
        sound::Baked tune{"sndTune", true, 22050, std::vector<float>(22050 * 12, 0.1f)};
        sound::Baked song{"sndSong", true, 22050, std::vector<float>(22050 * 12, -0.1f)};
        sound::writeBakedFolder(dir_, {beep, hum, tune, song});
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    static std::filesystem::path dir_;
};
std::filesystem::path SdlAudioTest::dir_;

TEST_F(SdlAudioTest, PlaysStopsAndFollowsHandlesOnADevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlAudio audio(dir_.string());
    if (!audio.audible()) GTEST_SKIP() << "this SDL has no dummy audio driver";

    const auto a = audio.playNamed("sndHum", true);
    const auto b = audio.playNamed("sndHum", true);
    const auto c = audio.playNamed("sndBeep", false);
    ASSERT_NE(a, kNoSound);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio.isPlaying(a));
    EXPECT_EQ(audio.playing(), (std::vector<std::string>{"sndBeep", "sndHum", "sndHum"}));

    audio.stop(a);
    EXPECT_FALSE(audio.isPlaying(a));
    EXPECT_TRUE(audio.isPlaying(b));
    EXPECT_TRUE(audio.isPlaying("sndHum"));

    audio.stopSound("sndHum");
    EXPECT_FALSE(audio.isPlaying("sndHum"));
    EXPECT_TRUE(audio.isPlaying(c));

    // Silence is not stopping: the sound runs on and is heard again when the gain comes back.
    audio.setMasterGain(0);
    EXPECT_EQ(audio.masterGain(), 0);
    EXPECT_TRUE(audio.isPlaying(c));

    audio.stopAll();
    EXPECT_TRUE(audio.playing().empty());
    EXPECT_FALSE(audio.isPlaying(c));
    EXPECT_EQ(audio.playNamed("sndNoSuchSound", false), kNoSound);
    EXPECT_FALSE(audio.isPlaying(kNoSound));
}

TEST_F(SdlAudioTest, AWaveOfBlastsIsAFewVoicesNotAHundred) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlAudio audio(dir_.string());
    if (!audio.audible()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    // Twenty monsters in one frame: one voice, every play answered with its handle.
    const auto first = audio.playNamed("sndBeep", false);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(audio.playNamed("sndBeep", false), first);
    EXPECT_EQ(audio.playing().size(), 1u);
    // One a frame: the four newest sound, the older ones have given way.
    std::vector<engine::SoundHandle> handles{first};
    for (int f = 0; f < 5; ++f) {
        audio.advanceFrame();
        handles.push_back(audio.playNamed("sndBeep", false));
    }
    EXPECT_EQ(audio.playing().size(), 4u);
    EXPECT_FALSE(audio.isPlaying(handles[0]));
    EXPECT_FALSE(audio.isPlaying(handles[1]));
    for (std::size_t i = 2; i < handles.size(); ++i) EXPECT_TRUE(audio.isPlaying(handles[i]));
    // Loops are the game's to stop: a hundred of them all play, on channels grown for them.
    for (int i = 0; i < 100; ++i) audio.playNamed("sndHum", true);
    const auto playing = audio.playing();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "sndHum"), 100);
}

TEST_F(SdlAudioTest, MusicStreamsOneAtATimeAndANewOneTakesThePlaceOfTheLast) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlAudio audio(dir_.string());
    if (!audio.audible()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    // Waits a few frames, as the game does between one music and the next.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            SDL_Delay(17);
            audio.advanceFrame();
        }
    };

    const auto tune = audio.playNamed("sndTune", true);
    const auto beep = audio.playNamed("sndBeep", false);
    ASSERT_NE(tune, kNoSound);
    EXPECT_TRUE(audio.isPlaying(tune));
    EXPECT_EQ(audio.playing(), (std::vector<std::string>{"sndBeep", "sndTune"}));
    frames(3);
    EXPECT_TRUE(audio.isPlaying("sndTune"));

    // Switching: the old music stops at once, the new one is playing from the call on.
    const auto song = audio.playNamed("sndSong", true);
    EXPECT_NE(song, tune);
    EXPECT_FALSE(audio.isPlaying(tune));
    EXPECT_FALSE(audio.isPlaying("sndTune"));
    EXPECT_TRUE(audio.isPlaying(song));
    frames(5);
    EXPECT_TRUE(audio.isPlaying(song));
    EXPECT_TRUE(Mix_PlayingMusic()) << "it started once the last one had faded out";
    EXPECT_EQ(audio.playing(), (std::vector<std::string>{"sndBeep", "sndSong"}));

    // Stopping the music that was replaced leaves the new one alone.
    audio.stop(tune);
    EXPECT_TRUE(audio.isPlaying(song));
    // Switched off and on again (the settings' music switch), by name and by handle.
    audio.stopSound("sndSong");
    EXPECT_FALSE(audio.isPlaying(song));
    EXPECT_TRUE(audio.isPlaying(beep)) << "the effects play on";
    const auto again = audio.playNamed("sndSong", true);
    frames(5);
    EXPECT_TRUE(audio.isPlaying(again));
    audio.stop(again);
    EXPECT_FALSE(audio.isPlaying("sndSong"));
    // A music asked for while the last one fades out, then stopped before it began, never begins.
    audio.playNamed("sndTune", true);
    frames(3);
    audio.playNamed("sndSong", true);
    audio.stopAll();
    frames(5);
    EXPECT_TRUE(audio.playing().empty());
}

TEST_F(SdlAudioTest, ZeroGainSilencesWhatTheDeviceReceives) {
    // SDL's disk driver writes what the mixer sends to the device into a file: an effect and a
    // streamed music each reach it at full gain and not at all at none.
    for (const char* sound : {"sndBeep", "sndTune"})
    for (double gain : {1.0, 0.0}) {
        SCOPED_TRACE(sound);
        const auto file = dir_ / (std::string(sound) + std::to_string(static_cast<int>(gain)) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        {
            sdl::SdlAudio audio(dir_.string());
            if (!audio.audible()) GTEST_SKIP() << "this SDL has no disk audio driver";
            audio.setMasterGain(gain);
            audio.playNamed(sound, std::string(sound) == "sndTune");
            // The device may have written silence before the play; wait for a good while after it.
            // The device's thread writes in real time and, on a machine busy with other tests, may
            // be kept waiting for seconds: the bound is there only so a broken driver cannot hang.
            const auto before = std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
            for (int wait = 0; wait < 6000 && (!std::filesystem::exists(file) || std::filesystem::file_size(file) < before + 16384); ++wait)
                SDL_Delay(10);
        }
        unsetenv("SDL_DISKAUDIOFILE");
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 8192u);
        int loudest = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        }
        if (gain > 0) {
            EXPECT_GT(loudest, 1000) << "the beep reaches the device";
        } else {
            EXPECT_EQ(loudest, 0) << "nothing reaches the device";
        }
    }
}

// Without a device, and without the mixer's library on the machine: no sound, and no crash.
TEST_F(SdlAudioTest, WithoutADeviceKeepsAccountLikeTheHeadlessRecord) {
    struct Case {
        const char* what;
        const char* driver;
        std::string library;
    };
    for (const Case& c : {Case{"no device", "no-such-driver", sdl::kMixerLibrary},
                          Case{"no mixer library", "dummy", "libkestrava-no-such-mixer.so.0"}}) {
        SCOPED_TRACE(c.what);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        sdl::SdlAudio audio(dir_.string(), c.library);
        EXPECT_FALSE(audio.audible());

        const auto beep = audio.playNamed("sndBeep", false);
        const auto hum = audio.playNamed("sndHum", true);
        EXPECT_TRUE(audio.isPlaying(beep));
        audio.setMasterGain(0);
        EXPECT_EQ(audio.masterGain(), 0);
        for (int f = 0; f < 20 * 60; ++f) audio.advanceFrame();
        EXPECT_FALSE(audio.isPlaying(beep)) << "ends after its baked length";
        EXPECT_TRUE(audio.isPlaying(hum));
        audio.stop(hum);
        EXPECT_TRUE(audio.playing().empty());
    }
}

}  // namespace

#endif

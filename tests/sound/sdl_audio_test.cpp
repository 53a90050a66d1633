// The desktop mixer, on SDL's dummy device (no speakers needed) and with no device at all.
#ifdef KESTRAVA_HAVE_SDL_AUDIO

#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tools/sound/render.h"

namespace {

using engine::kNoSound;

class SdlAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / "kestrava_sdl_audio_test";
        std::filesystem::remove_all(dir_);
        // Long enough that nothing ends by itself while a test looks at it.
        sound::Baked beep{"sndBeep", false, 22050, std::vector<float>(22050 * 20, 0.1f)};
        sound::Baked hum{"sndHum", true, 22050, std::vector<float>(22050, 0.1f)};
        sound::writeBakedFolder(dir_, {beep, hum});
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

    const auto a = audio.play("sndHum", true);
    const auto b = audio.play("sndHum", true);
    const auto c = audio.play("sndBeep", false);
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
    EXPECT_EQ(audio.play("sndNoSuchSound", false), kNoSound);
    EXPECT_FALSE(audio.isPlaying(kNoSound));
}

TEST_F(SdlAudioTest, ABigExplosionOfSoundsLosesNone) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlAudio audio(dir_.string());
    if (!audio.audible()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    std::vector<engine::SoundHandle> handles;
    for (int i = 0; i < 100; ++i) handles.push_back(audio.play("sndBeep", false));
    for (auto h : handles) EXPECT_TRUE(audio.isPlaying(h));
    EXPECT_EQ(audio.playing().size(), 100u);
}

TEST_F(SdlAudioTest, WithoutADeviceKeepsAccountLikeTheHeadlessRecord) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sdl::SdlAudio audio(dir_.string());
    EXPECT_FALSE(audio.audible());

    const auto beep = audio.play("sndBeep", false);
    const auto hum = audio.play("sndHum", true);
    EXPECT_TRUE(audio.isPlaying(beep));
    audio.setMasterGain(0);
    EXPECT_EQ(audio.masterGain(), 0);
    for (int f = 0; f < 20 * 60; ++f) audio.advanceFrame();
    EXPECT_FALSE(audio.isPlaying(beep)) << "ends after its baked length";
    EXPECT_TRUE(audio.isPlaying(hum));
    audio.stop(hum);
    EXPECT_TRUE(audio.playing().empty());
}

}  // namespace

#endif

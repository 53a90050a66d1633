// Sound on the desktop and in the browser: the baked sounds (WAV; Ogg Vorbis in the page) played
// through SDL2_mixer.
//
// Start-up stays quick: the audio system starts, the device opens and the sounds load on a
// background thread (in a browser, one sound a frame), and the first call that needs them waits
// only for what is still missing. The effects are decoded whole; the long loops (the music) stream
// from their files instead, one at a time: a music started while another plays takes its place
// once that one has faded out (within the next frame or so), so that half a minute of music never
// lies decoded in memory.
// The mixer's library is opened on that thread too (platform/sdl/mixer_library.h).
// With no audio device (none there, or SDL cannot open it, as in CI) or no mixer library on the
// machine, the game plays on in silence
// and this object keeps answering like the headless engine::RecordingAudio: sounds "play" for
// their baked length in frames.
//
// Mixing for a screen full of explosions: the same one-shot started twice in one frame is one
// voice (the second play gets the first one's handle), at most four copies of a one-shot sound at
// once (the oldest gives way), stopping fades out over 15 ms instead of clicking, and full gain
// keeps headroom so that several loud sounds together do not clip.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "platform/sdl/mixer_library.h"

namespace sdl {

// At full gain every voice plays at this share of its baked level. Voices add up in the mixer and
// clip hard past full scale, so this is the mix's headroom, not a volume for the music (the music's
// level against the effects is baked into the sounds): at a half, the music's peak (baked at 0.7)
// and an effect's (0.9) together reach 0.8, and a level's busiest moments, a power's quake and the
// shield over kills, candies and the music, stay under full scale.
inline constexpr double kMixHeadroom = 0.5;

class SdlAudio : public engine::Audio {
public:
    // `folder` holds the baked sounds: index.json and the WAVs it names; `mixerLibrary` is the
    // mixer's library file.
    explicit SdlAudio(std::string folder, std::string mixerLibrary = kMixerLibrary);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    using engine::Audio::isPlaying;
    using engine::Audio::stopSound;
    engine::SoundHandle playNamed(std::string_view sound, bool loop) override;
    void stop(engine::SoundHandle handle) override;
    void stopSound(std::string_view sound) override;
    void stopAll() override;
    [[nodiscard]] bool isPlaying(std::string_view sound) const override;
    [[nodiscard]] bool isPlaying(engine::SoundHandle handle) const override;
    void setMasterGain(double gain) override;
    [[nodiscard]] double masterGain() const override { return gain_; }
    void advanceFrame() override;
    [[nodiscard]] std::vector<std::string> playing() const override;

    // False when there is no device and the sounds are only kept account of. Waits for the device.
    [[nodiscard]] bool audible() const;
    // The sounds that the index names.
    [[nodiscard]] std::vector<std::string> sounds() const;

private:
    struct Sound {
        std::string file;
        long long frames = 60;
        bool loop = false;
        bool streamed = false;  // a long loop: played from its file rather than decoded whole
        std::mutex lock;
        Mix_Chunk* chunk = nullptr;
        _Mix_Music* music = nullptr;
        bool tried = false;
    };
    // The one streamed sound that plays (or waits for the last one to fade out before it starts).
    struct Stream {
        engine::SoundHandle handle = engine::kNoSound;
        std::string sound;
        _Mix_Music* music = nullptr;
        bool loop = false;
        bool waiting = false;  // not started yet: the music before it is still fading out
    };
    struct Channel {
        engine::SoundHandle handle = engine::kNoSound;  // kNoSound: nothing of ours (or fading out)
        std::string sound;
        bool loop = false;
        long long frame = 0;  // the frame it started in
    };

    void openAndLoad();
    // Opens the device (or settles on silence); true when it opened.
    bool openDevice();
    void waitForDevice() const;
    // Decodes an effect, or opens a streamed sound's file; false when it cannot be had.
    bool load(Sound& sound);
    engine::SoundHandle playStreamed(std::string_view name, Sound& sound, bool loop);
    void startStream();
    void stopStream();
    [[nodiscard]] bool streamPlaying() const;
    int channelOf(engine::SoundHandle handle) const;
    void release(std::size_t channel);
    void applyGain();

    std::string folder_;
    std::string mixerLibrary_;
    Mixer mix_;  // set on the loader's thread before the device settles
    std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;
    std::vector<std::string> loadOrder_;
    std::vector<Channel> channels_;
    Stream stream_;
    std::unique_ptr<engine::RecordingAudio> silent_;  // set when there is no device
    bool sdlStarted_ = false;
    bool opened_ = false;

    std::mutex decodeLock_;  // one sound decoded or opened at a time
    mutable std::mutex deviceLock_;
    mutable std::condition_variable deviceReady_;
    std::atomic<bool> deviceSettled_{false};  // the attempt to open the device is over, for good or ill
    std::atomic<bool> stopping_{false};
    std::thread loader_;
    std::size_t loaded_ = 0;  // without a loading thread: the sounds of loadOrder_ loaded so far

    double gain_ = 1;
    engine::SoundHandle next_ = 1;
    long long frame_ = 0;
};

}  // namespace sdl

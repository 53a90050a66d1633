// Sound as the game asks for it. The desktop plays through the mixer; the headless runner keeps a
// record of what plays, so that tests can say what is heard.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset_ref.h"

namespace engine {

using SoundHandle = long long;
constexpr SoundHandle kNoSound = 0;

class Audio {
public:
    virtual ~Audio() = default;
    // The game's sounds go by their constants; by name is for sounds that data files name.
    SoundHandle play(SoundRef sound, bool loop = false) { return playNamed(sound.name, loop); }
    void stopSound(SoundRef sound) { stopSound(sound.name); }
    [[nodiscard]] bool isPlaying(SoundRef sound) const { return isPlaying(sound.name); }

    virtual SoundHandle playNamed(std::string_view sound, bool loop) = 0;
    virtual void stop(SoundHandle handle) = 0;
    virtual void stopSound(std::string_view sound) = 0;  // every playing instance of it
    virtual void stopAll() = 0;
    [[nodiscard]] virtual bool isPlaying(std::string_view sound) const = 0;
    [[nodiscard]] virtual bool isPlaying(SoundHandle handle) const = 0;
    virtual void setMasterGain(double gain) = 0;  // 0 silences everything, music included
    [[nodiscard]] virtual double masterGain() const = 0;
    // Called once a frame, after the frame's reactions: lets sounds that were played once end.
    virtual void advanceFrame() {}
    // The names of the sounds playing now, one entry per playing instance, sorted.
    [[nodiscard]] virtual std::vector<std::string> playing() const = 0;
};

// Audio with no device: every sound "plays" for its baked length in frames and a log keeps what
// happened, frame by frame.
class RecordingAudio : public Audio {
public:
    struct Event {
        long long frame;
        std::string action;  // "play", "loop", "stop", "stopSound", "stopAll", "gain"
        std::string sound;
        SoundHandle handle;
    };

    RecordingAudio() = default;
    // Lengths in frames by sound name; a sound with no length plays for one second.
    void setLengths(std::map<std::string, long long, std::less<>> lengths) { lengths_ = std::move(lengths); }
    // Reads the baked sound index (JSON: {"sounds": {"name": {"frames": N}}}); a missing file is fine.
    void loadLengths(const std::string& indexFile);

    using Audio::isPlaying;
    using Audio::stopSound;
    SoundHandle playNamed(std::string_view sound, bool loop) override;
    void stop(SoundHandle handle) override;
    void stopSound(std::string_view sound) override;
    void stopAll() override;
    [[nodiscard]] bool isPlaying(std::string_view sound) const override;
    [[nodiscard]] bool isPlaying(SoundHandle handle) const override;
    void setMasterGain(double gain) override;
    [[nodiscard]] double masterGain() const override { return gain_; }
    void advanceFrame() override;
    [[nodiscard]] std::vector<std::string> playing() const override;

    [[nodiscard]] const std::vector<Event>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    // How many times a sound was started, once or looping.
    [[nodiscard]] int timesPlayed(std::string_view sound) const;

private:
    struct Voice {
        SoundHandle handle;
        std::string sound;
        bool loop;
        long long framesLeft;
    };
    std::map<std::string, long long, std::less<>> lengths_;
    std::vector<Voice> voices_;
    std::vector<Event> log_;
    SoundHandle next_ = 1;
    long long frame_ = 0;
    double gain_ = 1;
};

}  // namespace engine

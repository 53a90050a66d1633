/*
 * Stands in for sound output by keeping a list of running voices and a log of requests, so that
 * what was played can be asked about afterwards. Starting a sound adds a voice with a length in
 * frames and a log entry stamped with the current frame. Time passes only through advanceFrame,
 * which ends voices that have run out. Lengths must be loaded before a sound starts, since each
 * voice copies its length then.
 */
#include "engine/audio.h"

#include "engine/json_reader.h"
#include "engine/named_table.h"

#include <algorithm>
#include <limits>

namespace engine {

void RecordingAudio::loadLengths(const std::string& indexFile) {
    try {
        const JsonDocument doc = JsonDocument::readFile(indexFile);
        for (const auto& [name, row] : doc.root().at("sounds").members())
            lengths_[std::string(name)] = wholeNumber(row, "frames", 60, 0, std::numeric_limits<long long>::max());
    } catch (const std::exception&) {
        // A broken index only costs the lengths; every sound then lasts one second.
    }
}

SoundHandle RecordingAudio::playNamed(std::string_view sound, bool loop) {
    auto it = lengths_.find(sound);
    // A name without a stored length gets 60 frames, and a stored 0 becomes 1.
    const long long frames = it == lengths_.end() ? 60 : std::max(1LL, it->second);
    const SoundHandle h = next_++;
    voices_.push_back({h, std::string(sound), loop, frames});
    log_.push_back({frame_, loop ? "loop" : "play", std::string(sound), h});
    return h;
}

void RecordingAudio::stop(SoundHandle handle) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.handle == handle; });
    // An unknown or already ended handle leaves no log entry, unlike stopSound, which logs even
    // when nothing matches.
    if (it == voices_.end()) return;
    // Logged before the erase, because the name is read from the voice itself.
    log_.push_back({frame_, "stop", it->sound, handle});
    voices_.erase(it);
}

void RecordingAudio::stopSound(std::string_view sound) {
    log_.push_back({frame_, "stopSound", std::string(sound), kNoSound});
    std::erase_if(voices_, [&](const Voice& v) { return v.sound == sound; });
}

void RecordingAudio::stopAll() {
    log_.push_back({frame_, "stopAll", "", kNoSound});
    voices_.clear();
}

bool RecordingAudio::isPlaying(std::string_view sound) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sound == sound; });
}

bool RecordingAudio::isPlaying(SoundHandle handle) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.handle == handle; });
}

void RecordingAudio::setMasterGain(double gain) {
    gain_ = gain;
    log_.push_back({frame_, "gain", "", kNoSound});
}

void RecordingAudio::advanceFrame() {
    ++frame_;
    for (auto& v : voices_)
        if (!v.loop) --v.framesLeft;
    // A voice of 3 frames counts 2, 1, 0 and goes on the third call; looping voices stay until
    // stopped.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.framesLeft <= 0; });
}

std::vector<std::string> RecordingAudio::playing() const {
    std::vector<std::string> out;
    for (const auto& v : voices_) out.push_back(v.sound);
    // Sorted by name, so start order doesn't show; a sound playing twice is listed twice.
    std::sort(out.begin(), out.end());
    return out;
}

int RecordingAudio::timesPlayed(std::string_view sound) const {
    // Counts starts in the log, so ended voices still count; the action check leaves out stop
    // entries carrying the same name.
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Event& e) {
        return e.sound == sound && (e.action == "play" || e.action == "loop");
    }));
}

}  // namespace engine

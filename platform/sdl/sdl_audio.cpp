#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/named_table.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

namespace sdl {
namespace {

constexpr int kRate = 44100;
// About 23 ms of latency: a shot is heard in the frame after it is fired, and slow machines
// still keep the mixer fed.
constexpr int kChunkFrames = 1024;
constexpr int kChannels = 32;
constexpr int kMostChannels = 256;
// A wave of monsters dying at once is one blast, not twenty: at most this many copies of one
// one-shot sound together; the oldest gives way.
constexpr int kMostCopies = 4;
// Stopping fades out this fast rather than cutting the wave off with a click.
constexpr int kStopFadeMs = 15;
// Loops at least this long (the music, 40 to 55 seconds each) stream from their files.
constexpr long long kStreamedFrames = 10 * 60;

}  // namespace

SdlAudio::SdlAudio(std::string folder, std::string mixerLibrary)
    : folder_(std::move(folder)), mixerLibrary_(std::move(mixerLibrary)) {
    std::ifstream in(folder_ + "/index.json");
    if (in) {
        try {
            const auto doc = nlohmann::json::parse(in);
            for (const auto& [name, row] : doc.at("sounds").items()) {
                auto s = std::make_unique<Sound>();
                s->file = row.value("file", name + ".wav");
                s->frames = engine::wholeNumber(row, "frames", 60, 0, std::numeric_limits<long long>::max());
                s->loop = row.value("loop", false);
                s->streamed = s->loop && s->frames >= kStreamedFrames;
                loadOrder_.push_back(name);
                sounds_.emplace(name, std::move(s));
            }
        } catch (const std::exception& e) {
            std::cerr << "kestrava: " << folder_ << "/index.json: " << e.what() << "; playing without sound\n";
        }
    } else {
        std::cerr << "kestrava: " << folder_ << "/index.json is missing; playing without sound\n";
    }
    // The clicks of the menus first, then the short effects, the long music last.
    std::stable_sort(loadOrder_.begin(), loadOrder_.end(), [&](const std::string& a, const std::string& b) {
        const bool uiA = a.starts_with("sndUI"), uiB = b.starts_with("sndUI");
        if (uiA != uiB) return uiA;
        return sounds_.at(a)->frames < sounds_.at(b)->frames;
    });
#ifdef __EMSCRIPTEN__
    // A browser page has one thread: the device opens now, and advanceFrame loads the sounds one
    // a frame, in the same order.
    openDevice();
#else
    // What SDL sets up once for every part of it (its clock) is set up here, so that the window
    // starting on this thread and the sound on the loader's do not both do it.
    SDL_Init(0);
    loader_ = std::thread([this] { openAndLoad(); });
#endif
}

SdlAudio::~SdlAudio() {
    stopping_ = true;
    if (loader_.joinable()) loader_.join();
    if (opened_) {
        mix_.HaltChannel(-1);
        mix_.HaltMusic();
        for (auto& [_, s] : sounds_) {
            if (s->chunk) mix_.FreeChunk(s->chunk);
            if (s->music) mix_.FreeMusic(s->music);
        }
        mix_.CloseAudio();
    }
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::openAndLoad() {
    if (!openDevice()) return;
    for (const auto& name : loadOrder_) {
        if (stopping_) return;
        load(*sounds_.at(name));
    }
}

bool SdlAudio::openDevice() {
    bool ok = false;
    // Finding and starting the sound system (a sound server, the sound card) takes a while: on the
    // desktop it is done on the loader's thread, while the window opens.
    std::string why;
    const bool mixer = openMixer(mixerLibrary_, mix_, why);
    if (!mixer) std::cerr << "kestrava: no sound mixer (" << why << "); playing without sound\n";
    sdlStarted_ = mixer && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (mixer && !sdlStarted_) std::cerr << "kestrava: no audio (" << SDL_GetError() << "); playing without sound\n";
    if (sdlStarted_) {
        ok = mix_.OpenAudio(kRate, AUDIO_S16SYS, 1, kChunkFrames) == 0;
        if (!ok) std::cerr << "kestrava: no audio device (" << Mix_GetError() << "); playing without sound\n";
    }
    {
        std::lock_guard guard(deviceLock_);
        if (ok) {
            opened_ = true;
            channels_.resize(static_cast<std::size_t>(mix_.AllocateChannels(kChannels)));
            applyGain();
        } else {
            silent_ = std::make_unique<engine::RecordingAudio>();
            silent_->loadLengths(folder_ + "/index.json");
            if (gain_ != 1) silent_->setMasterGain(gain_);
        }
        deviceSettled_ = true;
    }
    deviceReady_.notify_all();
    return ok;
}

void SdlAudio::waitForDevice() const {
    std::unique_lock guard(deviceLock_);
    deviceReady_.wait(guard, [this] { return deviceSettled_.load(); });
}

bool SdlAudio::load(Sound& s) {
    std::lock_guard guard(s.lock);
    if (!s.tried) {
        s.tried = true;
        // SDL sets up its sample conversions on first use without a lock: a sound the game asks for
        // while the loader decodes another waits for it rather than racing it.
        std::lock_guard one(decodeLock_);
        const std::string file = folder_ + "/" + s.file;
        if (s.streamed) s.music = mix_.LoadMUS(file.c_str());
        else s.chunk = mix_.LoadWAV(file.c_str());
        if (!s.chunk && !s.music) std::cerr << "kestrava: " << file << ": " << Mix_GetError() << "\n";
    }
    return s.chunk || s.music;
}

int SdlAudio::channelOf(engine::SoundHandle handle) const {
    if (handle == engine::kNoSound) return -1;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].handle == handle) return mix_.Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
    return -1;
}

engine::SoundHandle SdlAudio::playNamed(std::string_view sound, bool loop) {
    waitForDevice();
    if (silent_) return silent_->playNamed(sound, loop);
    auto it = sounds_.find(sound);
    if (it == sounds_.end() || !load(*it->second)) return engine::kNoSound;
    if (it->second->streamed) return playStreamed(sound, *it->second, loop);
    Mix_Chunk* chunk = it->second->chunk;
    if (!loop) {
        // Two copies started in the same frame are one sound twice as loud: keep the first.
        int copies = 0;
        std::size_t oldest = channels_.size();
        for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
            const Channel& c = channels_[ch];
            if (c.handle == engine::kNoSound || c.loop || c.sound != sound || !mix_.Playing(static_cast<int>(ch))) continue;
            if (c.frame == frame_) return c.handle;
            ++copies;
            if (oldest == channels_.size() || c.handle < channels_[oldest].handle) oldest = ch;
        }
        if (copies >= kMostCopies) release(oldest);
    }
    int ch = mix_.PlayChannel(-1, chunk, loop ? -1 : 0);
    // A big explosion of monsters needs more voices than usual: grow rather than drop sounds.
    if (ch < 0 && channels_.size() < kMostChannels) {
        channels_.resize(static_cast<std::size_t>(mix_.AllocateChannels(static_cast<int>(channels_.size()) * 2)));
        ch = mix_.PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0) return engine::kNoSound;
    const engine::SoundHandle handle = next_++;
    channels_[static_cast<std::size_t>(ch)] = {handle, std::string(sound), loop, frame_};
    return handle;
}

engine::SoundHandle SdlAudio::playStreamed(std::string_view name, Sound& sound, bool loop) {
    stopStream();
    stream_ = {next_++, std::string(name), sound.music, loop, true};
    // The music before it may still be fading out: it then starts in a later frame.
    if (!mix_.PlayingMusic()) startStream();
    return stream_.handle;
}

void SdlAudio::startStream() {
    stream_.waiting = false;
    if (mix_.PlayMusic(stream_.music, stream_.loop ? -1 : 1) != 0) {
        std::cerr << "kestrava: " << stream_.sound << ": " << Mix_GetError() << "\n";
        stream_ = {};
    }
}

void SdlAudio::stopStream() {
    if (stream_.handle == engine::kNoSound) return;
    if (!stream_.waiting) mix_.FadeOutMusic(kStopFadeMs);
    stream_ = {};
}

bool SdlAudio::streamPlaying() const {
    return stream_.handle != engine::kNoSound && (stream_.waiting || mix_.PlayingMusic());
}

void SdlAudio::release(std::size_t ch) {
    mix_.FadeOutChannel(static_cast<int>(ch), kStopFadeMs);
    channels_[ch] = {};
}

void SdlAudio::stop(engine::SoundHandle handle) {
    if (!deviceSettled_) return;
    if (silent_) return silent_->stop(handle);
    if (handle != engine::kNoSound && handle == stream_.handle) return stopStream();
    const int ch = channelOf(handle);
    if (ch >= 0) release(static_cast<std::size_t>(ch));
}

void SdlAudio::stopSound(std::string_view sound) {
    if (!deviceSettled_) return;
    if (silent_) return silent_->stopSound(sound);
    if (stream_.handle != engine::kNoSound && stream_.sound == sound) stopStream();
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].handle != engine::kNoSound && channels_[ch].sound == sound) release(ch);
    }
}

void SdlAudio::stopAll() {
    if (!deviceSettled_) return;
    if (silent_) return silent_->stopAll();
    stopStream();
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].handle != engine::kNoSound) release(ch);
}

bool SdlAudio::isPlaying(std::string_view sound) const {
    if (!deviceSettled_) return false;
    if (silent_) return silent_->isPlaying(sound);
    if (stream_.sound == sound && streamPlaying()) return true;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].handle != engine::kNoSound && channels_[ch].sound == sound && mix_.Playing(static_cast<int>(ch)))
            return true;
    return false;
}

bool SdlAudio::isPlaying(engine::SoundHandle handle) const {
    if (!deviceSettled_) return false;
    if (silent_) return silent_->isPlaying(handle);
    if (handle != engine::kNoSound && handle == stream_.handle) return streamPlaying();
    return channelOf(handle) >= 0;
}

void SdlAudio::setMasterGain(double gain) {
    std::lock_guard guard(deviceLock_);
    gain_ = std::clamp(gain, 0.0, 1.0);
    if (silent_) silent_->setMasterGain(gain_);
    if (opened_) applyGain();
}

void SdlAudio::applyGain() {
    const int volume = static_cast<int>(std::lround(gain_ * kMixHeadroom * MIX_MAX_VOLUME));
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    mix_.MasterVolume(volume);
#else
    mix_.Volume(-1, volume);
#endif
    // The master volume leaves the streamed music alone: it has its own.
    mix_.VolumeMusic(volume);
}

void SdlAudio::advanceFrame() {
    ++frame_;
#ifdef __EMSCRIPTEN__
    if (opened_ && loaded_ < loadOrder_.size()) load(*sounds_.at(loadOrder_[loaded_++]));
#endif
    if (stream_.waiting && !mix_.PlayingMusic()) startStream();
    if (deviceSettled_ && silent_) silent_->advanceFrame();
}

std::vector<std::string> SdlAudio::playing() const {
    if (!deviceSettled_) return {};
    if (silent_) return silent_->playing();
    std::vector<std::string> out;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].handle != engine::kNoSound && mix_.Playing(static_cast<int>(ch))) out.push_back(channels_[ch].sound);
    if (streamPlaying()) out.push_back(stream_.sound);
    std::sort(out.begin(), out.end());
    return out;
}

bool SdlAudio::audible() const {
    waitForDevice();
    return opened_;
}

std::vector<std::string> SdlAudio::sounds() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : sounds_) out.push_back(name);
    return out;
}

}  // namespace sdl

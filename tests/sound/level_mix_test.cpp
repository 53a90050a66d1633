// Level 1-1 played through by the bot, heard as the desktop mixer mixes it: every sound the game
// started, baked from the real definitions, added up at the mixer's gain. The mixer clips hard past
// full scale, so the loudest moment of a busy level (kills, candies, a power's quake and shield
// over the music) must stay under it.
#ifdef KESTRAVA_HAVE_SDL_AUDIO

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bot/autoplay.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/game_fixture.h"
#include "tools/sound/definitions.h"
#include "tools/sound/render.h"

namespace {

constexpr int kRate = 22050;

struct LevelMix : gametest::GameFixture {};

TEST_F(LevelMix, ALevelPlayedThroughStaysUnderFullScaleAtTheMixersGain) {
    launch("rLevel11", engine::OsKind::Desktop, 480, 720, 1);
    kestrava::Autoplay bot(*world);
    for (int f = 0; f < 2400; ++f) world->step(bot.eventsFor(world->frame() + 1));

    const sound::Library library = sound::loadLibrary(std::string(KESTRAVA_SOURCE_DIR) + "/assets/sounds");
    std::map<std::string, sound::Baked, std::less<>> baked;
    auto bake = [&](const std::string& name) -> const sound::Baked& {
        if (auto it = baked.find(name); it != baked.end()) return it->second;
        for (const auto& e : library.effects)
            if (e.name == name) return baked[name] = sound::renderEffect(e, kRate);
        for (const auto& m : library.music)
            if (m.name == name) return baked[name] = sound::renderMusic(m, kRate);
        ADD_FAILURE() << name << " is played but not defined";
        return baked[name];
    };

    // The voices as the mixer keeps them: a one-shot started twice in one frame is one voice, at
    // most four copies of it at once (the oldest gives way), loops until they are stopped.
    struct Voice {
        std::string sound;
        engine::SoundHandle handle;
        bool loop;
        long long from, to;  // frames
    };
    std::vector<Voice> voices;
    const long long end = world->frame() + 1;
    auto stopWhere = [&](long long frame, auto which) {
        for (auto& v : voices)
            if (v.to > frame && which(v)) v.to = frame;
    };
    std::map<std::string, int> started;
    for (const auto& e : audio.log()) {
        if (e.action == "play" || e.action == "loop") {
            const bool loop = e.action == "loop";
            const sound::Baked& s = bake(e.sound);
            const auto frames = static_cast<long long>(s.frames());
            if (!loop) {
                std::vector<Voice*> copies;
                for (auto& v : voices)
                    if (!v.loop && v.sound == e.sound && v.to > e.frame) copies.push_back(&v);
                if (std::any_of(copies.begin(), copies.end(), [&](const Voice* v) { return v->from == e.frame; })) continue;
                if (copies.size() >= 4) copies.front()->to = e.frame;
            }
            voices.push_back({e.sound, e.handle, loop, e.frame, loop ? end : std::min(end, e.frame + frames)});
            ++started[e.sound];
        } else if (e.action == "stop") {
            stopWhere(e.frame, [&](const Voice& v) { return v.handle == e.handle; });
        } else if (e.action == "stopSound") {
            stopWhere(e.frame, [&](const Voice& v) { return v.sound == e.sound; });
        } else if (e.action == "stopAll") {
            stopWhere(e.frame, [](const Voice&) { return true; });
        }
    }
    // The run was a fight, not a quiet flight.
    EXPECT_GE(started["sndMonsterBlast"], 5);
    EXPECT_GE(started["sndCandyPickup"], 5);
    EXPECT_GE(started["sndIsland"], 1);

    // SDL_mixer scales every voice by its volume in 128ths.
    const double gain = std::lround(sdl::kMixHeadroom * 128) / 128.0;
    std::vector<double> mix(static_cast<std::size_t>(end * kRate / 60), 0.0);
    for (const auto& v : voices) {
        const auto& s = baked.at(v.sound).samples;
        if (s.empty()) continue;
        const auto from = static_cast<std::size_t>(v.from * kRate / 60), to = std::min(mix.size(), static_cast<std::size_t>(v.to * kRate / 60));
        for (std::size_t i = from; i < to; ++i) {
            const std::size_t k = i - from;
            if (!v.loop && k >= s.size()) break;
            mix[i] += gain * s[k % s.size()];
        }
    }
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < mix.size(); ++i)
        if (std::abs(mix[i]) > std::abs(mix[loudest])) loudest = i;
    std::string there;
    for (const auto& v : voices)
        if (v.from * kRate / 60 <= static_cast<long long>(loudest) && v.to * kRate / 60 > static_cast<long long>(loudest))
            there += " " + v.sound;
    EXPECT_LT(std::abs(mix[loudest]), 1.0) << "clips at " << static_cast<double>(loudest) / kRate << " s, where" << there
                                          << " play";
}

}  // namespace

#endif

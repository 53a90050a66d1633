// Turns definitions into samples, and samples into the baked folder the game plays from:
// <name>.wav (mono, 16 bit) for every sound and index.json with each sound's length in frames.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sound/definitions.h"

namespace sound {

constexpr int kFramesPerSecond = 60;

struct Baked {
    std::string name;
    bool loop = false;
    int rate = 44100;
    std::vector<float> samples;  // -1 .. 1

    [[nodiscard]] double seconds() const { return static_cast<double>(samples.size()) / rate; }
    // How many game frames the sound lasts, rounded up: a sound is heard in every frame it reaches.
    [[nodiscard]] long long frames() const {
        return (static_cast<long long>(samples.size()) * kFramesPerSecond + rate - 1) / rate;
    }
};

// A one-shot starts from silence and dies away to silence. A loop is periodic: played round and
// round it is the same as the sound going on, so it has no join to hear; its first sample sits on
// a rising zero crossing. `cycles` renders a loop that many times round on end (the first is
// the baked loop), which is how a test hears it played on.
Baked renderEffect(const Effect& effect, int rate, int cycles = 1);
// A music loop lasts exactly its pattern grid; notes still ringing at its end sound on at its start.
Baked renderMusic(const Music& music, int rate, int cycles = 1);
// One track of a piece on its own, before the mix is levelled: for weighing the tracks against
// each other.
std::vector<float> renderTrack(const Music& music, const Track& track, int rate, int cycles = 1);
// Every sound of the library, effects first, rendered on all cores.
std::vector<Baked> renderLibrary(const Library& library, int rate);

void writeWav(const std::filesystem::path& file, const Baked& sound);
// Reads a mono 16-bit PCM WAV as written by writeWav; throws std::runtime_error otherwise.
Baked readWav(const std::filesystem::path& file);

// Writes every sound's WAV and then index.json into `folder` (created if missing), and deletes
// WAVs of sounds that no longer exist.
void writeBakedFolder(const std::filesystem::path& folder, const std::vector<Baked>& sounds);

}  // namespace sound

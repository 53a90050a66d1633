// kestrava-sound-bake SOURCE OUT [--rate 44100]: renders every sound defined below SOURCE
// (effects.json, instruments.json, music/*.json) into OUT as WAVs with an index.json. A broken
// definition stops the build with a message naming the file and the sound.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/sound/definitions.h"
#include "tools/sound/render.h"

int main(int argc, char** argv) {
    std::string source, out;
    int rate = 44100;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rate" && i + 1 < argc) {
            rate = std::atoi(argv[++i]);
        } else if (source.empty()) {
            source = a;
        } else if (out.empty()) {
            out = a;
        } else {
            // A third folder name is refused by emptying source, which sends control into the
            // usage check below.
            source.clear();
            break;
        }
    }
    // atoi gives 0 for text that is not a number, so "--rate fast" ends here too, together with
    // rates such as 48000.
    if (source.empty() || out.empty() || (rate != 22050 && rate != 44100)) {
        std::cerr << "usage: kestrava-sound-bake SOURCE_FOLDER OUT_FOLDER [--rate 22050|44100]\n";
        return 2;
    }
    const auto began = std::chrono::steady_clock::now();
    try {
        const sound::Library library = sound::loadLibrary(source);
        const auto baked = sound::renderLibrary(library, rate);
        double seconds = 0;
        for (const auto& b : baked) {
            // The peak is the largest sample size on either side of zero. A sound that stays below
            // 0.0001 of full scale counts as silent and stops the build, because it has almost
            // surely been defined wrongly.
            float peak = 0;
            for (float v : b.samples) peak = std::max(peak, std::abs(v));
            if (peak < 1e-4f) {
                // Effects share one file while each piece of music has its own, so the message
                // needs to know which kind this is. Looking the name up is enough, because
                // loadLibrary refuses a piece named like an effect.
                const bool isMusic = std::any_of(library.music.begin(), library.music.end(),
                                                 [&](const sound::Music& m) { return m.name == b.name; });
                std::cerr << "kestrava-sound-bake: " << source << (isMusic ? "/music/" + b.name + ".json" : "/effects.json")
                          << ": " << b.name << ": renders to silence (check its volumes and envelope)\n";
                return 1;
            }
            seconds += b.seconds();
        }
        // Writing waits until the loop above has passed every sound, so a silent one returns
        // before this call has put anything into OUT.
        sound::writeBakedFolder(out, baked);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
        std::cout << "kestrava-sound-bake: " << baked.size() << " sounds, " << static_cast<int>(seconds) << " s of audio at "
                  << rate << " Hz, in " << ms << " ms\n";
    } catch (const std::exception& e) {
        std::cerr << "kestrava-sound-bake: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

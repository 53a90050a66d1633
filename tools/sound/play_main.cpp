// kestrava-play-sound NAME...: plays baked sounds through the game's own mixer code, one after
// the other, so a designer can hear an edit without starting the game.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio.h"

namespace {

// Set by the SIGINT handler and polled by the playing loop; volatile sig_atomic_t is a type a
// signal handler may write.
volatile std::sig_atomic_t interrupted = 0;

void usage() {
    std::cerr << "usage: kestrava-play-sound [--dir FOLDER] [--seconds S] [--list] NAME...\n"
                 "  plays each baked sound once; a looping sound plays twice round (or for S seconds)\n"
                 "  FOLDER holds index.json and the WAVs (default: this build's assets/sounds)\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = KESTRAVA_BAKED_SOUNDS;
    // Zero or less means no override, which is also what atof gives for text that is not a number.
    double seconds = -1;
    bool list = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that lacks its value, as the last argument, falls through to the '-' branch
        // and ends with the usage text and status 2.
        if (a == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--list") {
            list = true;
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            usage();
            return 2;
        } else {
            names.push_back(a);
        }
    }
    if (names.empty() && !list) {
        usage();
        return 2;
    }
    std::signal(SIGINT, [](int) { interrupted = 1; });

    sdl::SdlAudio audio(dir);
    const auto known = audio.sounds();
    if (list) {
        for (const auto& n : known) std::cout << n << "\n";
        // With names as well, --list goes on to play them; past this point names is never empty,
        // which front() below relies on.
        if (names.empty()) return 0;
    }
    if (!audio.audible()) {
        std::cerr << "kestrava-play-sound: no audio device; the WAVs are in " << dir << " (try: play " << dir << "/"
                  << names.front() << ".wav)\n";
        return 1;
    }
    // Every name is checked before the first one plays, so a typo in the last stops the run at
    // once.
    for (const auto& name : names) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            std::cerr << "kestrava-play-sound: no sound '" << name << "' in " << dir << "/index.json\n";
            return 1;
        }
    }
    for (const auto& name : names) {
        // Whether it loops and how long it lasts both come from the index.
        std::ifstream probe(dir + "/index.json");
        const auto doc = nlohmann::json::parse(probe);
        const auto& row = doc["sounds"][name];
        const bool loop = row.value("loop", false);
        // Frames count sixtieths of a second: 90 gives 1.5 s.
        const double length = row.value("frames", 60) / 60.0;
        std::cout << name << (loop ? " (loop, " : " (") << length << " s)" << std::endl;
        const auto handle = audio.playNamed(name, loop);
        // Without --seconds, a 4 s loop gets 8 s; a 1.5 s one-shot gets up to 2.5 s, the extra
        // second being slack, since the wait ends once it stops playing.
        const double limit = seconds > 0 ? seconds : (loop ? 2 * length : length + 1);
        const auto start = std::chrono::steady_clock::now();
        while (!interrupted && audio.isPlaying(handle) &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A sound cut off by the limit or Ctrl-C may still be playing, so it is stopped before the
        // next starts.
        audio.stop(handle);
        if (interrupted) break;
    }
    return 0;
}

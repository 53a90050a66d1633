#include "app/runner.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "core/game.h"
#include "engine/audio.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "platform/headless/input_script.h"

namespace app {

namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// The desktop data folder: $XDG_DATA_HOME/kestrava, else ~/.local/share/kestrava.
std::string defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrava";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kestrava";
    return ".kestrava";
}

int runHeadless(const Options& o, engine::World& world, engine::InputSource& input) {
    const long long frames = o.frames >= 0 ? o.frames : 600;
    std::unique_ptr<headless::RecordingInput> recorder;
    engine::InputSource* source = &input;
    if (!o.record.empty()) {
        recorder = std::make_unique<headless::RecordingInput>(input, o.record);
        source = recorder.get();
    }
    for (long long f = 0; f < frames; ++f) world.step(source->eventsFor(world.frame() + 1));
    if (recorder && !recorder->save()) {
        std::cerr << "kestrava: " << o.record << ": cannot be written\n";
        return 1;
    }
    return 0;
}

}  // namespace

int run(const Options& o) {
    kestrava::Folders folders{envOr("KESTRAVA_ROOT", KESTRAVA_SOURCE_DIR), envOr("KESTRAVA_BAKED", KESTRAVA_BINARY_DIR)};
    kestrava::GameData data;
    headless::Script script;
    try {
        kestrava::loadGameData(data, folders);
        if (!o.input.empty()) script = headless::loadScript(o.input);
    } catch (const std::exception& e) {
        std::cerr << "kestrava: " << e.what() << "\n";
        return 1;
    }

    const std::string saveDir = o.saveDir.empty() ? defaultDataFolder() : o.saveDir;
    engine::IniFileStorage storage(saveDir);
    engine::FixedDevice device(o.os, o.displayW, o.displayH, !o.offline);
    engine::RecordingAudio quiet;
    quiet.loadLengths(folders.sounds() + "/index.json");
    const std::uint64_t seed = o.seed.value_or(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));

    engine::Services services{&quiet, &storage, &device, nullptr};
    engine::World world(data.sprites, data.paths, data.schedules, services, seed);
    std::string first;
    try {
        first = kestrava::installGame(world, folders, kestrava::LaunchOptions{o.room});
        world.start(first);
    } catch (const std::exception& e) {
        std::cerr << "kestrava: " << e.what() << "\n";
        return 1;
    }

    headless::ScriptedInput input(std::move(script));
    int status = 0;
    if (o.headless) {
        status = runHeadless(o, world, input);
    } else {
        std::cerr << "kestrava: this build has no desktop window; run with --headless\n";
        return 1;
    }

    if (!o.dump.empty()) {
        auto doc = world.dump();
        doc["seed"] = seed;
        if (!engine::writeFileAtomically(o.dump, doc.dump(1) + "\n")) {
            std::cerr << "kestrava: " << o.dump << ": cannot be written\n";
            return 1;
        }
    }
    return status;
}

}  // namespace app

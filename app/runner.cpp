#include "app/runner.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/audio.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "game/game.h"
#include "platform/headless/input_script.h"

#include "bot/autoplay.h"

#ifdef KESTRAVA_DESKTOP
#include "platform/sdl/desktop.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_audio.h"
#endif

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

// Everything a run needs that lives as long as the world.
struct Session {
    kestrava::Folders folders;
    kestrava::GameData data;
    headless::Script script;
    std::unique_ptr<engine::IniFileStorage> storage;
    std::unique_ptr<engine::FixedDevice> device;
    engine::RecordingAudio quiet;
#ifdef KESTRAVA_DESKTOP
    sdl::DesktopTextures textures;
    std::unique_ptr<sdl::OffscreenRenderer> offscreen;
    std::unique_ptr<sdl::SdlAudio> speakers;
#endif
};

int runHeadless(const Options& o, engine::World& world, engine::InputSource& input, Session& s) {
    const long long frames = o.frames >= 0 ? o.frames : 600;
    std::unique_ptr<headless::RecordingInput> recorder;
    engine::InputSource* source = &input;
    if (!o.record.empty()) {
        recorder = std::make_unique<headless::RecordingInput>(input, o.record);
        source = recorder.get();
    }
    auto shoot = [&]() -> bool {
        for (const auto& shot : o.shots) {
            if (shot.frame != world.frame()) continue;
#ifdef KESTRAVA_DESKTOP
            engine::DrawList list;
            world.draw(list);
            if (!s.offscreen->renderPng(list, shot.file)) {
                std::cerr << "kestrava: " << shot.file << ": " << s.offscreen->error() << "\n";
                return false;
            }
#else
            (void)s;
            std::cerr << "kestrava: this build cannot draw screenshots\n";
            return false;
#endif
        }
        return true;
    };
    if (!shoot()) return 1;  // a screenshot --at 0 shows the world as it starts
    for (long long f = 0; f < frames; ++f) {
        world.step(source->eventsFor(world.frame() + 1));
        if (!shoot()) return 1;
    }
    if (recorder && !recorder->save()) {
        std::cerr << "kestrava: " << o.record << ": cannot be written\n";
        return 1;
    }
    return 0;
}

#ifdef KESTRAVA_DESKTOP
int runWindow(const Options& o, engine::World& world, engine::InputSource& input, Session& s,
              const std::string& dataFolder, bool scripted) {
    std::string recorded = headless::kRecordingHeader;
    sdl::DesktopOptions d;
    d.scale = o.scale;
    d.fullscreen = o.fullscreen;
    d.atlasFolder = s.folders.atlas();
    d.screenshotFolder = dataFolder;
    d.textures = &s.textures;
    d.script = scripted ? &input : nullptr;
    d.frames = o.frames;
    if (!o.record.empty())
        d.onInput = [&](long long frame, const std::vector<engine::InputEvent>& events) {
            for (const auto& e : events) recorded += headless::formatEvent(frame, e) + "\n";
        };
    const int status = sdl::runDesktop(world, d);
    if (!o.record.empty() && !engine::writeFileAtomically(o.record, recorded)) {
        std::cerr << "kestrava: " << o.record << ": cannot be written\n";
        return 1;
    }
    return status;
}
#endif

}  // namespace

int run(const Options& o) {
    Session s;
    s.folders = {envOr("KESTRAVA_ROOT", KESTRAVA_SOURCE_DIR), envOr("KESTRAVA_BAKED", KESTRAVA_BINARY_DIR)};
    try {
        kestrava::loadGameData(s.data, s.folders);
        if (!o.input.empty()) s.script = headless::loadScript(o.input);
    } catch (const std::exception& e) {
        std::cerr << "kestrava: " << e.what() << "\n";
        return 1;
    }
#ifndef KESTRAVA_DESKTOP
    if (!o.headless) {
        std::cerr << "kestrava: this build has no desktop window; run with --headless\n";
        return 1;
    }
#endif

    const std::string dataFolder = defaultDataFolder();
    s.storage = std::make_unique<engine::IniFileStorage>(o.saveDir.empty() ? dataFolder : o.saveDir);
    // Desktops and browsers count as a 480 x 720 display whatever the window is.
    s.device = std::make_unique<engine::FixedDevice>(o.os, o.displayW, o.displayH, !o.offline);
    s.quiet.loadLengths(s.folders.sounds() + "/index.json");
    const std::uint64_t seed = o.seed.value_or(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));

    engine::Services services{&s.quiet, s.storage.get(), s.device.get(), nullptr};
#ifdef KESTRAVA_DESKTOP
    if (o.headless && !o.shots.empty()) {
        s.offscreen = std::make_unique<sdl::OffscreenRenderer>(s.data.sprites, s.folders.atlas());
        services.textures = s.offscreen.get();
    } else if (!o.headless) {
        services.textures = &s.textures;
        s.speakers = std::make_unique<sdl::SdlAudio>(s.folders.sounds());
        services.audio = s.speakers.get();
    }
#endif
    engine::World world(s.data.sprites, s.data.paths, s.data.schedules, services, seed);
    try {
        world.start(kestrava::installGame(world, s.folders, kestrava::LaunchOptions{o.room}));
    } catch (const std::exception& e) {
        std::cerr << "kestrava: " << e.what() << "\n";
        return 1;
    }

    headless::ScriptedInput script(std::move(s.script));
    // The bot steers through the same touches a player gives, in place of a script.
    std::unique_ptr<kestrava::Autoplay> bot;
    if (o.autoplay) bot = std::make_unique<kestrava::Autoplay>(world);
    engine::InputSource& input = bot ? static_cast<engine::InputSource&>(*bot) : script;
    int status = 0;
    if (o.headless) {
        status = runHeadless(o, world, input, s);
    } else {
#ifdef KESTRAVA_DESKTOP
        status = runWindow(o, world, input, s, dataFolder, o.autoplay || !o.input.empty());
#endif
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

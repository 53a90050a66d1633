#include "app/runner.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "app/front_ends.h"
#include "engine/audio.h"
#include "engine/run_together.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "game/game.h"
#include "platform/headless/input_script.h"
#include "platform/headless/simulated_services.h"

#include "bot/autoplay.h"

namespace app {

namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// Where the game's files are: beside an installed game (its prefix's share/kestrava, found from
// where the running program lies), else the trees it was built from. KESTRAVA_ROOT and
// KESTRAVA_BAKED go over both.
kestrava::Folders gameFolders() {
    kestrava::Folders f{KESTRAVA_SOURCE_DIR, KESTRAVA_BINARY_DIR};
#ifdef KESTRAVA_INSTALLED_DATA
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::string installed = (self.parent_path() / KESTRAVA_INSTALLED_DATA).lexically_normal().string();
        if (std::filesystem::is_directory(installed + "/data", ec)) f = {installed, installed};
    }
#endif
    return {envOr("KESTRAVA_ROOT", f.root), envOr("KESTRAVA_BAKED", f.baked)};
}

// The desktop data folder: $XDG_DATA_HOME/kestrava, else ~/.local/share/kestrava.
std::string defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrava";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kestrava";
    return ".kestrava";
}

}  // namespace

// The desktop's settings folder: $XDG_CONFIG_HOME/kestrava, else ~/.config/kestrava.
std::string defaultConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrava";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/kestrava";
    return ".kestrava";
}

namespace {

// A script and the bot at once: each frame gives the script's events, then the bot's. The bot touches
// the screen only while the ship can be dragged, so a script can walk through the menus into a level
// and leave the flying to the bot.
class ScriptAndBot : public engine::InputSource {
public:
    ScriptAndBot(engine::InputSource& script, engine::InputSource& bot) : script_(script), bot_(bot) {}
    std::vector<engine::InputEvent> eventsFor(long long frame) override {
        std::vector<engine::InputEvent> out = script_.eventsFor(frame);
        const std::vector<engine::InputEvent> steered = bot_.eventsFor(frame);
        out.insert(out.end(), steered.begin(), steered.end());
        return out;
    }

private:
    engine::InputSource& script_;
    engine::InputSource& bot_;
};

// Everything a run needs that lives as long as the world. It is kept on the heap: a browser page's
// front end hands the world to the page's frame callback and its run never comes back, and what
// the run kept on the stack is not kept for it.
struct Session {
    kestrava::Folders folders;
    kestrava::GameData data;
    headless::Script script;
    headless::ServiceScript phoneScript;
    std::unique_ptr<engine::PlatformServices> platform;
    std::unique_ptr<engine::FrontEnd> frontEnd;
    std::unique_ptr<engine::Storage> storage;
    std::unique_ptr<engine::FixedDevice> device;
    engine::RecordingAudio quiet;
    std::unique_ptr<engine::Storage> settings;  // the player's settings (none in a headless run)
    std::unique_ptr<engine::World> world;
    std::unique_ptr<headless::ScriptedInput> scripted;
    std::unique_ptr<kestrava::Autoplay> bot;
    std::unique_ptr<ScriptAndBot> both;
    headless::InputRecording recording;
    // Every room, read and checked on the loader's thread while the start-up room plays.
    std::promise<engine::RoomBook> roomsRead;
    std::future<engine::RoomBook> rooms = roomsRead.get_future();
    bool roomsTaken = false;
};

// Whether a run leaves its plain memory to the system at its end: release builds do, while builds
// that look for leaks, and debug builds, free everything.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define KESTRAVA_LOOKS_FOR_LEAKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTRAVA_LOOKS_FOR_LEAKS 1
#endif
#if defined(NDEBUG) && !defined(KESTRAVA_LOOKS_FOR_LEAKS) && !defined(__EMSCRIPTEN__)
constexpr bool kLeavesMemory = true;
#else
constexpr bool kLeavesMemory = false;
#endif

// A run's end. What has effects ends first, in order: the saves are written and renamed, the
// settings kept, the front end shut, the services' log closed. The rest is plain memory (the world,
// the game's data, the bot), and freeing it takes longer than a whole level's start-up work of
// some runs: a release build leaves it to the system to take back with the process, still held
// (a leak checker sees it as reachable). So too the storages once their writes are on the disk:
// their writers, idle from then on, end with the process (waking one only to end it can take a
// fifth of a millisecond).
void endSession(std::unique_ptr<Session> session) {
    if (kLeavesMemory) {
        for (const auto* files : {session->settings.get(), session->storage.get()})
            if (files) files->finishWrites();
    } else {
        session->settings.reset();
        session->storage.reset();
    }
    session->frontEnd.reset();
    session->platform.reset();
    if (kLeavesMemory) {
        static auto* left = new std::vector<Session*>;
        left->push_back(session.release());
    }
}

}  // namespace

int run(const Options& o) {
    prepareProcess(o);
    auto session = std::make_unique<Session>();
    Session& s = *session;
    s.folders = gameFolders();
    std::string failed;
    auto load = [&] {
        try {
            kestrava::loadGameData(s.data, s.folders);
            if (!o.input.empty()) s.script = headless::loadScript(o.input);
            if (!o.services.empty()) s.phoneScript = headless::loadServiceScript(o.services);
        } catch (const std::exception& e) {
            failed = e.what();
        }
    };
    const std::string dataFolder = defaultDataFolder();
    kestrava::LaunchOptions launch{o.room};
#ifdef __EMSCRIPTEN__
    load();  // a browser page has one thread
    if (failed.empty()) s.frontEnd = makeFrontEnd(o, s.data, s.folders, dataFolder);
#else
    // The game's data loads on a thread of its own while the front end gets ready (the desktop
    // connects to its display): the two slowest parts of start-up, side by side. The front end only
    // keeps a hold of the data until its run. The start-up room needs nothing more (the rooms'
    // pictures, kinds and paths, the save): its frames begin while the same thread reads and checks
    // every other room, and it takes them as it leaves.
    std::promise<void> loaded;
    struct Joined {
        std::thread thread;
        ~Joined() {
            if (thread.joinable()) thread.join();
        }
    } loader{engine::startBeside([&] {
        load();
        loaded.set_value();
        if (!failed.empty()) return;
        try {
            s.roomsRead.set_value(kestrava::readRooms(s.data.sprites, s.data.paths, s.folders, o.room, &s.data.rooms));
        } catch (...) {
            s.roomsRead.set_exception(std::current_exception());
        }
    })};
    s.frontEnd = makeFrontEnd(o, s.data, s.folders, dataFolder);
    if (s.frontEnd) s.frontEnd->prepare();
    // The sounds' lengths need none of the game's data: they are read while the loader reads it.
    s.quiet.loadLengths(s.folders.sounds() + "/index.json");
    loaded.get_future().wait();
    launch.rooms = [&s] {
        s.roomsTaken = true;
        return s.rooms.get();
    };
#endif
    if (!failed.empty()) {
        std::cerr << "kestrava: " << failed << "\n";
        return 1;
    }
    if (!s.frontEnd) return 1;
    s.storage = s.frontEnd->storage(o.saveDir.empty() ? dataFolder : o.saveDir);
    // The player's settings are read and kept by a window the player plays in. A headless run and a
    // run that plays or records an input script start from the defaults and keep nothing, so that a
    // script plays the same wherever it is replayed (the flashes switch tilts the view).
    if (!o.headless && o.input.empty() && o.record.empty()) s.settings = s.frontEnd->storage(defaultConfigFolder());
    // Desktops and browsers count as a 480 x 720 display whatever the window is.
    s.device = std::make_unique<engine::FixedDevice>(o.os, o.displayW, o.displayH, !o.offline);
#ifdef __EMSCRIPTEN__
    s.quiet.loadLengths(s.folders.sounds() + "/index.json");
#endif
    // A phone's services are simulated on this machine; a desktop has its browser and nothing more.
    if (o.os == engine::OsKind::Ios || o.os == engine::OsKind::Android) {
        auto phone = std::make_unique<headless::SimulatedServices>(std::move(s.phoneScript));
        if (!o.servicesLog.empty() && !phone->logTo(o.servicesLog)) {
            std::cerr << "kestrava: " << o.servicesLog << ": cannot be written\n";
            return 1;
        }
        s.platform = std::move(phone);
    } else {
        s.platform = makeDesktopServices();
    }
    const std::uint64_t seed = o.seed.value_or(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));

    engine::Audio* audio = s.frontEnd->audio();
    engine::Services services{audio ? audio : &s.quiet, s.storage.get(), s.device.get(), s.frontEnd->textures(),
                              s.platform.get(), s.settings.get()};
    s.world = std::make_unique<engine::World>(s.data.sprites, s.data.paths, s.data.schedules, services, seed);
    engine::World& world = *s.world;
    try {
        world.start(kestrava::installGame(world, s.folders, launch));
    } catch (const std::exception& e) {
        std::cerr << "kestrava: " << e.what() << "\n";
        return 1;
    }

    s.scripted = std::make_unique<headless::ScriptedInput>(std::move(s.script));
    // The bot steers through the same touches a player gives; with a script as well, the script's
    // touches come first in every frame.
    if (o.autoplay) s.bot = std::make_unique<kestrava::Autoplay>(world);
    if (s.bot && !o.input.empty()) s.both = std::make_unique<ScriptAndBot>(*s.scripted, *s.bot);
    engine::InputSource& input = s.both  ? static_cast<engine::InputSource&>(*s.both)
                                 : s.bot ? static_cast<engine::InputSource&>(*s.bot)
                                         : *s.scripted;
    engine::FrontEndRun how{&input, o.frames, nullptr};
    if (!o.record.empty())
        how.onInput = [&s](long long frame, const std::vector<engine::InputEvent>& events) {
            s.recording.add(frame, events);
        };
    int status = 0;
    try {
        status = s.frontEnd->run(world, how);
        // A run that ended in the start-up room (a few frames asked for) still fails on a broken
        // room, as one that went on would have.
        if (launch.rooms && !s.roomsTaken) s.rooms.get();
    } catch (const std::exception& e) {
        std::cerr << "kestrava: " << e.what() << "\n";
        return 1;
    }
    if (!o.record.empty() && !engine::writeFileAtomically(o.record, s.recording.text())) {
        std::cerr << "kestrava: " << o.record << ": cannot be written\n";
        status = 1;
    }

    if (!o.dump.empty()) {
        auto doc = world.dump();
        doc["seed"] = seed;
        if (!engine::writeFileAtomically(o.dump, doc.dump(1) + "\n")) {
            std::cerr << "kestrava: " << o.dump << ": cannot be written\n";
            return 1;
        }
    }
#ifndef __EMSCRIPTEN__
    if (loader.thread.joinable()) loader.thread.join();
#endif
    endSession(std::move(session));
    return status;
}

}  // namespace app

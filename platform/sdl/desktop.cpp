#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <memory>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/window.h"

namespace sdl {

namespace {

// The desktop's loop: the window's events, the steps the clock has covered, the frame; then a wait
// for the next step.
void runLoop(GameWindow& window) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 prev = SDL_GetPerformanceCounter();
    while (window.running()) {
        window.pollEvents();
        if (!window.running()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const int steps = window.advance(static_cast<double>(now - prev) / freq);
        prev = now;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - prev) / freq;
        const double ahead = kStep - window.lag() - spent;
        // Vertical sync has already waited when present took a while.
        if ((!window.vsync() || spent < 0.002 || steps == 0) && ahead > 0.001)
            SDL_Delay(static_cast<Uint32>(ahead * 1000));
    }
}

}  // namespace

int runDesktop(engine::World& world, const DesktopOptions& options) {
    GameWindow window(world, options);
    if (!window.open()) return 1;
    runLoop(window);
    return 0;
}

DesktopFrontEnd::DesktopFrontEnd(DesktopOptions options, const std::string& soundsFolder)
    : options_(std::move(options)), speakers_(std::make_unique<SdlAudio>(soundsFolder)) {}

DesktopFrontEnd::~DesktopFrontEnd() {
    if (displayStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The window's own start (GameWindow::open) then only counts one more user of the display, and
// says what is wrong when it cannot be had.
void DesktopFrontEnd::prepare() {
    if (!displayStarted_) displayStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

engine::Audio* DesktopFrontEnd::audio() { return speakers_.get(); }

int DesktopFrontEnd::run(engine::World& world, const engine::FrontEndRun& how) {
    DesktopOptions o = options_;
    o.textures = &textures_;
    o.script = how.input;
    o.frames = how.frames;
    o.onInput = how.onInput;
    o.finished = [](engine::World& w) { return w.closing(); };
    return runDesktop(world, o);
}

}  // namespace sdl

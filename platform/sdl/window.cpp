#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/sdl/atlas_textures.h"
#include "platform/sdl/desktop_input.h"
#include "platform/sdl/draw_renderer.h"
#include "platform/sdl/png_file.h"

namespace sdl {

namespace {

// When the program started (static initialisation runs before main): KESTRAVA_STARTUP_TRACE=1
// prints how long the first frame took to reach the screen.
const auto kLaunch = std::chrono::steady_clock::now();
// After a stall (a dragged window, a breakpoint) the game does not race to catch up.
constexpr int kMaxStepsPerDraw = 5;

std::string screenshotName(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path base = std::filesystem::path(folder) / (std::string("kestrava-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(base); ++n)
        base = std::filesystem::path(folder) / (std::string("kestrava-") + stamp + "-" + std::to_string(n) + ".png");
    return base.string();
}

// Linux lists its graphics devices in /dev/dri; elsewhere there is always one worth using.
bool hasGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        (void)e;
        return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

GameWindow::GameWindow(engine::World& world, const DesktopOptions& o)
    : world_(world), o_(o), keys_(o.gamepad, o.onGamepad) {}

GameWindow::~GameWindow() { close(); }

bool GameWindow::open() {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "kestrava: no display for the window: " << SDL_GetError() << "\n";
        return false;
    }
    // A machine without a graphics device renders OpenGL in software too (and loads a compiler to do
    // it); SDL's own software renderer is then lighter and starts faster. SDL_RENDER_DRIVER decides
    // when it is set.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool softwareOnly = !(chosen && *chosen) && !hasGraphicsDevice();
    if (softwareOnly) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int scale = std::max(1, o_.scale);
    const int width = static_cast<int>(world_.view().portW) * scale, height = static_cast<int>(world_.view().portH) * scale;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (o_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifndef __EMSCRIPTEN__
    // The atlas index of the scale a window of that size draws at is read while the window and its
    // renderer are made (a few milliseconds each); a whole screen or a finer display reads its own.
    // A browser page has one thread: it reads the index when the atlas is chosen.
    earlyFolder_ = o_.fullscreen ? "" : atlasFolderFor(width, height);
    if (!earlyFolder_.empty())
        earlyIndex_ = std::async(std::launch::async, [folder = earlyFolder_] { return art::AtlasIndex::load(folder); });
#endif
    window_ = SDL_CreateWindow("Kestrava", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        std::cerr << "kestrava: cannot open the window: " << SDL_GetError() << "\n";
        return false;
    }
    if (!softwareOnly) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::cerr << "kestrava: cannot draw in the window: " << SDL_GetError() << "\n";
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    chooseAtlas();
    if (const char* times = SDL_getenv("KESTRAVA_FRAME_TIMES"); times && *times) {
        frameTimes_ = std::fopen(times, "w");
        if (!frameTimes_) std::cerr << "kestrava: " << times << ": cannot be written\n";
    }
    return true;
}

// The first frame is shown without the gamepads: finding them scans the machine's input devices.
// One plugged in already is found before the next frame's input, as it would have been.
void GameWindow::afterFirstFrame() {
    if (!keys_.openGamepads(o_.gamepadMappings)) std::cerr << "kestrava: no gamepads: " << keys_.error() << "\n";
    else if (!keys_.error().empty()) std::cerr << "kestrava: " << keys_.error() << "\n";
}

void GameWindow::close() {
    // A window the player resized keeps the nearest whole scale for next time; the full screen
    // leaves the scale as it was.
    if (window_ && o_.onClose && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const double fits = std::min(w / world_.view().portW, h / world_.view().portH);
        o_.onClose(std::max(1, static_cast<int>(std::lround(fits))));
    }
    if (o_.textures) o_.textures->attach(nullptr);
    drawer_.reset();
    atlas_.reset();
    if (frameTimes_) std::fclose(frameTimes_);
    frameTimes_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The atlas scale that suits the window's pixels; a larger window (or the whole screen) takes
// the finer pictures.
std::string GameWindow::atlasFolderFor(int outW, int outH) const {
    if (o_.atlasFolder.empty()) return "";
    const auto place = fitPort(world_.view().portW, world_.view().portH, outW, outH);
    return art::chooseScaleFolder(o_.atlasFolder, place.pixels * world_.view().portW / std::max(1.0, world_.view().w));
}

void GameWindow::chooseAtlas() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const std::string folder = atlasFolderFor(outW, outH);
    if (drawer_ && folder == atlasScaleFolder_) return;
    if (o_.textures) o_.textures->attach(nullptr);
    drawer_.reset();
    atlas_.reset();
    atlasScaleFolder_ = folder;
    if (!folder.empty()) {
        try {
            const bool readEarly = earlyIndex_.valid() && folder == earlyFolder_;
            atlas_ = std::make_unique<AtlasTextures>(renderer_, world_.sprites(),
                                                     readEarly ? earlyIndex_.get() : art::AtlasIndex::load(folder));
        } catch (const std::exception& e) {
            std::cerr << "kestrava: " << e.what() << "\n";
        }
    } else if (!o_.atlasFolder.empty()) {
        std::cerr << "kestrava: no baked atlas in \"" << o_.atlasFolder << "\"; pictures are left out\n";
    }
    drawer_ = std::make_unique<DrawListRenderer>(renderer_, world_.sprites(), atlas_.get());
    try {
        drawer_->setFonts(loadFontBook(fontBookBeside(o_.atlasFolder)));
    } catch (const std::exception& e) {
        std::cerr << "kestrava: " << e.what() << "\n";
    }
    // The pages the world asked for before the first frame (the next room's, as it starts) are read
    // ahead once that frame draws from the atlas or is shown, not before: making a software texture
    // for one clears all of its memory on this thread, some 10 ms for a full page, which a first
    // frame that draws none of them need not wait for.
    if (atlas_ && !presented_) atlas_->holdReadAhead();
    if (o_.textures) o_.textures->attach(atlas_.get());
}

void GameWindow::toDisplay(double wx, double wy, double& dx, double& dy) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const double pw = world_.view().portW, ph = world_.view().portH;
    const auto place = fitPort(pw, ph, w, h);
    dx = std::clamp((wx - place.x) / place.pixels, 0.0, pw);
    dy = std::clamp((wy - place.y) / place.pixels, 0.0, ph);
}

void GameWindow::touch(engine::InputEvent::Type type, double wx, double wy) {
    engine::InputEvent ev;
    ev.type = type;
    toDisplay(wx, wy, ev.x, ev.y);
    lastX_ = ev.x;
    lastY_ = ev.y;
    pending_.push_back(ev);
}

void GameWindow::handle(const SDL_Event& e) {
    using T = engine::InputEvent::Type;
    // The keyboard's and the gamepads' keys first; what they leave (F11, F12...) is the window's.
    if (keys_.handle(e, pending_)) return;
    switch (e.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The game hears of it first (a level pauses), then a drag that leaves with the
                // focus, which would never see its release, is let go.
                pending_.push_back({T::FocusLost, 0, 0, engine::Key::Left});
                // Keys held as the focus goes would never see their release.
                keys_.releaseAll(pending_);
                if (held_ || fingerDown_) {
                    pending_.push_back({T::Release, lastX_, lastY_, engine::Key::Left});
                    if (held_) SDL_CaptureMouse(SDL_FALSE);
                    held_ = fingerDown_ = false;
                }
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                pending_.push_back({T::FocusGained, 0, 0, engine::Key::Left});
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                chooseAtlas();
                redraw_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                redraw_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || held_ || fingerDown_) break;
            held_ = true;
            SDL_CaptureMouse(SDL_TRUE);
            touch(T::Press, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && held_) touch(T::Move, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !held_) break;
            held_ = false;
            SDL_CaptureMouse(SDL_FALSE);
            touch(T::Release, e.button.x, e.button.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            const double wx = e.tfinger.x * w, wy = e.tfinger.y * h;
            // One finger steers; a second one is ignored until the first lifts.
            if (e.type == SDL_FINGERDOWN && !fingerDown_ && !held_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                touch(T::Press, wx, wy);
            } else if (e.type == SDL_FINGERMOTION && fingerDown_ && e.tfinger.fingerId == finger_) {
                touch(T::Move, wx, wy);
            } else if (e.type == SDL_FINGERUP && fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                touch(T::Release, wx, wy);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_F12) {
                screenshotAsked_ = redraw_ = true;
            } else if (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                       (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                if (o_.onFullscreen) o_.onFullscreen(!full);
            } else if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                pending_.push_back({T::Back, 0, 0, engine::Key::Left});
            }
            break;
        default: break;
    }
}

void GameWindow::saveScreenshot(const PortPlacement& place) {
    const int w = static_cast<int>(std::lround(world_.view().portW * place.pixels));
    const int h = static_cast<int>(std::lround(world_.view().portH * place.pixels));
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return;
    const SDL_Rect port{static_cast<int>(place.x), static_cast<int>(place.y), w, h};
    std::error_code ec;
    std::filesystem::create_directories(o_.screenshotFolder.empty() ? "." : o_.screenshotFolder, ec);
    const std::string file = screenshotName(o_.screenshotFolder.empty() ? "." : o_.screenshotFolder);
    std::string why;
    if (SDL_RenderReadPixels(renderer_, &port, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) why = SDL_GetError();
    if (why.empty() && savePng(shot, file, why))
        std::cout << "kestrava: screenshot " << file << "\n";
    else
        std::cerr << "kestrava: " << file << ": the screenshot cannot be saved: " << why << "\n";
    SDL_FreeSurface(shot);
}

void GameWindow::drawFrame() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    world_.draw(list_);
    const auto place = fitPort(list_.portW, list_.portH, outW, outH);
    drawer_->render(list_, place);
    if (screenshotAsked_) {
        screenshotAsked_ = false;
        saveScreenshot(place);
    }
    SDL_RenderPresent(renderer_);
    const bool first = !presented_;
    presented_ = true;
    if (first)
        if (const char* trace = SDL_getenv("KESTRAVA_STARTUP_TRACE"); trace && *trace == '1')
            std::cerr << "kestrava: first frame on screen "
                      << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLaunch).count()
                      << " ms after launch (" << (atlas_ ? atlas_->loadedPages() : 0) << " atlas pages loaded)\n";
    // The pages held back start reading ahead (the logo's, after the first frame) before the
    // gamepads are looked for.
    if (atlas_) atlas_->takeReadAhead();
    if (first) afterFirstFrame();
}

int GameWindow::advance(double seconds) {
    const auto began = std::chrono::steady_clock::now();
    const long long pagesBefore = atlas_ ? atlas_->pagesMade() : 0;
    lag_ += std::min(0.25, seconds);
    int steps = 0;
    while (lag_ >= kStep && steps < kMaxStepsPerDraw && running_) {
        std::vector<engine::InputEvent> events;
        events.swap(pending_);
        const long long frame = world_.frame() + 1;
        if (o_.script)
            for (const auto& ev : o_.script->eventsFor(frame)) events.push_back(ev);
        if (o_.onInput) o_.onInput(frame, events);
        world_.step(events);
        lag_ -= kStep;
        ++steps;
        if (o_.frames >= 0 && ++stepped_ >= o_.frames) running_ = false;
        if (o_.finished && o_.finished(world_)) running_ = false;
    }
    if (steps == kMaxStepsPerDraw) lag_ = std::min(lag_, kStep);
    // A new frame is drawn once per step (or when the window needs it again); in between, nothing
    // is drawn rather than the same picture over and over.
    if (steps > 0 || redraw_) {
        redraw_ = false;
        drawFrame();
        // The frame's time on this thread (its steps, drawing it, showing it and the pages taken
        // after), its room and room frame, and the atlas pages made into textures meanwhile.
        if (frameTimes_)
            std::fprintf(frameTimes_, "%s %lld %.3f %lld\n", world_.roomName().c_str(), world_.roomFrame(),
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(),
                         (atlas_ ? atlas_->pagesMade() : 0) - pagesBefore);
    }
    return steps;
}

void GameWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

}  // namespace sdl

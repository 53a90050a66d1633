// The game's window, whatever drives it: it opens the SDL window and renderer, turns the window's
// events into the game's input, runs the fixed 60-a-second steps that the time given to it covers,
// and draws the frame. The desktop drives it from its own loop, a browser page from its frame
// callback.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "atlas/atlas_index.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/world.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/desktop_input.h"

namespace sdl {

class AtlasTextures;
class DrawListRenderer;
struct PortPlacement;

// The game's fixed step: the same on every front end.
inline constexpr double kStep = 1.0 / 60;

class GameWindow {
public:
    GameWindow(engine::World& world, const DesktopOptions& o);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False (after a message) when no window or renderer can be had.
    bool open();
    // Takes in the window's events since the last call.
    void pollEvents();
    // Lets `seconds` of time pass: runs the steps they cover (at most a few after a stall, so the
    // game does not race to catch up) and draws when a step ran or the window needs it. Returns the
    // number of steps run.
    int advance(double seconds);
    // False once the window is closed, the frame count is reached or the game closes itself.
    [[nodiscard]] bool running() const { return running_; }
    // Time given but not yet stepped, under one step.
    [[nodiscard]] double lag() const { return lag_; }
    [[nodiscard]] bool vsync() const { return vsync_; }

private:
    void close();
    void chooseAtlas();
    // The atlas scale folder that suits an output of that many pixels.
    [[nodiscard]] std::string atlasFolderFor(int outW, int outH) const;
    void afterFirstFrame();
    void handle(const SDL_Event& e);
    void drawFrame();
    void saveScreenshot(const PortPlacement& place);
    // Window points to display pixels, with the bars taken off and the finger kept on the display.
    void toDisplay(double wx, double wy, double& dx, double& dy) const;
    void touch(engine::InputEvent::Type type, double wx, double wy);

    engine::World& world_;
    const DesktopOptions& o_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    std::string atlasScaleFolder_;
    std::string earlyFolder_;                    // the scale folder whose index is read as the window opens
    std::future<art::AtlasIndex> earlyIndex_;
    std::unique_ptr<AtlasTextures> atlas_;
    std::unique_ptr<DrawListRenderer> drawer_;
    engine::DrawList list_;
    std::vector<engine::InputEvent> pending_;
    DesktopInput keys_;
    bool running_ = true, held_ = false, screenshotAsked_ = false, presented_ = false, redraw_ = true;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    double lastX_ = 0, lastY_ = 0;  // display pixels of the held touch
    double lag_ = kStep;            // the first frame runs at once
    long long stepped_ = 0;
    // KESTRAVA_FRAME_TIMES=FILE: a line for every frame drawn (see advance), for
    // scripts/measure-desktop.sh.
    std::FILE* frameTimes_ = nullptr;
};

}  // namespace sdl

// The desktop window: a 480 x 720 portrait window (or a multiple of it, or the whole screen with
// bars), the game stepped at a fixed 60 frames a second, drawing on vertical sync, the mouse as the
// finger, the keyboard and gamepads as the game's keys (desktop_input.h); the window's focus
// comes and goes as input events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/front_end.h"
#include "engine/input.h"
#include "engine/world.h"

namespace sdl {

// The world's texture service on the desktop. The world needs it when it is made, before the
// window exists: put one in the world's Services, pass it in DesktopOptions, and it forwards to the
// window's atlas while the window is open. A prefetch asked for before the window opens (the
// start-up room's, as the world starts) is kept and handed on when the atlas comes.
class DesktopTextures : public engine::TextureCache {
public:
    void releaseAll() override {
        if (target_) target_->releaseAll();
    }
    void warm(engine::SpriteId sprite) override {
        if (target_) target_->warm(sprite);
    }
    void prefetch(engine::SpriteId sprite) override {
        if (target_) target_->prefetch(sprite);
        else early_.push_back(sprite);
    }
    void prefetchFamily(std::string_view family) override {
        if (target_) target_->prefetchFamily(family);
        else earlyFamilies_.emplace_back(family);
    }
    void attach(engine::TextureCache* target) {
        target_ = target;
        if (!target_) return;
        for (engine::SpriteId s : early_) target_->prefetch(s);
        for (const auto& f : earlyFamilies_) target_->prefetchFamily(f);
        early_.clear();
        earlyFamilies_.clear();
    }

private:
    engine::TextureCache* target_ = nullptr;
    std::vector<engine::SpriteId> early_;
    std::vector<std::string> earlyFamilies_;
};

struct DesktopOptions {
    int scale = 1;                 // window of scale x 480 x 720
    bool fullscreen = false;       // the whole screen, the portrait port centred between bars
    std::string atlasFolder;       // the baked atlas root, holding one folder per scale
    std::string screenshotFolder;  // F12 writes kestrava-<date>-<time>.png here
    DesktopTextures* textures = nullptr;
    // Every frame's input just before the frame runs (for --record).
    std::function<void(long long frame, const std::vector<engine::InputEvent>&)> onInput;
    engine::InputSource* script = nullptr;  // scripted events, played after the live ones (--input)
    long long frames = -1;                  // stop after this many frames; -1: until the window closes
    std::function<bool(engine::World&)> finished;  // true once the game closes itself (back on the main menu)
    std::string gamepad;                           // the GUID of the gamepad the player chose last time
    std::string gamepadMappings;                   // a file of extra gamepad mappings, read when it exists
    std::function<void(const std::string& guid)> onGamepad;  // the player took up another gamepad
    std::function<void(bool full)> onFullscreen;             // F11 or Alt+Enter turned the full screen on or off
    std::function<void(int scale)> onClose;                  // the window's scale as it closes (the nearest whole one)
};

// Runs the started world in a window until it is closed. Returns 0 on a clean close, 1 (with a
// message) when no window can be opened.
int runDesktop(engine::World& world, const DesktopOptions& options);

class SdlAudio;

// The window as the game's front end: it brings the speakers and the window's picture store.
class DesktopFrontEnd : public engine::FrontEnd {
public:
    // `options` says how the window looks; the run fills in its input, frames and textures.
    DesktopFrontEnd(DesktopOptions options, const std::string& soundsFolder);
    ~DesktopFrontEnd() override;
    engine::Audio* audio() override;
    engine::TextureCache* textures() override { return &textures_; }
    // Connects to the display (the window opens in run()).
    void prepare() override;
    int run(engine::World& world, const engine::FrontEndRun& how) override;

private:
    DesktopOptions options_;
    DesktopTextures textures_;
    std::unique_ptr<SdlAudio> speakers_;
    bool displayStarted_ = false;
};

}  // namespace sdl

// The window as the player left it, kept in the settings file between runs: its scale, the full
// screen and the gamepad chosen. What the command line asks (--scale, --fullscreen) goes over what
// is kept for that run and is not kept itself; what the player changes while playing (a resized
// window, F11, another gamepad taken up) is kept at once, beside the game, never waited on in a frame.
// A settings file that is missing, damaged or unreadable gives the defaults and the game plays on.
#pragma once

#include <memory>
#include <string>

#include "engine/storage.h"
#include "platform/sdl/desktop.h"

namespace sdl {

struct KeptWindow {
    std::shared_ptr<engine::IniFileStorage> file;  // the settings folder's files; lives as long as the window's hooks
    std::string name;                              // the settings file in it
    std::string section;                           // the section of the settings
};

// What the command line asked of the window for this run.
struct WindowAsked {
    bool scale = false;       // --scale N: a window of that scale (and not the full screen, unless asked too)
    bool fullscreen = false;  // --fullscreen
};

// Lays the kept window over `o` where the command line did not ask otherwise, and sets o's onClose,
// onFullscreen and onGamepad to keep what the player changes.
void keepWindowSettings(DesktopOptions& o, const KeptWindow& kept, WindowAsked asked);

}  // namespace sdl

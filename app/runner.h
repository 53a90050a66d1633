// The command line's choices, and the run they describe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/device.h"
#include "platform/headless/front_end.h"

namespace app {

using Shot = headless::Shot;

struct Options {
    bool headless = false;
    long long frames = -1;  // -1: until the window closes (desktop) or 600 frames (headless)
    std::optional<unsigned long long> seed;
    std::string room;
    std::string saveDir;
    int displayW = 480, displayH = 720;
    bool displayGiven = false;
    engine::OsKind os = engine::OsKind::Desktop;
    bool offline = false;
    std::string input, record, dump;
    // The simulated phone services' script and log (iOS and Android).
    std::string services, servicesLog;
    std::vector<Shot> shots;
    bool autoplay = false;
    int scale = 1;
    bool scaleGiven = false;  // --scale given: it goes over the scale kept in the settings
    bool fullscreen = false;
};

// Runs the game as the options say; returns the process's exit status.
int run(const Options& options);

// The desktop's settings folder: $XDG_CONFIG_HOME/kestrava, else ~/.config/kestrava.
std::string defaultConfigFolder();

}  // namespace app

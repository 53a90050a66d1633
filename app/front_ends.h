// The front ends this build has. The headless one is always there; the desktop window, and the
// drawing that headless screenshots need, come with the desktop build (front_ends_sdl.cpp); a
// build without them has front_ends_headless.cpp, which says so when they are asked for.
#pragma once

#include <memory>
#include <string>

#include "app/runner.h"
#include "engine/front_end.h"
#include "engine/services.h"
#include "game/game.h"

namespace app {

// What the front end the options ask for sets up for the whole process; called before any thread
// starts.
void prepareProcess(const Options& o);

// The front end the options ask for, or null after a message when this build has none such.
// `dataFolder` is where the desktop's screenshots go.
std::unique_ptr<engine::FrontEnd> makeFrontEnd(const Options& o, const kestrava::GameData& data,
                                               const kestrava::Folders& folders, const std::string& dataFolder);

// The desktop's services (its browser for web addresses); the services of no platform in a build
// without the desktop.
std::unique_ptr<engine::PlatformServices> makeDesktopServices();

}  // namespace app

// The player's settings kept between runs on the desktop: a file of their own in the desktop's
// settings folder (`$XDG_CONFIG_HOME/kestrava/settings.ini`), never in the save, whose keys are the
// progress alone. The game keeps the flashes switch there; the window keeps its scale, the full
// screen and the gamepad chosen (the front end's part, app/). Sound and music are not settings
// kept: they are on at every start. Where there is no settings file (a headless run, a test), every
// setting starts at its default, so replays never depend on one player's choices.
#pragma once

#include "engine/world.h"

namespace kestrava {

inline constexpr const char* kSettingsFile = "settings.ini";
inline constexpr const char* kSettingsSection = "settings";

// Reads the game's settings into the globals (at start-up, after the save).
void loadSettings(engine::World& w);
// Writes one of them at once, as the save writes its keys.
void keepSetting(engine::World& w, const char* key, double value);

}  // namespace kestrava

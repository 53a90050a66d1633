// What the desktop game sets up for its whole process before any thread starts.
//
// The X input method's compose table (the dead keys' and the Compose key's sequences, some 6,000
// lines) is parsed as the display starts: 15-18 ms in front of the first frame. It serves text
// typed in, and the game takes none: it reads its keys by their place on the keyboard (and the
// keys, and any input method server, work as before). So unless the player names a compose file of
// their own, the game's process reads an empty one (XCOMPOSEFILE, as libX11 and libxkbcommon
// document it). The programs the game starts (the browser, for a web address) get the environment
// as the game was started with, without it.
#pragma once

#include <string>
#include <vector>

namespace sdl {

// Call before any thread starts: the environment is not safe to change while another reads it.
void prepareDesktopProcess();

// The environment as the game was started with ("NAME=value" each), for the programs it starts.
std::vector<std::string> startedEnvironment();

}  // namespace sdl

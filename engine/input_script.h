// The input script: one event per line, `FRAME press X Y`, `FRAME move X Y`, `FRAME release X Y`,
// `FRAME back`, `FRAME key left|right|up|down|confirm|pause down|up`, `FRAME focus lost|gained`; X
// and Y in display pixels; `#` starts a comment. A touch stays held, at its last position, from
// press to release. The command line's --input and --record speak it, and so do the game's replays.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace engine {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Script = std::map<long long, std::vector<InputEvent>>;

// Throws ScriptError naming the line and what is wrong with it.
Script parseScript(std::string_view text, const std::string& name = "input");
// One event as a line of the script, without its line break.
std::string formatEvent(long long frame, const InputEvent& e);

}  // namespace engine

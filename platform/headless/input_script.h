// The input script: one event per line, `FRAME press X Y`, `FRAME move X Y`, `FRAME release X Y`,
// `FRAME back`, `FRAME key left|right|up|down down|up`, `FRAME focus lost|gained`; X and Y in display
// pixels; `#` starts a comment. A touch stays held, at its last position, from press to release.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace headless {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Script = std::map<long long, std::vector<engine::InputEvent>>;

// Throws ScriptError naming the line and what is wrong with it.
Script parseScript(std::string_view text, const std::string& name = "input");
Script loadScript(const std::string& file);
std::string formatEvent(long long frame, const engine::InputEvent& e);

class ScriptedInput : public engine::InputSource {
public:
    explicit ScriptedInput(Script script) : script_(std::move(script)) {}
    std::vector<engine::InputEvent> eventsFor(long long frame) override;
    void add(long long frame, engine::InputEvent e) { script_[frame].push_back(e); }

private:
    Script script_;
};

// A session's input in the script's format, frame by frame, so that the session can be replayed.
class InputRecording {
public:
    void add(long long frame, const std::vector<engine::InputEvent>& events);
    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_ =
        "# recorded input: FRAME press|move|release X Y, FRAME back, FRAME key NAME down|up, FRAME focus lost|gained\n";
};

}  // namespace headless

// The input script (engine/input_script.h) read from a file and played into the frames, and a
// session's input written in it.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/input_script.h"

namespace headless {

using engine::formatEvent;
using engine::parseScript;
using engine::Script;
using engine::ScriptError;

Script loadScript(const std::string& file);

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

/*
 * Reads an input script from a file, hands out its events by frame, with an empty list for a frame
 * it does not name, and turns events back into text.
 */
#include "platform/headless/input_script.h"

#include <fstream>
#include <sstream>

namespace headless {

Script loadScript(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ScriptError(file + ": cannot be opened");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseScript(ss.str(), file);
}

std::vector<engine::InputEvent> ScriptedInput::eventsFor(long long frame) {
    auto it = script_.find(frame);
    return it == script_.end() ? std::vector<engine::InputEvent>{} : it->second;
}

void InputRecording::add(long long frame, const std::vector<engine::InputEvent>& events) {
    // A frame without events adds no line.
    for (const auto& e : events) text_ += formatEvent(frame, e) + "\n";
}

}  // namespace headless

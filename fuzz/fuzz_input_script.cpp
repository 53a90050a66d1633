// The input script's reader: a bad line stops with its file and line, and every script it accepts
// is written back by the recorder's own formatter into a script that reads the same.
#include "fuzz_support.h"
#include "platform/headless/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless::Script script;
    try {
        script = headless::parseScript(fuzzing::bytes(data, size), "fuzz.txt");
    } catch (const headless::ScriptError& e) {
        fuzzing::require(std::string_view(e.what()).starts_with("fuzz.txt:"), "a bad line is named by file and line");
        return 0;
    }
    std::string written;
    for (const auto& [frame, events] : script)
        for (const auto& e : events) written += headless::formatEvent(frame, e) + "\n";
    const headless::Script back = headless::parseScript(written, "written.txt");
    fuzzing::require(back.size() == script.size(), "a written script reads back frame for frame");
    for (const auto& [frame, events] : script) {
        const auto it = back.find(frame);
        fuzzing::require(it != back.end() && it->second.size() == events.size(), "a frame keeps its events");
        for (std::size_t i = 0; i < events.size(); ++i)
            fuzzing::require(headless::formatEvent(frame, it->second[i]) == headless::formatEvent(frame, events[i]),
                             "an event reads back as written");
    }
    return 0;
}

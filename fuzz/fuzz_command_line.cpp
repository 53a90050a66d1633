// The command line: any arguments end in options, a --help or --version, or one short line and
// status 2, and never in a crash. The bytes are split into arguments at each newline.
#include <sstream>
#include <vector>

#include "app/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"kestrava"};
    std::string current;
    for (char c : fuzzing::bytes(data, size)) {
        if (c == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) args.push_back(current);
    if (args.size() > 64) return 0;
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    app::Options options;
    std::ostringstream out, err;
    const auto status = app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err);
    const std::string message = err.str();
    if (!status) {
        fuzzing::require(message.empty(), "options that run say nothing");
        fuzzing::require(options.frames >= -1 && options.scale >= 1 && options.scale <= 8, "numbers within range");
        for (const auto& shot : options.shots) fuzzing::require(shot.frame >= 0, "a screenshot frame is not negative");
        return 0;
    }
    if (*status == 0) return 0;
    fuzzing::require(*status == 2, "bad arguments give status 2");
    fuzzing::require(message.starts_with("kestrava: ") && message.find('\n') == message.size() - 1,
                     "bad arguments give one line");
    return 0;
}

// The replay reader: whatever the file holds, it answers with a replay or with what keeps it from
// playing, and a replay it accepts is written back by the game's own writer into the same text.
#include "core/replays.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kestrava::ReplayRead read = kestrava::parseReplay(fuzzing::bytes(data, size), "rLevel13");
    fuzzing::require(read.replay.has_value() == (read.problem == kestrava::ReplayProblem::None),
                     "a replay comes exactly when nothing is wrong");
    if (!read.replay) return 0;
    fuzzing::require(read.replay->room == "rLevel13", "a replay is of the level asked for");
    for (const auto& [frame, events] : read.replay->input)
        fuzzing::require(frame >= 1 && frame <= read.replay->frames, "every event is within the run");
    const std::string written = kestrava::formatReplay(*read.replay);
    const kestrava::ReplayRead back = kestrava::parseReplay(written, "rLevel13");
    fuzzing::require(back.replay.has_value() && kestrava::formatReplay(*back.replay) == written,
                     "a written replay reads back as written");
    return 0;
}

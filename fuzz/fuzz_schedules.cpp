// The schedules loader, with the game's own verbs and paths: any file either loads into moments in
// frame order, or stops with a message that names the file.
#include <stdexcept>

#include "engine/schedule.h"
#include "fuzz_game.h"
#include "level/spawns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& game = fuzzing::game();
    const std::string file = fuzzing::asFile(fuzzing::bytes(data, size), "schedules.json");
    engine::ScheduleLibrary schedules;
    kestrava::defineScheduleVerbs(schedules);
    try {
        schedules.load(file, game.paths);
    } catch (const std::runtime_error& e) {
        fuzzing::require(std::string_view(e.what()).find("schedules.json") != std::string_view::npos,
                         "broken schedules name their file");
        return 0;
    }
    return 0;
}

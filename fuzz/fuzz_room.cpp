// The room loader: any map file either loads into a room whose placed values check out, or stops with
// a message that names the file. A room that loads is then played for a few frames, so placed
// values and positions (an instance at x 1e308) go through creation, motion and the touching pass.
#include <stdexcept>

#include "core/rooms.h"
#include "engine/room.h"
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& game = fuzzing::game();
    const std::string file = fuzzing::asFile(fuzzing::bytes(data, size), "rFuzz.tmj");
    engine::RoomDef room;
    try {
        room = engine::loadRoomFile(file, game.sprites);
        kestrava::checkPlacedValues(room, game.paths);
    } catch (const std::runtime_error& e) {
        fuzzing::require(std::string_view(e.what()).find("rFuzz.tmj") != std::string_view::npos,
                         "a broken room names its file");
        return 0;
    }
    if (room.instances.size() > 200) return 0;
    fuzzing::playRoom(room, 3);
    return 0;
}

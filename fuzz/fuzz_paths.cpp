// The paths loader: any file either loads, every path then giving finite points along its whole
// length, or stops with a message that names the file.
#include <cmath>
#include <stdexcept>

#include "engine/path.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzing::asFile(fuzzing::bytes(data, size), "paths.json");
    engine::PathLibrary paths;
    try {
        paths.load(file);
    } catch (const std::runtime_error& e) {
        fuzzing::require(std::string_view(e.what()).find("paths.json") != std::string_view::npos,
                         "broken paths name their file");
        return 0;
    }
    for (std::size_t id = 0; id < paths.size(); ++id) {
        const auto& path = paths.get(static_cast<engine::PathId>(id));
        const double length = path.length();
        for (double d : {-1.0, 0.0, length / 3, length, length + 5}) {
            const auto p = path.pointAt(d);
            (void)path.directionAt(d);
            if (std::isfinite(length)) fuzzing::require(std::isfinite(p.x) && std::isfinite(p.y), "points are finite");
        }
    }
    return 0;
}

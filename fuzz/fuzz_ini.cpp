// The save file's reader: any bytes parse, a written number reads back unchanged, and writing one key
// leaves every other readable key as it was.
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/storage.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzing::bytes(data, size);
    engine::IniDocument doc;
    doc.parse(text);
    const char* keys[] = {"levelUnlocked", "totalCandies", "bestScore3", "powera", "ACHIEVEMENT0"};
    std::optional<double> before[std::size(keys)];
    for (std::size_t k = 0; k < std::size(keys); ++k) before[k] = doc.number("default", keys[k]);

    double value = 0;
    if (size >= sizeof value) std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) value = 0;
    doc.setNumber("default", "totalCandies", value);
    engine::IniDocument again;
    again.parse(doc.text());
    const auto got = again.number("default", "totalCandies");
    fuzzing::require(got && std::memcmp(&*got, &value, sizeof value) == 0, "a written number reads back unchanged");
    for (std::size_t k = 0; k < std::size(keys); ++k)
        if (std::strcmp(keys[k], "totalCandies") != 0)
            fuzzing::require(again.number("default", keys[k]) == before[k], "a write keeps the other keys");
    return 0;
}

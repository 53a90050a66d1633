/*
 * Builds lists of the game state's numbers and its JSON dump by expanding the macro lists that
 * also declare the fields, so a row added there appears here without further edits. The lists hold
 * member pointers, not values: a caller applies them to a Globals of its own.
 */
#include "core/globals.h"

namespace kestrava {

std::span<const SavedGlobal> savedGlobals() {
    // Static, because the returned span only points at the array and must outlive the call.
    static constexpr SavedGlobal kSaved[] = {
#define KESTRAVA_UNSAVED(...)
#define KESTRAVA_SAVED(name, start, key, fallback) {key, &Globals::name, fallback},
        KESTRAVA_NUMBER_GLOBALS(KESTRAVA_UNSAVED, KESTRAVA_SAVED)
#undef KESTRAVA_SAVED
#undef KESTRAVA_UNSAVED
    };
    return kSaved;
}

std::span<const NumberGlobal> numberGlobals() {
    static constexpr NumberGlobal kNumbers[] = {
#define KESTRAVA_NUMBER(name, ...) {#name, &Globals::name},
        KESTRAVA_NUMBER_GLOBALS(KESTRAVA_NUMBER, KESTRAVA_NUMBER)
#undef KESTRAVA_NUMBER
    };
    return kNumbers;
}

nlohmann::json Globals::toJson() const {
    nlohmann::json out = nlohmann::json::object();
#define KESTRAVA_DUMP(name, ...) out[#name] = name;
    KESTRAVA_NUMBER_GLOBALS(KESTRAVA_DUMP, KESTRAVA_DUMP)
    KESTRAVA_LABEL_GLOBALS(KESTRAVA_DUMP)
#undef KESTRAVA_DUMP
    out["levelName"] = levelName;
    out["expression"] = std::string(expression.name);
    // Indexed by level 1..24, as the save file numbers them.
    nlohmann::json scores = nlohmann::json::object(), best = nlohmann::json::object();
    // Starts at 1 to skip the unused element 0. The keys are strings, which nlohmann::json sorts
    // as text: "10" comes before "2".
    for (int i = 1; i <= kLevelCount; ++i) {
        scores[std::to_string(i)] = levelScore[static_cast<std::size_t>(i)];
        best[std::to_string(i)] = bestScore[static_cast<std::size_t>(i)];
    }
    out["levelScore"] = std::move(scores);
    out["bestScore"] = std::move(best);
    return out;
}

}  // namespace kestrava

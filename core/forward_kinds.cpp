/*
 * Expands the macro list of forward kinds into an array and answers lookups from it. A lookup
 * takes the row's name to the registry at each call and caches nothing, so a kind registered later
 * is found by the next one. The check walks the rows in order and stops at the first fault by
 * throwing.
 */
#include "core/forward_kinds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>

namespace kestrava {

namespace {

// The table may be empty, when every part that others name is built.
#define KESTRAVA_FORWARD_ONE(name, folder) +1
// Two rows expand to 0 +1 +1, which is 2; the leading 0 keeps the expression valid for an empty
// list.
constexpr std::size_t kRowCount = 0 KESTRAVA_FORWARD_KINDS(KESTRAVA_FORWARD_ONE);
#undef KESTRAVA_FORWARD_ONE

// The enum expands the same list, so a ForwardKind's value is also its row's index here, which
// kindOf relies on. std::array allows the size 0, which a plain array does not.
constexpr std::array<ForwardKindRow, kRowCount> kRows = {{
#define KESTRAVA_FORWARD_ROW(name, folder) {ForwardKind::name, #name, folder},
    KESTRAVA_FORWARD_KINDS(KESTRAVA_FORWARD_ROW)
#undef KESTRAVA_FORWARD_ROW
}};

std::string folded(std::string_view name) {
    std::string out(name);
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The folders that build the game's kinds.
constexpr std::string_view kFolders[] = {"core",    "level",   "player", "enemies", "bosses", "powers",
                                         "pickups", "results", "menus",  "scenery", "services"};

bool wellFormed(std::string_view name) {
    return name.size() > 1 && name.front() == 'o' &&
           std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace

std::span<const ForwardKindRow> forwardKinds() { return kRows; }

engine::KindId kindOf(ForwardKind k, const engine::Kinds& kinds, std::span<const ForwardKindRow> rows) {
    const auto at = static_cast<std::size_t>(k);
    return at < rows.size() ? kinds.find(rows[at].name) : engine::kNoKind;
}

void checkForwardKinds(const engine::Kinds& kinds, std::span<const ForwardKindRow> rows) {
    auto fail = [](const ForwardKindRow& row, const std::string& what) {
        throw std::runtime_error("core/forward_kinds.h: forward kind \"" + std::string(row.name) + "\" (" +
                                 std::string(row.folder) + "/): " + what);
    };
    std::set<std::string> seen;
    for (const auto& row : rows) {
        if (!wellFormed(row.name)) fail(row, "not the name of an object");
        if (std::find(std::begin(kFolders), std::end(kFolders), row.folder) == std::end(kFolders)) fail(row, "no such folder");
        if (!seen.insert(std::string(row.name)).second) fail(row, "named twice");
        // An exact match is done. A name registered in no spelling passes too; only one that
        // differs in case, as oBigboss from oBigBoss, fails below.
        if (kinds.find(row.name) != engine::kNoKind) continue;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const std::string& registered = kinds.name(static_cast<engine::KindId>(k));
            if (folded(registered) == folded(row.name))
                fail(row, "no such kind; the kind that is registered is spelt \"" + registered + "\"");
        }
    }
}

}  // namespace kestrava

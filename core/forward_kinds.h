// Kinds of parts of the game that are not built yet, each named once here with the folder that will
// build it. Until that folder registers the kind, its reference gives engine::kNoKind, which every
// query and creation treats as "none", so the code that names it already does the right thing
// without it; once the kind registers, the same reference finds it. When a part is built, its rows
// here become typed references (core/shared_kinds.h or core/links.h) and leave this table.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/kinds.h"

namespace kestrava {

// clang-format off
#define KESTRAVA_FORWARD_KINDS(X)                                                            \
    /* none at present: every kind that another part names is built */
// clang-format on

enum class ForwardKind {
#define KESTRAVA_FORWARD_ENUM(name, folder) name,
    KESTRAVA_FORWARD_KINDS(KESTRAVA_FORWARD_ENUM)
#undef KESTRAVA_FORWARD_ENUM
};

struct ForwardKindRow {
    ForwardKind kind;
    std::string_view name;
    std::string_view folder;  // where the kind will be built
};

[[nodiscard]] std::span<const ForwardKindRow> forwardKinds();

// The kind of row k of `rows` (the table, unless told) once its part has registered it;
// engine::kNoKind before, and for a row that is not there.
[[nodiscard]] engine::KindId kindOf(ForwardKind k, const engine::Kinds& kinds = engine::Kinds::registry(),
                                    std::span<const ForwardKindRow> rows = forwardKinds());

// Checks rows (the table, unless told) against the registered kinds once every kind has registered.
// A row that cannot be the name of an object, names no folder of the game, is written twice, or
// differs from a registered kind only in the case of its letters is an error: the message names the
// row. Throws std::runtime_error.
void checkForwardKinds(const engine::Kinds& kinds, std::span<const ForwardKindRow> rows = forwardKinds());

}  // namespace kestrava

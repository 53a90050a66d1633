// Pictures and sounds named in code. The game's build writes one constant for every picture of its
// art manifests and every sound of its sound definitions, so a misspelt name does not compile; a
// world resolves a picture's constant against its library, a sound's the audio plays by name.
// Names that come from data files (rooms, schedules) stay strings and are checked when they load.
#pragma once

#include <string_view>

namespace engine {

struct SpriteRef {
    std::string_view name;
    // The constant's place in the generated list, which a library binds once at load (-1: found by
    // name each time, as a test's own pictures are).
    int slot = -1;

    constexpr SpriteRef() = default;
    // Takes a literal only, so the name outlives every kind and table that keeps it.
    constexpr explicit SpriteRef(const char* literal, int slotInList = -1) : name(literal), slot(slotInList) {}
    constexpr explicit operator bool() const { return !name.empty(); }
    friend constexpr bool operator==(SpriteRef a, SpriteRef b) { return a.name == b.name; }
};

struct SoundRef {
    std::string_view name;

    constexpr SoundRef() = default;
    constexpr explicit SoundRef(const char* literal) : name(literal) {}
    constexpr explicit operator bool() const { return !name.empty(); }
    friend constexpr bool operator==(SoundRef a, SoundRef b) { return a.name == b.name; }
};

}  // namespace engine

// The one random generator of a world. It is our own (xoshiro256** seeded through splitmix64) so that
// the same seed draws the same numbers on every machine and standard library.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    [[nodiscard]] std::uint64_t seed() const { return seed_; }
    // The generator's whole state, to draw the same numbers again from here (replays). An all-zero
    // state would draw only zeros and is left alone.
    [[nodiscard]] std::array<std::uint64_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void setState(const std::array<std::uint64_t, 4>& s) {
        if (s == std::array<std::uint64_t, 4>{}) return;
        for (std::size_t i = 0; i < 4; ++i) s_[i] = s[i];
    }

    std::uint64_t next();
    // Uniform real in [0, n).
    double real(double n);
    // Whole number in [lo, hi], both included (order of the bounds does not matter).
    long long range(long long lo, long long hi);
    // One of the given values, each equally likely.
    template <typename T>
    T choose(std::initializer_list<T> values) {
        auto i = static_cast<std::size_t>(range(0, static_cast<long long>(values.size()) - 1));
        return *(values.begin() + i);
    }
    template <typename T>
    const T& choose(std::span<const T> values) {
        return values[static_cast<std::size_t>(range(0, static_cast<long long>(values.size()) - 1))];
    }

private:
    std::uint64_t s_[4]{};
    std::uint64_t seed_ = 1;
};

}  // namespace engine

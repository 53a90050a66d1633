/*
 * Draws the engine's random numbers: reseed spreads one seed over the four state words, next
 * advances them, and real and range shape what next returns, so all of them move the same
 * sequence.
 */
#include "engine/random.h"

namespace engine {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : s_) s = splitmix(x);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::real(double n) {
    // The shift keeps the top 53 bits, as many as a double holds exactly, so unit stays below 1.
    const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;
    return unit * n;
}

long long Random::range(long long lo, long long hi) {
    if (hi < lo) std::swap(lo, hi);
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    if (span == 0) return static_cast<long long>(next());
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t v;
    // For 1 to 6 the span is 6 and limit a multiple of 6, so just the top 4 of the 2^64 possible
    // draws are thrown back.
    do v = next();
    while (v >= limit);
    return lo + static_cast<long long>(v % span);
}

}  // namespace engine

/*
 * Turns one 64-bit seed, or a restored state, into a repeatable stream of numbers. Both range()
 * overloads draw from next(), which steps the four words of s_, so an added or reordered draw
 * shifts the results that follow.
 */
#include "platform/Random.h"

namespace platform {

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must stay in 1 to 31: with 0 the right shift would be by 32, which is undefined.
std::uint32_t rotl(std::uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}
}  // namespace

void Random::setSeed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = splitMix(x);
    const std::uint64_t b = splitMix(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
}

bool Random::setState(const State& state) {
    if (state == State{}) return false;
    for (std::size_t i = 0; i < state.size(); ++i)
        s_[i] = state[i];
    return true;
}

std::uint32_t Random::next() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, because max - min can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    std::uint64_t v = 0;
    // With a span of 3, limit is 4294967295, so that one draw is thrown away and made again. A
    // call may therefore use up more than one draw.
    do {
        v = next();
    } while (v >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(v % span));
}

float Random::range(float min, float max) {
    const double unit = static_cast<double>(next()) / 4294967295.0;
    return static_cast<float>(static_cast<double>(min) +
                              (static_cast<double>(max) - static_cast<double>(min)) * unit);
}

}  // namespace platform

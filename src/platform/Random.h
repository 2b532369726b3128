#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The app's one random generator (xoshiro128**), so a seeded run repeats exactly on any machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    // Where the generator stands: a game replayed from the middle of a run takes it up there.
    using State = std::array<std::uint32_t, 4>;
    State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    // An all-zero state would give zeros for ever: refused (false, nothing changes).
    bool setState(const State& state);

    // Integer in [min, max); an empty range gives min.
    int range(int min, int max);
    // Float in the closed range [min, max].
    float range(float min, float max);

private:
    std::uint32_t next();
    std::uint32_t s_[4] = {};
};

}  // namespace platform

#pragma once

#include <cstdint>

namespace platform {

// The app's one random generator (xoshiro128**), so a seeded run repeats exactly on any machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    // Integer in [min, max); an empty range gives min.
    int range(int min, int max);
    // Float in the closed range [min, max].
    float range(float min, float max);

private:
    std::uint32_t next();
    std::uint32_t s_[4] = {};
};

}  // namespace platform

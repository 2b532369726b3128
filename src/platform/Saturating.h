#pragma once

#include <cstdint>
#include <limits>

namespace platform {

// Sums of money and counts that come from data or the store: they stop at the ends of the int
// range instead of wrapping.
inline int clampToInt(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int saturatingAdd(int a, int b) {
    return clampToInt(static_cast<std::int64_t>(a) + b);
}

inline int saturatingSub(int a, int b) {
    return clampToInt(static_cast<std::int64_t>(a) - b);
}

inline int saturatingMul(int a, int b) {
    return clampToInt(static_cast<std::int64_t>(a) * b);
}

}  // namespace platform

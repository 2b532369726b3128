#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

namespace bunstack {

// The whole text must be the number, and a finite one: "nan" and "inf" would pass every bound
// check after it.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    if (r.ec != std::errc() || r.ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(out)) return false;
    }
    return true;
}

}  // namespace bunstack

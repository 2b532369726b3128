#pragma once

#include <charconv>
#include <string>

namespace bunstack {

// The whole text must be the number.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace bunstack

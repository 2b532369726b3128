#include "platform/TextExtent.h"

#include <algorithm>

namespace platform {

namespace {

// Widths in line heights, each a little over what the game's font draws (a digit is 0.46, a
// Chinese letter 0.85, "W" 0.76).
constexpr float kWide = 0.9f;
constexpr float kBroadLatin = 0.8f;
constexpr float kLetter = 0.5f;
constexpr float kSpace = 0.3f;

// By a UTF-8 letter's lead byte: three bytes or more is Chinese, the wide punctuation and the like.
float widthOf(unsigned char lead) {
    if (lead >= 0xE0) return kWide;
    if (lead == ' ') return kSpace;
    if (lead == 'm' || lead == 'w' || lead == 'M' || lead == 'W') return kBroadLatin;
    return kLetter;
}

bool continues(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

float TextExtent::widestLine(std::string_view text) {
    float widest = 0.0f;
    float line = 0.0f;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
        } else if (!continues(byte)) {
            line += widthOf(byte);
        }
    }
    return std::max(widest, line);
}

int TextExtent::lines(std::string_view text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace platform

#pragma once

#include <string_view>

namespace platform {

// How much room a 3D text takes, told from its letters without the font, a little more than the
// game's font draws each: never narrower than it is drawn, so a text kept inside a rectangle by
// these figures stays inside it on every front-end.
class TextExtent {
public:
    // The widest of the lines (split at '\n'), in line heights.
    static float widestLine(std::string_view text);
    static int lines(std::string_view text);
};

}  // namespace platform

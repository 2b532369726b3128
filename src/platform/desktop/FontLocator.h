#pragma once

#include <optional>
#include <string>

namespace platform::desktop {

struct FontFile {
    std::string path;
    long faceIndex = 0;  // within a font collection (.ttc)
};

// Finds the font for the game's texts: one that has Chinese as well as Latin letters.
class FontLocator {
public:
    static constexpr const char* kFamily = "WenQuanYi Micro Hei";
    static constexpr const char* kEnvironment = "BUNSTACK_FONT";

    // BUNSTACK_FONT when it names a readable file, else the family through fontconfig. `note`
    // gets one line worth logging when the choice is a fallback (or nothing was found).
    static std::optional<FontFile> find(std::string& note);

private:
    static std::optional<FontFile> fromFontconfig(std::string& note);
};

}  // namespace platform::desktop

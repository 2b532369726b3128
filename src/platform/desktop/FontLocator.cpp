/*
 * Picks the font file for the game's texts: the one named in the environment if it opens,
 * otherwise the closest match fontconfig offers. Both stages add to a single note, which stays
 * empty when the preferred choice worked.
 */
#include "platform/desktop/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace platform::desktop {

namespace {

// Tests only that the file opens, not that it holds a font.
bool readable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

}  // namespace

std::optional<FontFile> FontLocator::find(std::string& note) {
    note.clear();
    // A variable set to nothing counts as unset.
    if (const char* chosen = std::getenv(kEnvironment); chosen && *chosen) {
        if (readable(chosen)) return FontFile{chosen, 0};
        note = std::string(kEnvironment) + "=" + chosen + " cannot be read; ";
    }
    std::string more;
    auto found = fromFontconfig(more);
    note += more;
    // The separator is dropped when fontconfig had nothing to add, leaving "... cannot be read".
    if (!note.empty() && note.ends_with("; ")) note.resize(note.size() - 2);
    return found;
}

std::optional<FontFile> FontLocator::fromFontconfig(std::string& note) {
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        note = "fontconfig did not start: texts are not drawn";
        return std::nullopt;
    }
    std::unique_ptr<FcPattern, PatternDeleter> wanted(
        FcNameParse(reinterpret_cast<const FcChar8*>(kFamily)));
    if (!wanted) return std::nullopt;
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by them.
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> match(
        FcFontMatch(config.get(), wanted.get(), &result));
    // The strings read here belong to the matched pattern, so they are copied before it is
    // destroyed on return.
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
        note = std::string("no font found for ") + kFamily + ": texts are not drawn";
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    FcChar8* family = nullptr;
    FcPatternGetString(match.get(), FC_FAMILY, 0, &family);
    const std::string familyName = family ? reinterpret_cast<const char*>(family) : "";
    const std::string path = reinterpret_cast<const char*>(file);
    // Fontconfig answers with the nearest font when the family is missing, so a match alone does
    // not prove it is the one wanted.
    if (familyName != kFamily) {
        note = std::string(kFamily) + " is not installed (fonts-wqy-microhei); texts use " + path +
               " and Chinese may not show";
    }
    return FontFile{path, index};
}

}  // namespace platform::desktop

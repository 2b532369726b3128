#pragma once

#include <string>

namespace platform {

// Where the game's data lies. An installed game keeps it beside its program
// (PREFIX/bin/bunstack and PREFIX/share/bunstack/assets), wherever the tree was unpacked; a
// program run from its build folder uses the source tree's folder it was built with.
class AssetsFolder {
public:
    // The installed folder when the running program has one, else `builtIn`.
    static std::string find(const std::string& builtIn);

    // The same search from a given program path (the test's way in).
    static std::string findFrom(const std::string& program, const std::string& builtIn);
};

}  // namespace platform

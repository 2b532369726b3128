#include "platform/AssetsFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// An installed program's data folder is its own even when damaged: the loader then names what
// is wrong with it, instead of the game quietly reading some other copy.
bool isFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

}  // namespace

std::string AssetsFolder::findFrom(const std::string& program, const std::string& builtIn) {
    if (program.empty()) return builtIn;
    const fs::path installed =
        fs::path(program).parent_path().parent_path() / "share" / "bunstack" / "assets";
    return isFolder(installed) ? installed.lexically_normal().string() : builtIn;
}

std::string AssetsFolder::find(const std::string& builtIn) {
    std::error_code ec;
    // Linux names the running program here; elsewhere (the web build) nothing is installed.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return findFrom(ec ? std::string() : self.string(), builtIn);
}

}  // namespace platform

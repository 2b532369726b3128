#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/LoggingHost.h"
#include "platform/SceneLibrary.h"

namespace platform {

class Engine;

struct BootOptions {
    std::string assetsDir;
    std::string prefsPath;  // empty: the user's data folder
    std::uint64_t seed = 1;
    bool seeded = false;
};

// Everything a run needs before its first frame: the store, the sound catalogue, the build list,
// the shared templates, every scene checked once, and the first scene loaded.
class GameBoot {
public:
    using RegisterBehaviours = std::function<void(Engine&)>;

    // On failure returns false with one line in `error`.
    bool boot(Engine& engine, const BootOptions& options, const RegisterBehaviours& registerAll,
              std::string& error);
    // Loads the named scene, or the one at index 0 when the name is empty.
    bool loadFirstScene(Engine& engine, const std::string& sceneName, std::string& error);

    SceneLibrary& library() { return *library_; }

private:
    std::unique_ptr<SceneLibrary> library_;
    std::unique_ptr<LoggingHost> host_;
};

}  // namespace platform

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/CalendarDate.h"
#include "platform/ClipCatalogue.h"
#include "platform/LoggingHost.h"
#include "platform/SceneLibrary.h"

namespace platform {

class BehaviourRegistry;
class Engine;

struct BootOptions {
    std::string assetsDir;
    std::string prefsPath;  // empty: the user's data folder
    // A run that plays what this player did not record (an input script or a run shared by a
    // link, on the page) plays on a store of its own that starts fresh and is thrown away at the
    // end, never on the player's saved game.
    bool throwawayStore = false;
    std::uint64_t seed = 1;
    bool seeded = false;
    // The day the game is told it is: one given (--date, date=), else the clock's day in UTC
    // for a front-end a player plays on (the window, the page), else a fixed day, so a headless
    // run is the same on any day.
    std::optional<CalendarDate> today;
    bool todayFromClock = false;
};

// Everything a run needs before its first frame: the store, the sound catalogue, the build list,
// the shared templates, every scene checked once, and the first scene loaded. The program's runs
// use it through RunSetup, and so do the tests and benchmarks that play the shipped game.
class GameBoot {
public:
    // Adds every behaviour class the scene files may name.
    using RegisterBehaviours = std::function<void(BehaviourRegistry&)>;

    // On failure returns false with one line in `error`.
    bool boot(Engine& engine, const BootOptions& options, const RegisterBehaviours& registerAll,
              std::string& error);
    // The same boot one part at a time, for a front-end that must not hold the screen for the
    // whole of it (the page gives the browser a turn between parts): begin(), then next() until
    // booted(). next() returns false with one line in `error` on failure. The engine must
    // outlive the boot.
    void begin(Engine& engine, const BootOptions& options, RegisterBehaviours registerAll);
    bool next(std::string& error);
    bool booted() const { return part_ == kBooted; }
    // Loads the named scene, or the one at index 0 when the name is empty.
    bool loadFirstScene(Engine& engine, const std::string& sceneName, std::string& error);

    SceneLibrary& library() { return *library_; }
    // The sound catalogue, read once for the clip lengths and for the speakers; null without one.
    const ClipCatalogue* clips() const { return clips_ ? &*clips_ : nullptr; }

    // The day BootOptions ask for.
    static CalendarDate dayOf(const BootOptions& options);

private:
    static constexpr int kBooted = -1;
    bool runPart(std::string& error);
    void openStore(Engine& engine);
    bool readClips(Engine& engine, const std::string& assetsDir, std::string& error);
    bool hasEveryNeededScene(Engine& engine, std::string& error) const;

    std::unique_ptr<SceneLibrary> library_;
    std::optional<ClipCatalogue> clips_;
    std::unique_ptr<LoggingHost> host_;
    Engine* engine_ = nullptr;
    BootOptions options_;
    RegisterBehaviours registerAll_;
    int part_ = kBooted;
};

}  // namespace platform

// The game as shipped (its own assets, every behaviour), booted by the program's own run set-up,
// on a store of the test's own and a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/RunSetup.h"
#include "roster/GameBehaviours.h"
#include "support/TempDir.h"

namespace testsupport {

class ShippedGame {
public:
    // Boots the game; `ok` and `error` tell how it went. The first scene is left to open().
    explicit ShippedGame(std::uint64_t seed = 7) {
        options_.boot.assetsDir = BUNSTACK_ASSETS_DIR;
        options_.boot.prefsPath = folder.file("prefs.sqlite");
        options_.boot.seed = seed;
        options_.boot.seeded = true;
        ok = run_.prepare(engine, options_, bunstack::registerTheGame, log_, errors_);
        error = errors_.str();
        EXPECT_TRUE(ok) << error;
    }

    // Loads a scene of the build list; false with `error` set when it cannot.
    bool open(const std::string& scene) {
        options_.scene = scene;
        ok = ok && run_.loadFirstScene(engine, options_, errors_);
        error = errors_.str();
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    void step(int frames = 1, double dt = 0.02) {
        for (int i = 0; i < frames; ++i)
            engine.step(dt);
    }

    platform::RunSetup& run() { return run_; }

    TempDir folder{"shipped"};  // the store's folder, kept until the engine is gone

private:
    platform::HeadlessOptions options_;
    std::ostringstream log_;     // the console log as the program prints it
    std::ostringstream errors_;  // what the program would print as its error
    platform::RunSetup run_;     // holds the scene files the engine reads from

public:
    platform::Engine engine;
    bool ok = false;
    std::string error;
};

}  // namespace testsupport

// The game as shipped (its own assets, every behaviour), booted the way the program boots it,
// on a store of the test's own and a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Engine.h"
#include "platform/GameBoot.h"
#include "roster/GameBehaviours.h"
#include "support/TempDir.h"

namespace testsupport {

class ShippedGame {
public:
    // Boots the game; `ok` and `error` tell how it went. The first scene is left to open().
    explicit ShippedGame(std::uint64_t seed = 7, const std::string& store = "prefs.sqlite") {
        platform::BootOptions options;
        options.assetsDir = BUNSTACK_ASSETS_DIR;
        options.prefsPath = folder.file(store);
        options.seed = seed;
        options.seeded = true;
        ok = boot_.boot(
            engine, options,
            [](platform::Engine& e) { bunstack::registerGameBehaviours(e.registry()); }, error);
        EXPECT_TRUE(ok) << error;
    }

    // Loads a scene of the build list; false with `error` set when it cannot.
    bool open(const std::string& scene) {
        ok = ok && boot_.loadFirstScene(engine, scene, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    void step(int frames = 1, double dt = 0.02) {
        for (int i = 0; i < frames; ++i)
            engine.step(dt);
    }

    TempDir folder{"shipped"};  // the store's folder, kept until the engine is gone

private:
    platform::GameBoot boot_;  // holds the scene files the engine reads from

public:
    platform::Engine engine;
    bool ok = false;
    std::string error;
};

}  // namespace testsupport

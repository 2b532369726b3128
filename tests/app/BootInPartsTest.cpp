// The boot a part at a time (as the page runs it, giving the browser a turn between parts) is
// the boot at once: the same game, the same refusal of bad data, and nothing run past a part
// that failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/RunSetup.h"
#include "platform/SceneDump.h"
#include "roster/GameBehaviours.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Booted {
    platform::Engine engine;
    platform::RunSetup run;
    platform::HeadlessOptions options;
    std::ostringstream log, errors;
    int parts = 0;
    bool ok = false;

    Booted(const std::string& assets, const std::string& prefs, bool inParts) {
        options.boot.assetsDir = assets;
        options.boot.prefsPath = prefs;
        options.boot.seed = 5;
        options.boot.seeded = true;
        if (!inParts) {
            ok = run.prepare(engine, options, bunstack::registerTheGame, log, errors);
            return;
        }
        run.startPreparing(engine, options, bunstack::registerTheGame, log, errors);
        ok = true;
        while (ok && !run.prepared()) {
            ok = run.prepareNext();
            ++parts;
        }
        // Once failed or done, a further call does nothing.
        if (run.prepareNext() != true) ok = false;
    }
};

int sceneCount(const fs::path& assets) {
    std::ifstream in(assets / "build.json");
    return static_cast<int>(nlohmann::json::parse(in)["scenes"].size());
}

}  // namespace

TEST(BootInParts, PlaysTheSameGameAsTheBootAtOnce) {
    testsupport::TempDir dir("boot-parts");
    Booted whole(BUNSTACK_ASSETS_DIR, (dir.dir() / "a.sqlite").string(), false);
    Booted parts(BUNSTACK_ASSETS_DIR, (dir.dir() / "b.sqlite").string(), true);
    ASSERT_TRUE(whole.ok) << whole.errors.str();
    ASSERT_TRUE(parts.ok) << parts.errors.str();
    // Every scene is checked in a part of its own: no part holds the whole check.
    EXPECT_GT(parts.parts, sceneCount(BUNSTACK_ASSETS_DIR));
    for (Booted* b : {&whole, &parts}) {
        b->options.scene = "Game-c#";
        ASSERT_TRUE(b->run.loadFirstScene(b->engine, b->options, b->errors)) << b->errors.str();
        for (int i = 0; i < 120; ++i)
            b->engine.step(0.02);
    }
    EXPECT_EQ(platform::dumpScene(parts.engine), platform::dumpScene(whole.engine));
    EXPECT_EQ(parts.log.str(), whole.log.str());
}

// Bad data stops the parts at the part that reads it, with the line the boot at once gives.
TEST(BootInParts, BadDataIsRefusedWithTheSameLine) {
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"the build list unreadable", [](const fs::path& a) { fs::remove(a / "build.json"); }},
        {"a template file that is no JSON",
         [](const fs::path& a) {
             for (const auto& f : fs::directory_iterator(a / "templates")) {
                 std::ofstream(f.path()) << "{";
                 break;
             }
         }},
        {"the last scene's file gone",
         [](const fs::path& a) {
             std::ifstream in(a / "build.json");
             const auto list = nlohmann::json::parse(in)["scenes"];
             fs::remove(a / list.back()["file"].get<std::string>());
         }},
    };
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        testsupport::TempDir dir("boot-parts-bad");
        const fs::path assets = dir.dir() / "assets";
        fs::copy(BUNSTACK_ASSETS_DIR, assets, fs::copy_options::recursive);
        edit(assets);
        Booted whole(assets.string(), (dir.dir() / "a.sqlite").string(), false);
        Booted parts(assets.string(), (dir.dir() / "b.sqlite").string(), true);
        EXPECT_FALSE(whole.ok);
        EXPECT_FALSE(parts.ok);
        EXPECT_NE(whole.errors.str(), "");
        EXPECT_EQ(parts.errors.str(), whole.errors.str());
        EXPECT_TRUE(parts.run.prepared());
    }
}

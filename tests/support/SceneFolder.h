// A temporary assets folder that a test fills with its own build list and scene files, opened
// for an engine the way the game opens its assets.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Engine.h"
#include "platform/SceneLibrary.h"
#include "support/TempDir.h"

namespace testsupport {

class SceneFolder : public TempDir {
public:
    // With the pictures the tests' own small scenes name; a copied game file brings the game's.
    explicit SceneFolder(std::string_view label = "") : TempDir(label) {
        for (const char* picture : {"won", "lost", "raw", "cooked", "burnt", "closed", "open"})
            write(std::string("art/") + picture + ".svg", "<svg/>");
    }

    // Opens the folder's build list as the engine's scenes, with its shared templates. Returns
    // the loader's error line, "" when it opened.
    std::string open(platform::Engine& engine) {
        std::string error;
        library_ = platform::SceneLibrary::open(path(), error);
        if (!library_) return error;
        if (!library_->loadTexts(engine.texts(), error)) return error;
        engine.setSceneSource(library_.get());
        return library_->loadSharedTemplates(engine, error) ? "" : error;
    }
    // Opens the folder and loads the named scene; "" when it loaded.
    std::string load(platform::Engine& engine, const std::string& scene) {
        std::string error = open(engine);
        if (!error.empty()) return error;
        return engine.loadSceneNow(scene, &error) ? "" : error;
    }
    // Writes a build list with the one scene "Game" and loads it; "" when it loaded.
    std::string loadGame(platform::Engine& engine, const nlohmann::json& scene) {
        write("build.json", R"({"scenes": [{"name": "Game", "file": "scenes/game.json"}]})");
        write("scenes/game.json", scene.dump(2));
        return load(engine, "Game");
    }

    platform::SceneLibrary& library() { return *library_; }

private:
    std::unique_ptr<platform::SceneLibrary> library_;
};

}  // namespace testsupport

// A room with the shipped panel templates, a hand that plays script lines, and the host's panels
// over it; a listener in the room writes down what the game hears.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host_bridge/HostPanels.h"
#include "platform/Engine.h"
#include "platform/SceneLibrary.h"
#include "platform/ScriptedInput.h"

namespace paneltest {

// What the game hears while a panel shows, and whether it was asked to pause.
class Listener : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<Listener>& t) {
        t.name("Listener").appPause(&Listener::pauseWhileAway);
    }
    void frame() override {
        const platform::Input& in = input();
        if (in.mouseButtonDown()) ++downs;
        if (in.mouseButtonUp()) ++ups;
        if (in.keyDown(platform::Key::Escape) || in.keyUp(platform::Key::Escape)) ++keys;
    }
    void pauseWhileAway() { ++pauses; }
    int downs = 0;
    int ups = 0;
    int keys = 0;
    int pauses = 0;
};

class PanelWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        library = platform::SceneLibrary::open(BUNSTACK_ASSETS_DIR, error, readFiles);
        ASSERT_TRUE(library) << error;
        engine.registry().add<Listener>();
        engine.setSceneSource(library.get());
        ASSERT_TRUE(library->loadTexts(engine.texts(), error)) << error;
        ASSERT_TRUE(library->loadSharedTemplates(engine, error)) << error;
        ASSERT_TRUE(engine.loadSceneNow("Room", &error)) << error;
        hand = platform::ScriptedInput::parse("", "hand", engine, error);
        ASSERT_TRUE(hand) << error;
        panels = std::make_unique<bunstack::HostPanels>(engine, hand.get());
        engine.setInputSource(panels.get());
        engine.step(0.02);
    }
    void TearDown() override { engine.setInputSource(nullptr); }

    // The shipped panels, over two plain rooms.
    static bool readFiles(const std::string& path, std::string& out) {
        if (path.ends_with("/build.json")) {
            out = R"({"scenes": [{"name": "Room", "file": "room.json"},
                                 {"name": "Hall", "file": "room.json"}],
                      "templates": ["templates/panels.json"],
                      "languages": [{"code": "zh", "file": "texts/zh.json"},
                                    {"code": "en", "file": "texts/en.json"}]})";
            return true;
        }
        if (path.ends_with("/room.json")) {
            out = R"({"objects": [{"name": "Ear", "behaviours": [{"type": "Listener"}]},
                                  {"name": "Floor", "position": [0, 0, 5],
                                   "collider": {"size": [40, 40, 1]}}]})";
            return true;
        }
        return platform::readTextFile(path, out);
    }

    // Plays one script line (without its frame number) on the next frame, and steps it.
    void act(const std::string& line) {
        std::string error;
        const long next = engine.time().frameCount() + 1;
        ASSERT_TRUE(hand->append(std::to_string(next) + " " + line, error)) << error;
        engine.step(0.02);
    }
    void idle(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step(0.02);
    }
    Listener& ear() { return *engine.findByName("Ear")->getBehaviour<Listener>(); }
    platform::GameObject* part(const std::string& path) {
        platform::GameObject* root = panels->panel();
        return root ? root->findChild(path) : nullptr;
    }

    std::unique_ptr<platform::SceneLibrary> library;  // outlives the engine that reads it
    platform::Engine engine;
    std::unique_ptr<platform::ScriptedInput> hand;
    std::unique_ptr<bunstack::HostPanels> panels;
};

}  // namespace paneltest

/*
 * Gives menu tests a small engine of their own and the means to drive and observe it. MenuWorld
 * wires the engine to a recording host, a recording sound backend, an in-memory store and a list
 * of scenes, then loads the menu scene. A test adds objects with button(), scripts input through
 * the finger wrappers and lets run() or seconds() play it. What happened is then read from the
 * log, host.calls and sound.played.
 */
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"
#include "platform/SoundSystem.h"
#include "roster/GameBehaviours.h"
#include "support/Finger.h"
#include "support/HostFakes.h"
#include "support/ShippedTexts.h"

namespace menutest {

// Writes down every clip that starts.
class RecordingSound : public platform::SoundBackend {
public:
    void play(int, const std::string& clip, float) override { played.push_back(clip); }
    void stop(int) override {}
    void setGlobalVolume(float) override {}
    std::vector<std::string> played;
};

using Finger = bunstack::testing::Finger;

// Lines of the console log that contain `part`.
inline int linesWith(platform::Engine& engine, const std::string& part) {
    // Counts lines, not occurrences: a line holding the part twice adds one.
    int n = 0;
    for (const auto& l : engine.log().lines())
        n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// An engine on the app's build list of empty scenes, with a host, sound and a finger to script.
class MenuWorld {
public:
    static constexpr double kStep = 0.02;

    MenuWorld() {
        bunstack::registerGameBehaviours(engine.registry());
        engine.setHost(&host);
        engine.setSceneSource(&scenes);
        engine.sound().setClipLengths({{"click", 0.3f}, {"other", 0.3f}});
        engine.sound().setBackend(&sound);
        engine.setPrefs(platform::PrefsStore::openInMemory());
        testsupport::useShippedTexts(engine);
        // Comes last, so the scene loads with behaviours, host, store and texts already in place.
        engine.loadSceneNow("Menu-c#");
    }

    // The engine keeps the object. The collider is what a tap must hit, so a test that disables it
    // gets a miss.
    platform::GameObject& button(const std::string& name, platform::Vec3 at,
                                 platform::Vec3 scale = {2, 1, 1}) {
        platform::GameObject& b = engine.createObject(name);
        b.localPosition = at;
        b.localScale = scale;
        b.collider.emplace();
        b.renderer.emplace();
        return b;
    }

    platform::Vec2 screenOf(const platform::GameObject& object) { return finger.screenOf(object); }
    void touch(const platform::GameObject& o, platform::TouchPhase p) { finger.touch(o, p); }
    void tap(const platform::GameObject& o, int heldFrames = 1) { finger.tap(o, heldFrames); }
    void key(platform::Key k, bool down) { finger.key(k, down); }
    void idle(int frames = 1) { finger.idle(frames); }
    void run(int extra = 0) { finger.run(extra); }
    void seconds(double s) { finger.seconds(s); }
    int linesWith(const std::string& part) { return menutest::linesWith(engine, part); }
    // Compares the whole method name, where linesWith() accepts any line containing the text.
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (const auto& c : host.calls)
            n += c.method == method ? 1 : 0;
        return n;
    }

    // Stays ahead of host and finger, since both are initialised from it.
    platform::Engine engine;
    RecordingHost host{engine.log()};
    RecordingSound sound;
    Finger finger{engine};
    ListedScenes scenes{{"Loading", "Menu-c#", "LevelSelection-c#", "Game-c#", "Shop-c#",
                         "BuyCoinPack-c#", "Setting"}};
};

}  // namespace menutest

#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_bridge/HostFakes.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"
#include "platform/SoundSystem.h"
#include "roster/GameBehaviours.h"

namespace menutest {

// Writes down every clip that starts.
class RecordingSound : public platform::SoundBackend {
public:
    void play(int, const std::string& clip, float) override { played.push_back(clip); }
    void stop(int) override {}
    void setGlobalVolume(float) override {}
    std::vector<std::string> played;
};

// The player's finger and keys, one frame at a time: each queued entry fills one frame's input.
// Objects are found where the camera shows them on the frame the script is written.
class Finger : public platform::InputSource {
public:
    using Frame = std::function<void(platform::Input&)>;
    static constexpr double kStep = 0.02;

    explicit Finger(platform::Engine& engine) : engine_(engine) { engine.setInputSource(this); }
    ~Finger() override { engine_.setInputSource(nullptr); }

    void poll(long, platform::Input& input) override {
        input.touches.clear();
        if (frames.empty()) return;
        Frame f = std::move(frames.front());
        frames.pop_front();
        if (f) f(input);
    }

    platform::Vec2 screenOf(const platform::GameObject& object) {
        return engine_.camera().worldToScreen(object.position());
    }
    platform::GameObject& named(const std::string& name) {
        platform::GameObject* o = engine_.findByName(name);
        if (!o) throw std::runtime_error("no live object named " + name);
        return *o;
    }
    // The next frame's input: the first touch in `phase` over the object.
    void touch(const platform::GameObject& object, platform::TouchPhase phase) {
        const platform::Vec2 at = screenOf(object);
        frames.push_back([at, phase](platform::Input& in) { in.touches.push_back({phase, at}); });
    }
    // A finger that lands on the object and lifts again: Began, Stationary ..., Ended.
    void tap(const platform::GameObject& object, int heldFrames = 1) {
        touch(object, platform::TouchPhase::Began);
        for (int i = 0; i < heldFrames; ++i)
            touch(object, platform::TouchPhase::Stationary);
        touch(object, platform::TouchPhase::Ended);
    }
    void tap(const std::string& name) { tap(named(name)); }
    // The mouse clicking the object: button down, then up on the next frame.
    void click(const platform::GameObject& object) {
        const platform::Vec2 at = screenOf(object);
        frames.push_back([at](platform::Input& in) {
            in.mouse = at;
            in.mouseDown = in.mouseHeld = true;
        });
        frames.push_back([at](platform::Input& in) {
            in.mouse = at;
            in.mouseHeld = false;
            in.mouseUp = true;
        });
    }
    void click(const std::string& name) { click(named(name)); }
    void key(platform::Key k, bool down) {
        frames.push_back([k, down](platform::Input& in) {
            (down ? in.keysDown : in.keysUp)[platform::Input::index(k)] = true;
        });
    }
    void idle(int count = 1) {
        for (int i = 0; i < count; ++i)
            frames.push_back(nullptr);
    }
    // Runs until the script is used up, then `extra` frames more.
    void run(int extra = 0) {
        while (!frames.empty())
            engine_.step(kStep);
        for (int i = 0; i < extra; ++i)
            engine_.step(kStep);
    }
    void seconds(double s) { run(static_cast<int>(s / kStep + 0.5)); }

    std::deque<Frame> frames;

private:
    platform::Engine& engine_;
};

// Lines of the console log that contain `part`.
inline int linesWith(platform::Engine& engine, const std::string& part) {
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
        engine.loadSceneNow("Menu-c#");
    }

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
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (const auto& c : host.calls)
            n += c.method == method ? 1 : 0;
        return n;
    }

    platform::Engine engine;
    RecordingHost host{engine.log()};
    RecordingSound sound;
    Finger finger{engine};
    ListedScenes scenes{{"Loading", "Menu-c#", "LevelSelection-c#", "Game-c#", "Shop-c#",
                         "BuyCoinPack-c#", "Setting"}};
};

}  // namespace menutest

// The player's one finger (and the keys), driven by a test. Two ways to drive it, which can be
// mixed: hold a state at world points on the counter's plane (press, moveTo, lift), read again on
// every frame, or queue one frame's input at a time over objects (tap, click, touch, key), played
// first, one entry a frame.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace bunstack::testing {

class Finger : public platform::InputSource {
public:
    using Frame = std::function<void(platform::Input&)>;
    static constexpr double kStep = 0.02;

    explicit Finger(platform::Engine& engine) : engine_(engine) { engine.setInputSource(this); }
    ~Finger() override { engine_.setInputSource(nullptr); }
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    void poll(long, platform::Input& input) override {
        input.touches.clear();
        if (!frames.empty()) {
            Frame f = std::move(frames.front());
            frames.pop_front();
            if (f) f(input);
            return;
        }
        if (!driven_) return;
        input.mouse = engine_.camera().worldToScreen(at);
        input.mouseDown = pressing;
        input.mouseHeld = held;
        if (touching_) input.touches.push_back({*touching_, input.mouse});
        pressing = false;
    }

    // ---- the held state, at world points ----
    // The mouse goes down at `at` on the next frame and stays down.
    void press(const platform::Vec3& to) {
        drive();
        at = to;
        pressing = true;
        held = true;
    }
    void moveTo(const platform::Vec3& to) {
        drive();
        at = to;
    }
    void lift() {
        drive();
        held = false;
        touching_.reset();
    }
    // The first touch in `phase` at a world point, from the next frame on.
    void touch(platform::TouchPhase phase, const platform::Vec3& to) {
        drive();
        touching_ = phase;
        at = to;
    }
    // Where the mouse is and whether it is held; `pressing` is the next frame's press only.
    platform::Vec3 at;
    bool held = false;
    bool pressing = false;
    // Hold the state from now on even if no method above was called (fields set directly).
    void drive() { driven_ = true; }

    // ---- one frame at a time, over objects ----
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
        const platform::Vec2 point = screenOf(object);
        frames.push_back([point, phase](platform::Input& in) {
            in.touches.push_back({phase, point});
        });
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
        const platform::Vec2 point = screenOf(object);
        frames.push_back([point](platform::Input& in) {
            in.mouse = point;
            in.mouseDown = in.mouseHeld = true;
        });
        frames.push_back([point](platform::Input& in) {
            in.mouse = point;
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
    // Runs until the queue is used up, then `extra` frames more.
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
    bool driven_ = false;
    std::optional<platform::TouchPhase> touching_;
};

}  // namespace bunstack::testing

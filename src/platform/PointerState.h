#pragma once

#include <cstdint>
#include <vector>

#include "platform/Input.h"

namespace platform {

// The player's pointer, fingers and keys as a front-end hears them (events at any moment), handed
// to the engine once per frame as a script would. A press and release inside one frame still
// show as a press, with the release on the next frame, so no tap is lost. Positions are screen
// pixels, origin at the bottom left; the front-end converts its own.
class PointerState : public InputSource {
public:
    using FingerId = std::int64_t;

    void moveMouse(const Vec2& at) { mouse_ = at; }
    void pressMouse(const Vec2& at);
    void releaseMouse(const Vec2& at);

    void fingerDown(FingerId id, const Vec2& at);
    void fingerMove(FingerId id, const Vec2& at);
    void fingerUp(FingerId id, const Vec2& at);
    void fingerCancel(FingerId id);

    // A key held down repeats on some systems: only the first counts.
    void keyDown(Key key, bool repeat = false);
    void keyUp(Key key);

    // The window or page lost the player: what is held is let go, fingers are cancelled.
    void loseFocus();

    void poll(long frame, Input& input) override;

private:
    struct Finger {
        FingerId id = 0;
        Vec2 position;
        bool began = false;
        bool moved = false;
        bool ended = false;
        bool canceled = false;
    };

    void press();
    void release();
    Finger* finger(FingerId id);
    void pollMouse(Input& input);
    void pollFingers(Input& input);

    Vec2 mouse_;
    bool held_ = false;
    bool downPending_ = false;
    bool upPending_ = false;
    bool upNextFrame_ = false;
    bool keysDown_[3] = {};
    bool keysUp_[3] = {};
    std::vector<Finger> fingers_;  // in the order they touched
};

}  // namespace platform

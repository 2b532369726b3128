#pragma once

#include <cstdint>
#include <vector>

#include "platform/Input.h"

namespace platform {

// The player's pointer, fingers and keys as a front-end hears them (events at any moment), handed
// to the engine once per frame as a script would. A frame shows at most one press or release of
// the button, at the point where it happened; what came after it waits for the next frame. So a
// press and release inside one frame still show as a press, with the release on the next frame,
// and a quick press that is already moving away (or a frame that came late) is still seen on
// what was pressed. A finger likewise begins where it touched. Positions are screen pixels,
// origin at the bottom left; the front-end converts its own.
class PointerState : public InputSource {
public:
    using FingerId = std::int64_t;

    void moveMouse(const Vec2& at);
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
    struct Heard {
        enum class Kind { Move, Press, Release };
        Kind kind = Kind::Move;
        Vec2 at;
    };
    struct Finger {
        FingerId id = 0;
        Vec2 position;  // as the game last saw it; where it touched until that is seen
        Vec2 latest;    // where it is now
        bool began = false;
        bool moved = false;
        bool ended = false;
        bool canceled = false;
    };

    void hear(Heard::Kind kind, const Vec2& at);
    Vec2 lastHeard() const;
    Finger* finger(FingerId id);
    void pollMouse(Input& input);
    void pollFingers(Input& input);

    Vec2 mouse_;  // as the game sees it
    bool held_ = false;
    std::vector<Heard> heard_;  // the mouse since the last frame, in order, not yet shown
    bool keysDown_[kKeyCount] = {};
    bool keysUp_[kKeyCount] = {};
    std::vector<Finger> fingers_;  // in the order they touched
};

}  // namespace platform

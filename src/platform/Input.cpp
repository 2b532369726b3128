#include "platform/Input.h"

namespace platform {

void Input::beginFrame() {
    mouseDown = false;
    mouseUp = false;
    for (int i = 0; i < 3; ++i) {
        if (keysUp[i]) pressedHere_[i] = false;  // one press, one release
        keysDown[i] = keysUp[i] = false;
    }
}

void Input::notePresses() {
    for (int i = 0; i < 3; ++i)
        pressedHere_[i] = pressedHere_[i] || keysDown[i];
}

void Input::newScreen() {
    for (bool& pressed : pressedHere_)
        pressed = false;
}

void Input::mirrorTouchAsMouse() {
    if (touches.empty()) return;
    const Touch& t = touches.front();
    mouse = t.position;
    switch (t.phase) {
        case TouchPhase::Began:
            mouseDown = !mouseHeld;
            mouseHeld = true;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            mouseHeld = true;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            mouseUp = mouseHeld;
            mouseHeld = false;
            break;
    }
}

}  // namespace platform

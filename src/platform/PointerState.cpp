#include "platform/PointerState.h"

#include <algorithm>

namespace platform {

void PointerState::pressMouse(const Vec2& at) {
    mouse_ = at;
    press();
}

void PointerState::releaseMouse(const Vec2& at) {
    mouse_ = at;
    release();
}

void PointerState::press() {
    if (held_ && !upNextFrame_) return;
    downPending_ = true;
    held_ = true;
    upNextFrame_ = false;
}

void PointerState::release() {
    if (!held_) return;
    if (downPending_) {
        upNextFrame_ = true;  // the press has not been seen yet
        return;
    }
    upPending_ = true;
    held_ = false;
}

void PointerState::loseFocus() {
    release();
    for (Finger& f : fingers_)
        f.canceled = true;
}

PointerState::Finger* PointerState::finger(FingerId id) {
    const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                 [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

void PointerState::fingerDown(FingerId id, const Vec2& at) {
    Finger* f = finger(id);
    if (!f) {
        fingers_.push_back(Finger{id, at, true, false, false, false});
    } else {
        *f = Finger{id, at, true, false, false, false};
    }
}

void PointerState::fingerMove(FingerId id, const Vec2& at) {
    Finger* f = finger(id);
    if (!f || f->ended || f->canceled) return;
    f->position = at;
    f->moved = true;
}

void PointerState::fingerUp(FingerId id, const Vec2& at) {
    Finger* f = finger(id);
    if (!f || f->ended || f->canceled) return;
    f->position = at;
    f->ended = true;
}

void PointerState::fingerCancel(FingerId id) {
    Finger* f = finger(id);
    if (f) f->canceled = true;
}

void PointerState::keyDown(Key key, bool repeat) {
    if (!repeat) keysDown_[Input::index(key)] = true;
}

void PointerState::keyUp(Key key) {
    keysUp_[Input::index(key)] = true;
}

void PointerState::poll(long /*frame*/, Input& input) {
    pollFingers(input);
    pollMouse(input);
    for (int i = 0; i < 3; ++i) {
        input.keysDown[i] = keysDown_[i];
        input.keysUp[i] = keysUp_[i];
        keysDown_[i] = keysUp_[i] = false;
    }
}

void PointerState::pollMouse(Input& input) {
    // While a finger is down the engine mirrors it as the mouse; the pointer then stays where
    // the finger left, as on a phone, until the real mouse moves.
    if (!input.touches.empty()) mouse_ = input.touches.front().position;
    if (input.touches.empty()) {
        input.mouse = mouse_;
        input.mouseDown = downPending_;
        input.mouseUp = upPending_;
        input.mouseHeld = held_;
    }
    downPending_ = false;
    upPending_ = false;
    if (upNextFrame_) {
        upNextFrame_ = false;
        upPending_ = true;
        held_ = false;
    }
}

void PointerState::pollFingers(Input& input) {
    input.touches.clear();
    std::vector<Finger> staying;
    for (Finger& f : fingers_) {
        TouchPhase phase = TouchPhase::Stationary;
        if (f.began)
            phase = TouchPhase::Began;  // a lift in the same frame shows next frame
        else if (f.canceled)
            phase = TouchPhase::Canceled;
        else if (f.ended)
            phase = TouchPhase::Ended;
        else if (f.moved)
            phase = TouchPhase::Moved;
        input.touches.push_back(Touch{phase, f.position});
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) continue;
        f.began = false;
        f.moved = false;
        staying.push_back(f);
    }
    fingers_.swap(staying);
}

}  // namespace platform

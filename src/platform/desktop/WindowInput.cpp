#include "platform/desktop/WindowInput.h"

#include <algorithm>

#include "platform/desktop/Letterbox.h"

namespace platform::desktop {

void WindowInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL also turns touches into mouse events; the fingers already tell us.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            mouse_ = letterbox_.fromWindowPoint(static_cast<float>(event.motion.x),
                                                static_cast<float>(event.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            mouse_ = letterbox_.fromWindowPoint(static_cast<float>(event.button.x),
                                                static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                press();
            else
                release();
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger, event.type);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) loseFocus();
            return;
        default:
            return;
    }
}

void WindowInput::press() {
    if (held_ && !upNextFrame_) return;
    downPending_ = true;
    held_ = true;
    upNextFrame_ = false;
}

void WindowInput::release() {
    if (!held_) return;
    if (downPending_) {
        upNextFrame_ = true;  // the press has not been seen yet
        return;
    }
    upPending_ = true;
    held_ = false;
}

void WindowInput::loseFocus() {
    release();
    for (Finger& f : fingers_)
        f.canceled = true;
}

WindowInput::Finger* WindowInput::finger(SDL_FingerID id) {
    const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                 [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

void WindowInput::handleFinger(const SDL_TouchFingerEvent& e, Uint32 type) {
    // The mouse dressed up as a finger: the mouse events already tell us.
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    const Vec2 at = letterbox_.fromNormalised(e.x, e.y);
    Finger* f = finger(e.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (!f) {
            fingers_.push_back(Finger{e.fingerId, at, true, false, false, false});
        } else {
            *f = Finger{e.fingerId, at, true, false, false, false};
        }
        return;
    }
    if (!f || f->ended || f->canceled) return;
    f->position = at;
    if (type == SDL_FINGERMOTION)
        f->moved = true;
    else
        f->ended = true;
}

std::optional<Key> WindowInput::keyOf(const SDL_Keysym& key) {
    // The phone's back key is the game's Escape.
    if (key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK || key.scancode == SDL_SCANCODE_AC_BACK)
        return Key::Escape;
    if (key.sym == SDLK_p) return Key::P;
    if (key.sym == SDLK_r) return Key::R;
    return std::nullopt;
}

void WindowInput::handleKey(const SDL_KeyboardEvent& e) {
    const auto key = keyOf(e.keysym);
    if (!key) return;
    if (e.type == SDL_KEYDOWN) {
        if (e.repeat == 0) keysDown_[Input::index(*key)] = true;
    } else {
        keysUp_[Input::index(*key)] = true;
    }
}

void WindowInput::poll(long /*frame*/, Input& input) {
    pollFingers(input);
    pollMouse(input);
    for (int i = 0; i < 3; ++i) {
        input.keysDown[i] = keysDown_[i];
        input.keysUp[i] = keysUp_[i];
        keysDown_[i] = keysUp_[i] = false;
    }
}

void WindowInput::pollMouse(Input& input) {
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

void WindowInput::pollFingers(Input& input) {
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

}  // namespace platform::desktop

#include "platform/PointerState.h"

#include <algorithm>

namespace platform {

void PointerState::moveMouse(const Vec2& at) {
    // Only where it went last counts, unless a press or release came between.
    if (!heard_.empty() && heard_.back().kind == Heard::Kind::Move) {
        heard_.back().at = at;
        return;
    }
    hear(Heard::Kind::Move, at);
}

void PointerState::pressMouse(const Vec2& at) {
    hear(Heard::Kind::Press, at);
}

void PointerState::releaseMouse(const Vec2& at) {
    hear(Heard::Kind::Release, at);
}

void PointerState::hear(Heard::Kind kind, const Vec2& at) {
    heard_.push_back(Heard{kind, at});
}

Vec2 PointerState::lastHeard() const {
    return heard_.empty() ? mouse_ : heard_.back().at;
}

void PointerState::loseFocus() {
    releaseMouse(lastHeard());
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
    const Finger touched{id, at, at, true, false, false, false};
    if (!f) {
        fingers_.push_back(touched);
    } else {
        *f = touched;
    }
}

void PointerState::fingerMove(FingerId id, const Vec2& at) {
    Finger* f = finger(id);
    if (!f || f->ended || f->canceled) return;
    f->latest = at;
    f->moved = true;
}

void PointerState::fingerUp(FingerId id, const Vec2& at) {
    Finger* f = finger(id);
    if (!f || f->ended || f->canceled) return;
    f->latest = at;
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
    for (int i = 0; i < kKeyCount; ++i) {
        input.keysDown[i] = keysDown_[i];
        input.keysUp[i] = keysUp_[i];
        keysDown_[i] = keysUp_[i] = false;
    }
}

void PointerState::pollMouse(Input& input) {
    // Moves up to and including the first press or release that changes the button; the rest
    // waits for the next frame.
    bool down = false;
    bool up = false;
    std::size_t used = 0;
    while (used < heard_.size() && !down && !up) {
        const Heard& e = heard_[used++];
        mouse_ = e.at;
        if (e.kind == Heard::Kind::Press && held_) continue;     // already down
        if (e.kind == Heard::Kind::Release && !held_) continue;  // already up
        if (e.kind == Heard::Kind::Press) down = held_ = true;
        if (e.kind == Heard::Kind::Release) {
            up = true;
            held_ = false;
        }
    }
    heard_.erase(heard_.begin(), heard_.begin() + static_cast<std::ptrdiff_t>(used));
    // While a finger is down the engine mirrors it as the mouse; the pointer then stays where
    // the finger left, as on a phone, until the real mouse moves.
    if (!input.touches.empty()) {
        mouse_ = input.touches.front().position;
        return;
    }
    input.mouse = mouse_;
    input.mouseDown = down;
    input.mouseUp = up;
    input.mouseHeld = held_;
}

void PointerState::pollFingers(Input& input) {
    input.touches.clear();
    std::vector<Finger> staying;
    for (Finger& f : fingers_) {
        if (f.began) {
            // Seen where it touched; a move or lift heard since shows next frame.
            input.touches.push_back(Touch{TouchPhase::Began, f.position});
            f.began = false;
            f.position = f.latest;
            staying.push_back(f);
            continue;
        }
        TouchPhase phase = TouchPhase::Stationary;
        if (f.canceled)
            phase = TouchPhase::Canceled;
        else if (f.ended)
            phase = TouchPhase::Ended;
        else if (f.moved)
            phase = TouchPhase::Moved;
        f.position = f.latest;
        input.touches.push_back(Touch{phase, f.position});
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) continue;
        f.moved = false;
        staying.push_back(f);
    }
    fingers_.swap(staying);
}

}  // namespace platform

/*
 * Sorts SDL events into mouse, finger, key and focus calls on one pointer state, which poll()
 * later hands to the engine. Positions go through the picture fit first, since SDL reports them
 * relative to the window. SDL can report one touch or click twice, as mouse and as finger, so each
 * path drops the copies made from the other. Only Tab needs memory between events, to pair its
 * release with its press.
 */
#include "platform/desktop/WindowInput.h"

#include "platform/desktop/PictureFit.h"

namespace platform::desktop {

void WindowInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL also turns touches into mouse events; the fingers already tell us.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            pointer_.moveMouse(fit_.fromWindowPoint(static_cast<float>(event.motion.x),
                                                    static_cast<float>(event.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Releases of other buttons are dropped like their presses, so a right click during a
            // left drag cannot end the drag.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            const Vec2 at = fit_.fromWindowPoint(static_cast<float>(event.button.x),
                                                 static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                pointer_.pressMouse(at);
            else
                pointer_.releaseMouse(at);
            return;
        }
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
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.loseFocus();
            return;
        default:
            return;
    }
}

void WindowInput::handleFinger(const SDL_TouchFingerEvent& e, Uint32 type) {
    // The mouse dressed up as a finger: the mouse events already tell us.
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as fractions of the window, 0 to 1, not in pixels, so they need a
    // different conversion from the mouse's.
    const Vec2 at = fit_.fromNormalised(e.x, e.y);
    if (type == SDL_FINGERDOWN)
        pointer_.fingerDown(e.fingerId, at);
    else if (type == SDL_FINGERMOTION)
        pointer_.fingerMove(e.fingerId, at);
    else
        pointer_.fingerUp(e.fingerId, at);
}

std::optional<Key> WindowInput::keyOf(const SDL_Keysym& key) {
    // The phone's back key is the game's Escape.
    if (key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK || key.scancode == SDL_SCANCODE_AC_BACK)
        return Key::Escape;
    switch (key.sym) {
        case SDLK_p:
            return Key::P;
        case SDLK_r:
            return Key::R;
        case SDLK_TAB:
            return (key.mod & KMOD_SHIFT) != 0 ? Key::ShiftTab : Key::Tab;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        default:
            return std::nullopt;
    }
}

void WindowInput::handleKey(const SDL_KeyboardEvent& e) {
    auto key = keyOf(e.keysym);
    if (!key) return;
    if (e.keysym.sym == SDLK_TAB) {
        // Shift down, Tab down, Shift up, Tab up: the release alone would read as Tab and leave
        // ShiftTab held. The key stored at the press replaces it, so keyUp gets ShiftTab. Repeats
        // don't overwrite the stored key.
        if (e.type == SDL_KEYDOWN && e.repeat == 0) tabWentDownAs_ = *key;
        if (e.type == SDL_KEYUP) key = tabWentDownAs_;
    }
    if (e.type == SDL_KEYDOWN)
        pointer_.keyDown(*key, e.repeat != 0);
    else
        pointer_.keyUp(*key);
}

}  // namespace platform::desktop

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels, origin bottom left
};

// The keys the game hears. Tab, Shift+Tab and the arrows move the focus ring between a screen's
// buttons, Enter and Space tap the one it is on (see ButtonFocus).
enum class Key { Escape, P, R, Tab, ShiftTab, Up, Down, Left, Right, Enter, Space };
inline constexpr int kKeyCount = 11;

// The keys' names in input scripts ("escape", "shift+tab", ...), one table for reading and writing.
const char* keyName(Key key);
bool keyNamed(std::string_view name, Key& key);
// The names, joined by ", ", for a line that says which keys there are.
std::string keyNames();

// What the player did this frame, as every behaviour reads it.
class Input {
public:
    int touchCount() const { return static_cast<int>(touches.size()); }
    // Only valid when touchCount() > 0.
    const Touch& touch(int index) const { return touches.at(static_cast<std::size_t>(index)); }

    bool mouseButtonDown() const { return mouseDown; }
    bool mouseButton() const { return mouseHeld; }
    bool mouseButtonUp() const { return mouseUp; }
    Vec2 mousePosition() const { return mouse; }

    bool keyDown(Key k) const { return keysDown[index(k)]; }
    // A key's release counts only on the screen that saw its press: the back key that left the
    // map goes down there and comes up on the menu, which must not take it for its own.
    bool keyUp(Key k) const { return keysUp[index(k)] && pressedHere_[index(k)]; }

    // The back key (Escape, the phone's back, the page's history back) as the screen showing
    // hears it: a screen that leaves on it acts as it goes down; one that stays and asks or
    // toggles acts as it comes up, so one press acts once and only where it went down.
    enum class BackOn { Press, Release };
    bool back(BackOn when) const {
        return when == BackOn::Press ? keyDown(Key::Escape) : keyUp(Key::Escape);
    }

    // Written by the input source once per frame.
    std::vector<Touch> touches;
    bool mouseDown = false;
    bool mouseHeld = false;
    bool mouseUp = false;
    Vec2 mouse;
    bool keysDown[kKeyCount] = {};
    bool keysUp[kKeyCount] = {};

    // Told by the front-end, for hints that name keys: the desktop has a keyboard, a phone and
    // a headless run have none.
    bool hasKeyboard = false;
    // Told by the front-end: the player asked the device for less motion (the page reads the
    // browser's reduced-motion wish). Only a default: the game's own setting decides.
    bool prefersLessMotion = false;

    // Clears the one-frame events, keeping what is held.
    void beginFrame();
    // After the source has written the frame: notes the presses this screen saw.
    void notePresses();
    // Another screen opened: a key held now was pressed on the one before.
    void newScreen();
    // A touch is also the mouse: the first touch drives button 0 and the pointer.
    void mirrorTouchAsMouse();

    static int index(Key k) { return static_cast<int>(k); }

private:
    bool pressedHere_[kKeyCount] = {};
};

class Camera;

// Where input comes from: the window, a script, or a bot. All fill the same Input.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills the state for frame number `frame` (counted from 1).
    virtual void poll(long frame, Input& input) = 0;
};

}  // namespace platform

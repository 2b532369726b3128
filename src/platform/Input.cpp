/*
 * Holds the key name table and the per-frame upkeep of Input. In each frame beginFrame() clears
 * the one-frame events, the source writes new ones, and notePresses() then records which keys went
 * down on this screen. keyUp() relies on that record, and newScreen() wipes it.
 */
#include "platform/Input.h"

namespace platform {

namespace {

// In the order of Key, since both lookups use the enum value as the index.
constexpr const char* kKeyNames[kKeyCount] = {"escape", "p",    "r",     "tab",   "shift+tab", "up",
                                              "down",   "left", "right", "enter", "space"};

}  // namespace

const char* keyName(Key key) {
    const int i = Input::index(key);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "";
}

bool keyNamed(std::string_view name, Key& key) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (name == kKeyNames[i]) {
            key = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

std::string keyNames() {
    std::string out;
    for (const char* name : kKeyNames)
        out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

void Input::beginFrame() {
    mouseDown = false;
    mouseUp = false;
    for (int i = 0; i < kKeyCount; ++i) {
        // Forgotten a frame late, so keyUp() still holds during the frame of the release.
        if (keysUp[i]) pressedHere_[i] = false;  // one press, one release
        keysDown[i] = keysUp[i] = false;
    }
}

void Input::notePresses() {
    for (int i = 0; i < kKeyCount; ++i)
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
            // A second Began while the button is held makes no new click.
            mouseDown = !mouseHeld;
            mouseHeld = true;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            mouseHeld = true;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // A touch that ends without having been held gives no release.
            mouseUp = mouseHeld;
            mouseHeld = false;
            break;
    }
}

}  // namespace platform

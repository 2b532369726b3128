#pragma once

#include <SDL.h>

#include <optional>

#include "platform/PointerState.h"

namespace platform::desktop {

class PictureFit;

// The player's mouse, fingers and keys on the window, turned into the engine's pointer state,
// which hands them to the engine once per frame the same way a script is.
class WindowInput : public InputSource {
public:
    explicit WindowInput(const PictureFit& fit) : fit_(fit) {}

    // Takes in one SDL event; events that are not input are ignored.
    void handle(const SDL_Event& event);
    void poll(long frame, Input& input) override { pointer_.poll(frame, input); }

private:
    void handleFinger(const SDL_TouchFingerEvent& e, Uint32 type);
    void handleKey(const SDL_KeyboardEvent& e);
    static std::optional<Key> keyOf(const SDL_Keysym& key);

    const PictureFit& fit_;
    PointerState pointer_;
    // What the Tab that is down went down as (Shift may come up first).
    Key tabWentDownAs_ = Key::Tab;
};

}  // namespace platform::desktop

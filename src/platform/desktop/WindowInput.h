#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/Input.h"

namespace platform::desktop {

class Letterbox;

// The player's mouse, fingers and keys on the window, handed to the engine once per frame the
// same way a script is. A press and release inside one frame still shows as a press, with the
// release on the next frame, so no tap is lost.
class WindowInput : public InputSource {
public:
    explicit WindowInput(const Letterbox& letterbox) : letterbox_(letterbox) {}

    // Takes in one SDL event; events that are not input are ignored.
    void handle(const SDL_Event& event);
    void poll(long frame, Input& input) override;

private:
    struct Finger {
        SDL_FingerID id = 0;
        Vec2 position;
        bool began = false;
        bool moved = false;
        bool ended = false;
        bool canceled = false;
    };

    void handleFinger(const SDL_TouchFingerEvent& e, Uint32 type);
    void handleKey(const SDL_KeyboardEvent& e);
    void press();
    void release();
    void loseFocus();
    Finger* finger(SDL_FingerID id);
    void pollMouse(Input& input);
    void pollFingers(Input& input);
    static std::optional<Key> keyOf(const SDL_Keysym& key);

    const Letterbox& letterbox_;
    Vec2 mouse_;
    bool held_ = false;
    bool downPending_ = false;
    bool upPending_ = false;
    bool upNextFrame_ = false;
    bool keysDown_[3] = {};
    bool keysUp_[3] = {};
    std::vector<Finger> fingers_;  // in the order they touched
};

}  // namespace platform::desktop

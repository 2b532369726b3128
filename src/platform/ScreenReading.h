#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ButtonFocus.h"

namespace platform {

class Engine;

// What the page's accessible layer reads of the screen showing: its name, and its buttons in the
// order the screen reads them (see ButtonFocus), each named in the player's language. A screen is
// named by the text tables' "screen.SCENE" (the scene's name); a button by its label as drawn,
// else by the tables' "button.SCENE.NAME" or "button.NAME" (NAME the object's, the first for a
// name two screens give to different buttons), else by the object's name.
class ScreenReading {
public:
    struct Button {
        std::string name;   // the object's
        std::string label;  // what a screen reader says
        StageBox box;
        bool focused = false;
    };

    static std::string screenName(Engine& engine);
    static std::vector<Button> buttons(Engine& engine);
    // The button at `index` of buttons(), when it is still the one named `name`: the focus ring
    // put on it, or a tap on it as a finger's. False, and nothing happens, otherwise.
    static bool focus(Engine& engine, std::size_t index, std::string_view name);
    static bool activate(Engine& engine, std::size_t index, std::string_view name);
};

}  // namespace platform

#pragma once

#include <string_view>

namespace platform {
class GameObject;
}

namespace bunstack {

// A drop target within reach of what is held (a customer, the plate, the grill, the coffee
// maker) shows it twice: it greys, and four corner marks frame it, so a player who cannot tell
// the grey still sees where the thing will go. Out of reach it is white and unframed again.
class ReachCue {
public:
    // The template of the frame, and the name of its copy on a target.
    static constexpr std::string_view kFrame = "ReachFrame";

    static void show(platform::GameObject& target, bool withinReach);
};

}  // namespace bunstack

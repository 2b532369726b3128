#pragma once

#include <cstddef>
#include <vector>

#include "platform/Components.h"

namespace platform {
class GameObject;
}

namespace bunstack {

// A customer's mood and the look that shows it: content, impatient once half its patience is
// gone, then paid or served wrong for the walk out.
class CustomerMood {
public:
    static constexpr int kContent = 0;
    static constexpr int kImpatient = 1;
    static constexpr int kPaid = 2;
    static constexpr int kWrongDelivery = 3;
    static constexpr std::size_t kLooks = 4;

    static int forPatience(float left, float full);
    // The body wears the look of `mood`, when there is one.
    static void show(platform::GameObject& body, const std::vector<platform::Material>& looks,
                     int mood);
};

}  // namespace bunstack

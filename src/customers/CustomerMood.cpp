/*
 * Judges mood from patience and puts the matching material on the body; without a renderer or a
 * look for that mood, the body stays as it is.
 */
#include "customers/CustomerMood.h"

#include "platform/GameObject.h"

namespace bunstack {

int CustomerMood::forPatience(float left, float full) {
    // Exactly half already counts as impatient: 15 left of 30 gives kImpatient.
    return left <= full * 0.5f ? kImpatient : kContent;
}

void CustomerMood::show(platform::GameObject& body, const std::vector<platform::Material>& looks,
                        int mood) {
    auto& r = body.renderer;
    if (r && mood >= 0 && static_cast<std::size_t>(mood) < looks.size()) {
        r->setMaterial(looks[static_cast<std::size_t>(mood)]);
    }
}

}  // namespace bunstack

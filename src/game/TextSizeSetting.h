#pragma once

namespace platform {
class BehaviourRegistry;
class Engine;
}  // namespace platform

namespace bunstack {

// The player's text size, normal or large, as the engine draws every text: read from the store
// at every scene start and at once when the settings screen flips it.
class TextSizeSetting {
public:
    // What the store keeps (anything but 1 is normal).
    static bool large(platform::Engine& engine);
    // Flips and keeps it; every text follows from this frame on. The new value.
    static bool toggle(platform::Engine& engine);
    static void applyAtEverySceneStart(platform::BehaviourRegistry& registry);
};

}  // namespace bunstack

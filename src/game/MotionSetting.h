#pragma once

namespace platform {
class BehaviourRegistry;
class Engine;
}  // namespace platform

namespace bunstack {

// The player's less-motion setting, as every screen's animations follow it: read from the store
// at every scene start (the device's wish when the store has none) and at once when the settings
// screen flips it.
class MotionSetting {
public:
    static bool less() { return less_; }
    // The setting the store and the device give, without changing what the screens follow.
    static bool read(platform::Engine& engine);
    // Flips and keeps it; the screens follow from this frame on. The new value.
    static bool toggle(platform::Engine& engine);
    static void applyAtEverySceneStart(platform::BehaviourRegistry& registry);
    // For tests that set the screens' state by hand.
    static void follow(bool less) { less_ = less; }

private:
    inline static bool less_ = false;
};

}  // namespace bunstack

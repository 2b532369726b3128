#pragma once

namespace platform {
class BehaviourRegistry;
class PrefsStore;
}  // namespace platform

namespace bunstack {

// The player's sound and music switches as the store keeps them, and the one place that turns the
// sound switch into the app's volume.
class SoundSettings {
public:
    static bool soundOn(const platform::PrefsStore& prefs);
    static bool musicOn(const platform::PrefsStore& prefs);
    // The volume a scene starts with: full, or silent when the player switched sound off.
    static float sceneVolume(const platform::PrefsStore& prefs);
    // Every scene starts at that volume, whatever the last one left (a pause mutes).
    static void applyAtEverySceneStart(platform::BehaviourRegistry& registry);
};

}  // namespace bunstack

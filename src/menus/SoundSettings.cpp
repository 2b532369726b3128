/*
 * Both switches count as on until the player changes them, since a missing key reads as 1. The
 * volume follows the sound switch alone.
 */
#include "menus/SoundSettings.h"

#include "game/PrefsKeys.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"

namespace bunstack {

bool SoundSettings::soundOn(const platform::PrefsStore& prefs) {
    return prefs.getInt(prefs_keys::kSoundOn, 1) != 0;
}

bool SoundSettings::musicOn(const platform::PrefsStore& prefs) {
    return prefs.getInt(prefs_keys::kMusicOn, 1) != 0;
}

float SoundSettings::sceneVolume(const platform::PrefsStore& prefs) {
    return soundOn(prefs) ? 1.0f : 0.0f;
}

void SoundSettings::applyAtEverySceneStart(platform::BehaviourRegistry& registry) {
    // Reads the store inside the callback, so each start uses the switch as it is then.
    registry.addSceneStart([](platform::Engine& engine) {
        engine.sound().setGlobalVolume(sceneVolume(engine.prefs()));
    });
}

}  // namespace bunstack

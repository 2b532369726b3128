/*
 * Keeps the less-motion choice in the store and in a static copy, which a scene-start hook
 * refreshes.
 */
#include "game/MotionSetting.h"

#include "game/PrefsKeys.h"
#include "platform/BehaviourRegistry.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"

namespace bunstack {

bool MotionSetting::read(platform::Engine& engine) {
    const int deviceDefault = engine.input().prefersLessMotion ? 1 : 0;
    return engine.prefs().getInt(prefs_keys::kLessMotion, deviceDefault) == 1;
}

bool MotionSetting::toggle(platform::Engine& engine) {
    // Flips what the store or device gives, not less_, which follow() may have set differently.
    const bool on = !read(engine);
    engine.prefs().setInt(prefs_keys::kLessMotion, on ? 1 : 0);
    less_ = on;
    return on;
}

void MotionSetting::applyAtEverySceneStart(platform::BehaviourRegistry& registry) {
    registry.addSceneStart([](platform::Engine& engine) { less_ = read(engine); });
}

}  // namespace bunstack

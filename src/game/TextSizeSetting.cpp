/*
 * Keeps the text size as a number in the preferences store and passes it to the engine as a flag;
 * toggle() writes the store before the engine, so later scene starts read the same choice.
 */
#include "game/TextSizeSetting.h"

#include "game/PrefsKeys.h"
#include "platform/BehaviourRegistry.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"

namespace bunstack {

bool TextSizeSetting::large(platform::Engine& engine) {
    return engine.prefs().getInt(prefs_keys::kTextSize, 0) == 1;
}

bool TextSizeSetting::toggle(platform::Engine& engine) {
    const bool on = !large(engine);
    engine.prefs().setInt(prefs_keys::kTextSize, on ? 1 : 0);
    engine.setLargeTexts(on);
    return on;
}

void TextSizeSetting::applyAtEverySceneStart(platform::BehaviourRegistry& registry) {
    registry.addSceneStart([](platform::Engine& engine) { engine.setLargeTexts(large(engine)); });
}

}  // namespace bunstack

/*
 * Keeps the stored language and the shown one in step: a boot step applies the stored code,
 * choose() changes both, and next() finds the code that follows the shown one.
 */
#include "menus/LanguageSetting.h"

#include <algorithm>

#include "game/PrefsKeys.h"
#include "platform/Engine.h"
#include "platform/JsonData.h"
#include "platform/PrefsStore.h"

namespace bunstack {

void LanguageSetting::applyAtBoot(platform::BehaviourRegistry& registry) {
    registry.addBootStep([](platform::Engine& engine) {
        const platform::PrefsStore& prefs = engine.prefs();
        if (!prefs.hasKey(prefs_keys::kLanguage)) return;
        const std::string code = prefs.getString(prefs_keys::kLanguage);
        if (engine.setLanguage(code)) return;
        // A damaged choice is left in the store as it is; the screens show the default.
        engine.log().write("Store key \"" + std::string(prefs_keys::kLanguage) + "\": \"" +
                           platform::oneLine(code) + "\" is not a language of the game; showing " +
                           engine.texts().language());
    });
}

bool LanguageSetting::choose(platform::Engine& engine, const std::string& code) {
    // The engine is asked first, so a refused code never replaces the stored one.
    if (!engine.setLanguage(code)) return false;
    engine.prefs().setString(prefs_keys::kLanguage, code);
    return true;
}

std::string LanguageSetting::next(const platform::Engine& engine) {
    const std::vector<std::string> codes = engine.texts().languages();
    if (codes.empty()) return {};
    auto it = std::find(codes.begin(), codes.end(), engine.texts().language());
    // The step forward happens only if the shown language was found. With tables A and B, A gives
    // B, B wraps to A, and a language not in the list gives A.
    if (it == codes.end() || ++it == codes.end()) return codes.front();
    return *it;
}

}  // namespace bunstack

#pragma once

#include <string>

namespace platform {
class BehaviourRegistry;
class Engine;
}  // namespace platform

namespace bunstack {

// The player's language as the store keeps it ("zh" or "en"), and the one place that turns it
// into the language the screens show.
class LanguageSetting {
public:
    // Every run starts in the stored language (the default one when none is stored).
    static void applyAtBoot(platform::BehaviourRegistry& registry);
    // Keeps the choice and shows it at once; a language the game has no table for is refused.
    static bool choose(platform::Engine& engine, const std::string& code);
    // The language after the shown one, in the tables' order, round to the first.
    static std::string next(const platform::Engine& engine);
};

}  // namespace bunstack

/*
 * Reads and flips the pace switch in the store, and stretches clocks in whole seconds and patience
 * in floats.
 */
#include "game/PlaySettings.h"

#include <cstdint>
#include <limits>

#include "game/PrefsKeys.h"
#include "platform/PrefsStore.h"
#include "platform/Saturating.h"

namespace bunstack {

namespace {

constexpr float kRelaxedStretch = 1.5f;

}  // namespace

bool PlaySettings::relaxed(const platform::PrefsStore& prefs) {
    return prefs.getInt(prefs_keys::kRelaxedPace, 0) == 1;
}

bool PlaySettings::toggleRelaxed(platform::PrefsStore& prefs) {
    const bool on = !relaxed(prefs);
    prefs.setInt(prefs_keys::kRelaxedPace, on ? 1 : 0);
    return on;
}

int PlaySettings::relaxedSeconds(int seconds) {
    if (seconds <= 0) return seconds;
    // Adding 1 before halving rounds up: 5 gives 5 + 3 = 8, while 4 gives 4 + 2 = 6. The sum is
    // 64-bit so that it cannot overflow before the clamp.
    const std::int64_t stretched =
        static_cast<std::int64_t>(seconds) + (static_cast<std::int64_t>(seconds) + 1) / 2;
    return platform::clampToInt(stretched);
}

float PlaySettings::relaxedPatience(float seconds) {
    const float stretched = seconds * kRelaxedStretch;
    // Infinity and NaN both fail this comparison, so the result is then the largest finite float.
    return stretched < std::numeric_limits<float>::max() ? stretched
                                                         : std::numeric_limits<float>::max();
}

int PlaySettings::careerSeconds(int levelSeconds, bool relaxed) {
    return relaxed ? relaxedSeconds(levelSeconds) : levelSeconds;
}

}  // namespace bunstack

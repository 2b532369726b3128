/*
 * Reads the stored progress and clamps it for the caller: 30 becomes 24 and -3 becomes 0. The
 * store itself is not corrected, so the log line returns with each read.
 */
#include "game/CareerProgress.h"

#include <algorithm>
#include <string>

#include "game/PrefsKeys.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace bunstack {

int CareerProgress::advance(const platform::PrefsStore& store, platform::Log& log) {
    // A player without the key gets 0 and no log line.
    if (!store.hasKey(prefs_keys::kUserLevelAdvance)) return 0;
    const int stored = store.getInt(prefs_keys::kUserLevelAdvance);
    const int advance = std::clamp(stored, 0, kLevels);
    if (advance != stored) {
        log.write(std::string(prefs_keys::kUserLevelAdvance) + " " + std::to_string(stored) +
                  " is outside the career (0-" + std::to_string(kLevels) + "); taken as " +
                  std::to_string(advance));
    }
    return advance;
}

}  // namespace bunstack

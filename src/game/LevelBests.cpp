/*
 * Reads a level's two stored bests and raises them after a win. keepWin reads both first, then
 * lets keepHigher decide on each alone, so a win with more money but less time left changes only
 * the money.
 */
#include "game/LevelBests.h"

#include <algorithm>
#include <string>

#include "game/PrefsKeys.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace bunstack {

namespace keys = prefs_keys;

namespace {

std::optional<int> readBest(const platform::PrefsStore& store, platform::Log& log,
                            const std::string& key, int most) {
    if (!store.hasKey(key)) return std::nullopt;
    // Two defaults tell a whole number from a key of another type.
    const int value = store.getInt(key, -1);
    // A key of another type gives back each default, -1 and then -2, so the two differ. A stored
    // -1 gives -1 twice and is left to the range test below.
    if (value != store.getInt(key, -2)) {
        log.write(key + " holds no whole number; read as no best");
        return std::nullopt;
    }
    if (value < 0 || value > most) {
        log.write(key + " " + std::to_string(value) + " is outside 0-" + std::to_string(most) +
                  "; read as no best");
        return std::nullopt;
    }
    return value;
}

void keepHigher(platform::PrefsStore& store, const std::string& key, std::optional<int> best,
                int value, int most) {
    // Clamping comes before comparing, so what is written passes readBest's range test next time:
    // -3 is kept as 0.
    const int kept = std::clamp(value, 0, most);
    if (!best || kept > *best) store.setInt(key, kept);
}

}  // namespace

LevelBest LevelBests::read(const platform::PrefsStore& store, platform::Log& log, int levelId) {
    return {readBest(store, log, keys::bestMoneyKey(levelId), kMostMoney),
            readBest(store, log, keys::bestTimeLeftKey(levelId), kMostSeconds)};
}

void LevelBests::keepWin(platform::PrefsStore& store, platform::Log& log, int levelId, int money,
                         int timeLeft) {
    const LevelBest best = read(store, log, levelId);
    keepHigher(store, keys::bestMoneyKey(levelId), best.money, money, kMostMoney);
    keepHigher(store, keys::bestTimeLeftKey(levelId), best.timeLeft, timeLeft, kMostSeconds);
}

}  // namespace bunstack

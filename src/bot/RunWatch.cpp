/*
 * Follows a game by reading its screen once per frame and sums it up in one line of text. Call
 * see() after each engine step; line() reports whatever has been gathered by then.
 */
#include "bot/RunWatch.h"

#include "game/PrefsKeys.h"
#include "game/SceneNames.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"

namespace bunstack::bot {

namespace keys = prefs_keys;

namespace {

// The career map's rule: more than 60 s left three stars, more than 30 two, any time one.
int starsFor(int secondsLeft) {
    // The bounds are strict: 61 seconds earns three stars, exactly 60 earns two, exactly 30 one.
    if (secondsLeft > 60) return 3;
    if (secondsLeft > 30) return 2;
    return secondsLeft > 0 ? 1 : 0;
}

}  // namespace

void RunWatch::see(long frame) {
    if (finished_ || engine_.activeSceneName() != scene_names::kGame) return;
    // Mode and level are read once, on the first frame in the game scene, so later store changes
    // don't alter the report.
    if (!reachedGame_) {
        reachedGame_ = true;
        const platform::PrefsStore& store = engine_.prefs();
        const bool career = store.getString(keys::kGameMode) == keys::kModeCareer;
        level_ = career ? store.getInt(keys::kCareerLevelId) : 0;
    }
    const SeenKitchen seen = reader_.kitchen();
    // Updated before the finished check, so a run cut short still reports its latest money and
    // frame.
    money_ = seen.money;
    endFrame_ = frame;
    if (!seen.finished) return;
    finished_ = true;
    won_ = seen.won;
    timeLeft_ = level_ == 0 ? 0 : seen.clock;
}

std::string RunWatch::line() const {
    const int stars = won_ && level_ > 0 ? starsFor(timeLeft_) : 0;
    return "level=" + std::to_string(level_) + " won=" + std::to_string(won_ ? 1 : 0) +
           " stars=" + std::to_string(stars) + " money=" + std::to_string(money_) +
           " timeLeft=" + std::to_string(timeLeft_) + " endFrame=" + std::to_string(endFrame_);
}

}  // namespace bunstack::bot

/*
 * Carries the bot through one game, frame by frame, with the active scene deciding who plays.
 * Outside the game scene the screen player acts whenever the hand is free. Inside it the counter
 * is read every frame, busy hand or not, so that departures and the end of the game are seen as
 * they happen. Both paths fill the same result and move the same hand, and once `done_` is set no
 * more moves are made.
 */
#include "bot/BotPlayer.h"

#include "game/ButtonNames.h"
#include "game/SceneNames.h"
#include "platform/Engine.h"

namespace bunstack::bot {

namespace buttons = button_names;

namespace {

// After the end panel comes up, a player reads it before tapping next.
constexpr long kReadTheEndFrames = 60;
constexpr long kReadTheCardFrames = 40;

}  // namespace

BotPlayer::BotPlayer(platform::Engine& engine, int level)
    : engine_(engine),
      reader_(engine),
      kitchen_(reader_, hand_),
      screens_(engine, reader_, hand_, level) {
    result_.level = level;
}

void BotPlayer::play(long frame) {
    if (done_) return;
    watchTheScreen(frame);
    if (engine_.activeSceneName() == scene_names::kGame) {
        playTheCounter(frame);
        return;
    }
    if (hand_.busy(frame)) return;
    screens_.play(frame, frame - sceneSince_, result_);
    stopOnAProblem();
    // A win is not the end by itself: the bot goes on through the screens until the result also
    // has its stars.
    if (result_.finished && result_.won && result_.stars > 0) done_ = true;
}

void BotPlayer::stopOnAProblem() {
    // A problem already in the result is kept; the reader's is taken only when there is none.
    if (result_.problem.empty()) result_.problem = reader_.problem();
    if (!result_.problem.empty()) done_ = true;
}

void BotPlayer::watchTheScreen(long frame) {
    if (engine_.activeSceneName() == scene_) return;
    scene_ = engine_.activeSceneName();
    sceneSince_ = frame;
    // Names belong to one scene, so an old one must not hide a new customer of the same name.
    leaving_.clear();
}

void BotPlayer::playTheCounter(long frame) {
    const SeenKitchen seen = reader_.kitchen();
    result_.reachedGame = true;
    // Checked before `seen` is used, since a field that could not be read holds a default there.
    stopOnAProblem();
    if (done_) return;
    if (readTheStartCard(frame)) return;
    if (result_.finished) {
        seeTheEnd(frame);
        return;
    }
    countWhoLeaves(seen);
    result_.money = seen.money;
    result_.moneyText = seen.moneyText;
    result_.clockText = seen.clockText;
    result_.endFrame = frame - 1;  // what is seen now is how that frame left the game
    if (seen.finished) {
        result_.finished = true;
        result_.won = seen.won;
        // The freeplay clock counts up, so it has no time left to report.
        result_.timeLeft = result_.level == 0 ? 0 : seen.clock;
        hand_.wait(frame, kReadTheEndFrames);
        if (!seen.won) done_ = true;
        return;
    }
    if (!hand_.busy(frame)) kitchen_.play(frame, seen);
}

// A player reads the start card for a moment and taps it; the game begins at the tap.
bool BotPlayer::readTheStartCard(long frame) {
    platform::GameObject* card = reader_.named(buttons::kStartCard);
    if (!reader_.visible(card)) return false;
    if (!hand_.busy(frame) && frame - sceneSince_ >= kReadTheCardFrames) {
        hand_.tap(frame, card->position());
        hand_.wait(frame, kReadTheCardFrames);
    }
    return true;
}

// A customer is seen leaving for several frames but counts once, as served or lost, because its
// name stays in `leaving_`. The name is dropped when the customer is gone from the scene, so a
// later one with that name counts again.
void BotPlayer::countWhoLeaves(const SeenKitchen& seen) {
    std::set<std::string> present;
    for (const SeenCustomer& c : seen.customers) {
        present.insert(c.name);
        if (!c.leaving || leaving_.count(c.name)) continue;
        leaving_.insert(c.name);
        ++(c.paid ? result_.served : result_.lost);
    }
    for (auto it = leaving_.begin(); it != leaving_.end();)
        it = present.count(*it) ? std::next(it) : leaving_.erase(it);
}

void BotPlayer::seeTheEnd(long frame) {
    if (hand_.busy(frame)) return;
    platform::GameObject* next = reader_.named(buttons::kEndNext);
    if (!reader_.visible(next)) {
        done_ = true;
        return;
    }
    hand_.tap(frame, next->position());
    hand_.wait(frame, kReadTheEndFrames);
}

}  // namespace bunstack::bot

#pragma once

#include <set>
#include <string>

#include "bot/BotResult.h"
#include "bot/Hand.h"
#include "bot/KitchenPlayer.h"
#include "bot/SceneReader.h"
#include "bot/ScreenPlayer.h"

namespace platform {
class Engine;
}

namespace bunstack::bot {

// The whole player: through the screens to the counter, a game played there, and the end.
// `level` 0 plays freeplay, else that career level.
class BotPlayer {
public:
    BotPlayer(platform::Engine& engine, int level);

    // Looks at the screen before frame `frame` and makes its next move when the hand is free.
    void play(long frame);
    bool done() const { return done_; }
    const BotResult& result() const { return result_; }
    Hand& hand() { return hand_; }

private:
    void playTheCounter(long frame);
    bool readTheStartCard(long frame);
    void countWhoLeaves(const SeenKitchen& seen);
    void seeTheEnd(long frame);
    void watchTheScreen(long frame);
    // A screen the bot cannot read ends its game: the result line says why.
    void stopOnAProblem();

    platform::Engine& engine_;
    SceneReader reader_;
    Hand hand_;
    KitchenPlayer kitchen_;
    ScreenPlayer screens_;
    BotResult result_;
    std::set<std::string> leaving_;
    std::string scene_;
    long sceneSince_ = 0;
    bool done_ = false;
};

}  // namespace bunstack::bot

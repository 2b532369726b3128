#pragma once

#include <string>

#include "bot/BotResult.h"
#include "bot/Hand.h"
#include "bot/SceneReader.h"

namespace platform {
class Engine;
}

namespace bunstack::bot {

// Finds the way through the screens as a player does: the menu's freeplay or career button, the
// page of the level on the map and its card, and after a won level the end panel's next button.
class ScreenPlayer {
public:
    ScreenPlayer(platform::Engine& engine, SceneReader& reader, Hand& hand, int level)
        : engine_(engine), reader_(reader), hand_(hand), level_(level) {}

    // One move on a screen that is not the counter; false when there is nothing to do here.
    bool play(long frame, long framesOnScreen, BotResult& result);

private:
    bool pickTheMode(long frame);
    bool findTheLevel(long frame, BotResult& result);
    void readTheStars(BotResult& result);

    platform::Engine& engine_;
    SceneReader& reader_;
    Hand& hand_;
    int level_;
};

}  // namespace bunstack::bot

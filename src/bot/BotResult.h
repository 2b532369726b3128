#pragma once

#include <string>

namespace bunstack::bot {

// How one game went, as the player saw it.
struct BotResult {
    int level = 0;  // 0 in freeplay
    bool reachedGame = false;
    bool finished = false;
    bool won = false;
    int timeLeft = 0;  // career: seconds on the clock at the end
    int stars = 0;     // career: the stars the map shows after a win
    int money = 0;     // made in this game
    int served = 0;
    int lost = 0;
    long endFrame = 0;      // the frame on which the game ended, or the last one played
    std::string moneyText;  // the HUD at that frame
    std::string clockText;
    std::string problem;  // why the bot stopped early, if it did

    // One line of key=value words.
    std::string line() const;
};

}  // namespace bunstack::bot

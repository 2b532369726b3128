/*
 * Writes a game's result as one line of key=value words, with flags as 1 or 0 and texts in quotes
 * so that spaces stay inside one value.
 */
#include "bot/BotResult.h"

namespace bunstack::bot {

std::string BotResult::line() const {
    auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    std::string out = "level=" + std::to_string(level) + " won=" + std::to_string(won ? 1 : 0) +
                      " finished=" + std::to_string(finished ? 1 : 0) +
                      " timeLeft=" + std::to_string(timeLeft) + " stars=" + std::to_string(stars) +
                      " money=" + std::to_string(money) + " served=" + std::to_string(served) +
                      " lost=" + std::to_string(lost) + " endFrame=" + std::to_string(endFrame) +
                      " moneyText=" + quoted(moneyText) + " clockText=" + quoted(clockText);
    // Added only when there is a problem; other lines lack the word altogether.
    if (!problem.empty()) out += " problem=" + quoted(problem);
    return out;
}

}  // namespace bunstack::bot

/*
 * Feeds the bot's moves to the engine as script input: each poll asks the player for a move,
 * appends the lines it wrote to a growing script, and then plays that script for the frame.
 */
#include "bot/BotInput.h"

#include "platform/Engine.h"

namespace bunstack::bot {

namespace {
constexpr const char* kLabel = "bot";
}

BotInput::BotInput(platform::Engine& engine, int level, bool record)
    : engine_(engine), player_(engine, level), record_(record) {
    std::string error;
    moves_ = platform::ScriptedInput::parse("", kLabel, engine, error);
    recorded_ = level == 0 ? "// freeplay, played by the bot\n"
                           : "// career level " + std::to_string(level) + ", played by the bot\n";
}

void BotInput::poll(long frame, platform::Input& input) {
    player_.play(frame);
    const std::string lines = player_.hand().takeLines();
    if (!lines.empty()) {
        std::string error;
        if (moves_->append(lines, error)) {
            if (record_) recorded_ += lines;
        } else {
            engine_.log().write("bot: " + error);
        }
    }
    // Polled after the append, because a move's first line is due on this very frame.
    moves_->poll(frame, input);
}

}  // namespace bunstack::bot

#pragma once

#include <memory>
#include <string>

#include "bot/BotPlayer.h"
#include "platform/Input.h"
#include "platform/ScriptedInput.h"

namespace platform {
class Engine;
}

namespace bunstack::bot {

// The bot as the engine's input source, beside the window and the script: each frame it looks at
// the screen, writes its moves as script lines and plays them through a script, so its presses
// take the player's path. Every line is kept, to be saved as an input script that replays it.
class BotInput : public platform::InputSource {
public:
    // Without `record` the moves are played and forgotten, as a long game needs.
    BotInput(platform::Engine& engine, int level, bool record = true);

    void poll(long frame, platform::Input& input) override;

    const BotPlayer& player() const { return player_; }
    // The moves so far, as an input script.
    const std::string& script() const { return recorded_; }

private:
    platform::Engine& engine_;
    BotPlayer player_;
    std::unique_ptr<platform::ScriptedInput> moves_;
    std::string recorded_;
    bool record_ = true;
};

}  // namespace bunstack::bot

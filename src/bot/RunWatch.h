#pragma once

#include <string>

#include "bot/SceneReader.h"

namespace platform {
class Engine;
}

namespace bunstack::bot {

// Reads how a replayed game goes, frame by frame, as the bot reads its own: the level, the money
// and the clock while it runs, and how it ended. What it claims is only ever what the screen
// showed in the replay.
class RunWatch {
public:
    explicit RunWatch(platform::Engine& engine) : engine_(engine), reader_(engine) {}

    // After each frame's step.
    void see(long frame);

    bool ended() const { return finished_; }
    // level=… won=… stars=… money=… timeLeft=… endFrame=…, as the bot prints them.
    std::string line() const;

private:
    platform::Engine& engine_;
    SceneReader reader_;
    int level_ = 0;
    bool reachedGame_ = false;
    bool finished_ = false;
    bool won_ = false;
    int money_ = 0;
    int timeLeft_ = 0;
    long endFrame_ = 0;
};

}  // namespace bunstack::bot

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/ScriptedInput.h"

namespace platform {
class Engine;
}

namespace bunstack::bot {

// A restless player with a seeded die: taps, drags, holds, touches, keys (the back key among
// them), pauses and resumes, looks away from the game for a moment, and, at odd times, a host
// callback or a jump to another screen.
// Presses and keys go through a script, so they take the player's path; callbacks arrive as the
// host sends them.
class SoakInput : public platform::InputSource {
public:
    SoakInput(platform::Engine& engine, std::uint64_t seed, long events);

    void poll(long frame, platform::Input& input) override;

    long eventsDone() const { return done_; }
    bool finished(long frame) const { return done_ >= events_ && frame >= busyUntil_; }
    // Events of each kind so far, by name.
    const std::map<std::string, long>& kinds() const { return kinds_; }
    // Where the soak went when a screen stopped answering: the menu, as a player restarts.
    void leaveTheStuckScreen();

private:
    void nextEvent(long frame);
    void oddTimeEvent(long frame);
    void tap(long frame);
    void drag(long frame);
    void hold(long frame);
    void touch(long frame);
    void key(long frame);
    void hostCallback();
    void sceneChange();
    void lookAway(long frame);
    void comeBack(long frame);
    void idle(long frame);
    void count(const char* kind);

    // A point to press: mostly something on the screen that takes a press, else anywhere.
    platform::Vec3 somewhere();
    void write(long frame, const std::string& action, const platform::Vec3* at = nullptr);

    platform::Engine& engine_;
    platform::Random die_;
    long events_;
    long done_ = 0;
    long busyUntil_ = 0;
    long backAt_ = 0;  // while the player looks away: the frame they come back on
    bool away_ = false;
    std::unique_ptr<platform::ScriptedInput> moves_;
    std::string pending_;
    std::map<std::string, long> kinds_;
};

}  // namespace bunstack::bot

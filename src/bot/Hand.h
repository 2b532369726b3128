#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace bunstack::bot {

// The player's one finger. A move is written as input script lines on the frames it takes, so
// what the bot does goes down exactly the path of a script, and can be saved as one.
class Hand {
public:
    // Press at `from`, carry through `via` (when given) to `to`, let go there.
    void drag(long frame, const platform::Vec3& from, const platform::Vec3& to);
    void dragVia(long frame, const platform::Vec3& from, const platform::Vec3& via,
                 const platform::Vec3& to);
    // Down and up on the next frame, as a finger taps a button.
    void tap(long frame, const platform::Vec3& at);
    // Nothing for a while, as a player watches the screen change.
    void wait(long frame, long frames);

    // Free once the last move is done.
    bool busy(long frame) const { return frame < freeFrom_; }
    // The lines written since the last call, for the script that plays them.
    std::string takeLines();

private:
    void line(long frame, const std::string& action, const platform::Vec3* at = nullptr);

    long freeFrom_ = 0;
    std::string pending_;
};

}  // namespace bunstack::bot

#include "bot/Hand.h"

#include <algorithm>
#include <cstdio>

namespace bunstack::bot {

namespace {

// Frames the finger rests on the target before letting go, so what it carries notices where it is.
constexpr long kHoldFrames = 2;
// Frames after a move before the next one, as the game settles what was done.
constexpr long kSettleFrames = 3;
constexpr long kTapSettleFrames = 2;

std::string point(const platform::Vec3& at) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f %.3f", static_cast<double>(at.x),
                  static_cast<double>(at.y));
    return buffer;
}

}  // namespace

void Hand::line(long frame, const std::string& action, const platform::Vec3* at) {
    pending_ += std::to_string(frame) + " " + action;
    if (at) pending_.append(" ").append(point(*at));
    pending_ += "\n";
}

void Hand::drag(long frame, const platform::Vec3& from, const platform::Vec3& to) {
    line(frame, "down", &from);
    long f = frame + 1;
    for (long i = 0; i < kHoldFrames; ++i)
        line(f++, "move", &to);
    line(f, "up");
    freeFrom_ = f + kSettleFrames;
}

void Hand::dragVia(long frame, const platform::Vec3& from, const platform::Vec3& via,
                   const platform::Vec3& to) {
    line(frame, "down", &from);
    line(frame + 1, "move", &via);
    long f = frame + 2;
    for (long i = 0; i < kHoldFrames; ++i)
        line(f++, "move", &to);
    line(f, "up");
    freeFrom_ = f + kSettleFrames;
}

void Hand::tap(long frame, const platform::Vec3& at) {
    line(frame, "tap", &at);
    freeFrom_ = frame + 1 + kTapSettleFrames;
}

void Hand::wait(long frame, long frames) {
    freeFrom_ = std::max(freeFrom_, frame + frames);
}

std::string Hand::takeLines() {
    std::string lines;
    lines.swap(pending_);
    return lines;
}

}  // namespace bunstack::bot

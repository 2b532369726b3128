#include "bot/Hand.h"

#include <algorithm>

#include "bot/ScriptLine.h"

namespace bunstack::bot {

namespace {

// Frames the finger rests on the target before letting go, so what it carries notices where it is.
constexpr long kHoldFrames = 2;
// Frames after a move before the next one, as the game settles what was done.
constexpr long kSettleFrames = 3;
constexpr long kTapSettleFrames = 2;

}  // namespace

void Hand::line(long frame, const std::string& action, const platform::Vec3* at) {
    appendScriptLine(pending_, frame, action, at);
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

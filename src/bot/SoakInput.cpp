/*
 * Turns a seeded die into play: events are written as script text, which a ScriptedInput then
 * plays back frame by frame. On each poll the player first returns from looking away if it is
 * time, then starts a new event once busyUntil_ is reached, or now and then fires an odd-time one
 * in the middle of a gesture. Presses and keys gather in pending_ and join the script before it is
 * polled, so they can act in the same frame. Host callbacks, scene changes and focus go straight
 * to the engine.
 */
#include "bot/SoakInput.h"

#include "bot/ScriptLine.h"
#include "game/SceneNames.h"
#include "platform/Engine.h"

namespace bunstack::bot {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr const char* kLabel = "soak";
// The screen in world units, a little beyond its edges.
constexpr float kHalfWidth = 9.2f;
constexpr float kHalfHeight = 5.2f;
// One frame in this many gets an event at an odd time, in the middle of whatever goes on.
constexpr int kOddTimeOdds = 60;

const char* const kScenes[] = {scene_names::kLoading, scene_names::kMenu, scene_names::kCareerMap,
                               scene_names::kGame,    scene_names::kShop, scene_names::kCoinPacks,
                               scene_names::kSetting, "NoSuchScreen"};
// Only the keys of play: the focus keys would only move a ring the soak never looks at.
const platform::Key kKeys[] = {platform::Key::Escape, platform::Key::P, platform::Key::R};
const char* const kTouchEnds[] = {"ended", "canceled"};
const char* const kArguments[] = {"",
                                  "0",
                                  "1",
                                  "-1",
                                  "2147483647",
                                  "99999999999999999999",
                                  "coins_100",
                                  "not a number",
                                  "\xe9\x87\x91"};

}  // namespace

SoakInput::SoakInput(platform::Engine& engine, std::uint64_t seed, long events)
    : engine_(engine), die_(seed), events_(events) {
    std::string error;
    moves_ = platform::ScriptedInput::parse("", kLabel, engine, error);
}

void SoakInput::poll(long frame, platform::Input& input) {
    // Stands outside the event limit below, so a player still away when the last event is counted
    // gets the focus back.
    comeBack(frame);
    if (done_ < events_) {
        // busyUntil_ is the first frame on which the next regular event may start. Before that an
        // odd-time event may cut in, but not while the player is away.
        if (frame >= busyUntil_) {
            nextEvent(frame);
        } else if (!away_ && die_.range(0, kOddTimeOdds) == 0) {
            oddTimeEvent(frame);
        }
    }
    // Must come before the script's own poll, or an event written for this frame would be added
    // after the frame had been played. Text that fails to append is logged and dropped, not tried
    // again.
    if (!pending_.empty()) {
        std::string error;
        if (!moves_->append(pending_, error)) engine_.log().write("soak: " + error);
        pending_.clear();
    }
    moves_->poll(frame, input);
}

void SoakInput::count(const char* kind) {
    ++done_;
    ++kinds_[kind];
}

void SoakInput::write(long frame, const std::string& action, const Vec3* at) {
    appendScriptLine(pending_, frame, action, at);
}

Vec3 SoakInput::somewhere() {
    // Two times in three it aims at a live object whose collider is on. With no such object, or
    // when the one picked lies outside the screen bounds, it falls through to a random point.
    if (die_.range(0, 3) != 0) {
        std::vector<const GameObject*> pressable;
        for (const GameObject* o : engine_.liveObjects())
            if (o->activeInHierarchy() && o->collider && o->collider->enabled)
                pressable.push_back(o);
        if (!pressable.empty()) {
            const Vec3 at = pressable[static_cast<std::size_t>(
                                          die_.range(0, static_cast<int>(pressable.size())))]
                                ->position();
            if (at.x > -kHalfWidth && at.x < kHalfWidth && at.y > -kHalfHeight &&
                at.y < kHalfHeight)
                return at;
        }
    }
    return {die_.range(-kHalfWidth, kHalfWidth), die_.range(-kHalfHeight, kHalfHeight), 0.0f};
}

void SoakInput::nextEvent(long frame) {
    // The limits are running totals: a roll of 60 is past 35 and 55 but under 63, so it is a hold,
    // which thus has 8 chances in 100. Idle takes the 11 that are left.
    const int roll = die_.range(0, 100);
    if (roll < 35) return tap(frame);
    if (roll < 55) return drag(frame);
    if (roll < 63) return hold(frame);
    if (roll < 70) return touch(frame);
    if (roll < 80) return key(frame);
    if (roll < 85) return hostCallback();
    if (roll < 87) return sceneChange();
    if (roll < 89) return lookAway(frame);
    idle(frame);
}

void SoakInput::oddTimeEvent(long frame) {
    const int roll = die_.range(0, 10);
    if (roll < 5) return key(frame);
    if (roll < 9) return hostCallback();
    sceneChange();
}

void SoakInput::tap(long frame) {
    const Vec3 at = somewhere();
    write(frame, "tap", &at);
    // A tap on frame 100 keeps the player busy until some frame from 102 to 112.
    busyUntil_ = frame + 1 + die_.range(1, 12);
    count("tap");
}

void SoakInput::drag(long frame) {
    const Vec3 from = somewhere();
    const int steps = die_.range(1, 25);
    // One script line per frame: with 3 steps from frame 100, down is on 100, the moves on 101 to
    // 103 and up on 104.
    long f = frame;
    write(f++, "down", &from);
    for (int i = 0; i < steps; ++i) {
        // One move in four leaps to a new spot. The others stay within 3 units of where the drag
        // began, not of the previous point.
        const Vec3 to = die_.range(0, 4) == 0 ? somewhere()
                                              : Vec3{from.x + die_.range(-3.0f, 3.0f),
                                                     from.y + die_.range(-3.0f, 3.0f), 0.0f};
        write(f++, "move", &to);
    }
    write(f, "up");
    busyUntil_ = f + die_.range(1, 10);
    count("drag");
}

void SoakInput::hold(long frame) {
    const Vec3 at = somewhere();
    const long held = die_.range(5, 150);
    write(frame, "down", &at);
    // The release is written now for a later frame and waits in the script until then.
    write(frame + held, "up");
    busyUntil_ = frame + held + 1;
    count("hold");
}

void SoakInput::touch(long frame) {
    const Vec3 at = somewhere();
    long f = frame;
    write(f++, "touch began", &at);
    for (int i = die_.range(0, 20); i > 0; --i) {
        const Vec3 to{at.x + die_.range(-2.0f, 2.0f), at.y + die_.range(-2.0f, 2.0f), 0.0f};
        write(f++, "touch moved", &to);
    }
    // The touch ends at the point where it began, wherever its last move went.
    write(f, std::string("touch ") + kTouchEnds[die_.range(0, 2)], &at);
    busyUntil_ = f + die_.range(1, 10);
    count("touch");
}

void SoakInput::key(long frame) {
    const platform::Key key = kKeys[die_.range(0, 3)];
    write(frame, std::string("key ") + platform::keyName(key));
    // A key pressed at an odd time must leave busyUntil_ alone, or it could let a new gesture
    // start before the running one has been released.
    if (frame >= busyUntil_) busyUntil_ = frame + 1 + die_.range(0, 20);
    count(key == platform::Key::Escape ? "back key"
          : key == platform::Key::P    ? "pause key"
                                       : "restart key");
}

void SoakInput::hostCallback() {
    std::vector<std::pair<std::string, std::string>> calls;
    for (const GameObject* o : engine_.liveObjects())
        for (const auto& b : o->behaviours())
            for (const auto& [method, fn] : b->type().hostMethods)
                calls.emplace_back(o->name, method);
    // The range is one longer than the list, so the last pick falls past its end and keeps the
    // made-up target. With no host methods at all, that is the one possible pick.
    const int pick = die_.range(0, static_cast<int>(calls.size()) + 1);
    std::pair<std::string, std::string> call{"NoSuchObject", "nothing"};
    if (pick < static_cast<int>(calls.size())) call = calls[static_cast<std::size_t>(pick)];
    std::optional<std::string> argument;
    if (die_.range(0, 3) != 0) {
        constexpr int kCount = sizeof kArguments / sizeof kArguments[0];
        argument = kArguments[die_.range(0, kCount)];
    }
    engine_.postHostCallback(call.first, call.second, argument);
    count("host callback");
}

void SoakInput::sceneChange() {
    constexpr int kCount = sizeof kScenes / sizeof kScenes[0];
    // Leaves busyUntil_ as it is, as hostCallback does: the rest of a gesture under way stays in
    // the script across the scene change.
    engine_.loadScene(kScenes[die_.range(0, kCount)], "soak");
    count("scene change");
}

// Another app, a hidden tab, a minimised window: the sound stops and the game takes its pause,
// then the player comes back, as the front-ends tell the engine.
void SoakInput::lookAway(long frame) {
    engine_.setFocus(false);
    away_ = true;
    backAt_ = frame + die_.range(1, 120);
    // Lies past backAt_, so comeBack returns the focus before the next event, and finished() waits
    // for that too.
    busyUntil_ = backAt_ + die_.range(1, 10);
    count("focus loss");
}

void SoakInput::comeBack(long frame) {
    if (!away_ || frame < backAt_) return;
    engine_.setFocus(true);
    away_ = false;
}

void SoakInput::idle(long frame) {
    busyUntil_ = frame + die_.range(1, 60);
    count("idle");
}

void SoakInput::leaveTheStuckScreen() {
    engine_.loadScene(scene_names::kMenu, "soak");
}

}  // namespace bunstack::bot

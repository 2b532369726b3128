#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/PointerState.h"

namespace platform {

class Engine;

// Input from a script, one event per line: `FRAME ACTION ARGS`.
//   down X Y | move X Y | up | tap X Y | touch PHASE X Y | key NAME | keydown NAME | keyup NAME
//   host OBJECT METHOD [TEXT]   (the host activity calls back, as a phone's would)
// X Y are world units on the counter's plane, or one target: @NAME (first live object with that
// name) or #TAG (first live object with that tag), looked up on that frame. Keys: escape, p, r,
// tab, shift+tab, up, down, left, right, enter, space.
// Touch phases: began, moved, stationary, ended, canceled. Blank lines and // lines are skipped.
// The mouse lines of one frame are what the player did before that frame, and reach the game as
// the window's would: a press or release on its frame where it happened, and what follows it in
// the same frame on the next. Touch lines likewise, in their order: a frame shows at most one
// landing or lifting of the finger, and the lines after it wait for the next frame.
class ScriptedInput : public InputSource {
public:
    // On error returns null and sets `error` to one line naming the script line.
    static std::unique_ptr<ScriptedInput> parse(const std::string& text, const std::string& label,
                                                Engine& engine, std::string& error);

    // Adds the events of more script text, as if it stood in the script (a source that plays
    // live writes its moves this way, so they take the script's path). False with `error` set.
    bool append(const std::string& text, std::string& error);

    // The script's frame 1 plays on the engine's frame `engineFrame` + 1 (a run replayed from
    // the middle of a game's clock).
    void startAfter(long engineFrame) { offset_ = engineFrame; }

    void poll(long frame, Input& input) override;
    // A target that named nothing on its frame is reported once per event.
    bool finished(long frame) const;

private:
    enum class Action { Down, Move, Up, Tap, Touch, Key, KeyDown, KeyUp, Host };
    struct Event {
        int line = 0;
        Action action = Action::Down;
        Vec2 world;
        std::string target;  // "@name" or "#tag", empty for coordinates
        TouchPhase phase = TouchPhase::Began;
        Key key = Key::Escape;
        std::string hostObject, hostMethod;
        std::optional<std::string> hostArgument;
    };

    explicit ScriptedInput(Engine& engine) : engine_(engine) {}
    bool locate(const Event& e, Vec2& screen) const;
    void apply(const Event& e, Input& input);
    void pollMouse(long frame, Input& input);
    void playTouches();

    Engine& engine_;
    std::string label_;
    std::multimap<long, Event> events_;
    std::optional<Touch> touch_;
    std::deque<Touch> touchesToPlay_;  // heard on their frames, not yet shown
    std::vector<Key> releaseKeys_;
    PointerState pointer_;  // the mouse, as the window hears it
    Vec2 pointerAt_;        // where the mouse was last put, for an `up`
    long offset_ = 0;
};

}  // namespace platform

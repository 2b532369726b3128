/*
 * Turns script text into input, frame by frame. Parsing checks each line and files it as an event
 * under its frame; a poll takes the events of its own frame, sends mouse lines to the pointer
 * state, queues touches, sets key flags directly and posts host callbacks. Touches are then shown
 * from their queue, and the mouse reading comes last because it depends on whether a touch is
 * down. Polls need to come for every frame in order, since events of a frame that was passed over
 * are dropped unplayed.
 */
#include "platform/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/Engine.h"
#include "platform/JsonData.h"

namespace platform {

namespace {

// The whole word has to be used up: 12.5 passes, while 12px stops at the p and fails.
bool parseNumber(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// nan and inf read as numbers but are no point on the screen.
bool isNotFinite(const std::string& word) {
    float value = 0.0f;
    return parseNumber(word, value) && !std::isfinite(value);
}

}  // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::parse(const std::string& text,
                                                    const std::string& label, Engine& engine,
                                                    std::string& error) {
    // The constructor is private, which std::make_unique could not reach. On an error the
    // half-filled script is destroyed and the caller gets null.
    std::unique_ptr<ScriptedInput> script(new ScriptedInput(engine));
    script->label_ = label;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;)
            w.push_back(word);
        // Skipped lines are counted too, so the number in a message matches the line in the text.
        if (w.empty() || w[0].rfind("//", 0) == 0) continue;
        auto fail = [&](const std::string& what) {
            error = oneLine(label + " line " + std::to_string(number) + ": " + what);
            return nullptr;
        };
        long frame = 0;
        {
            const auto r = std::from_chars(w[0].data(), w[0].data() + w[0].size(), frame);
            // A word such as 3.5 is refused as well, since reading stops at the point.
            if (r.ec != std::errc() || r.ptr != w[0].data() + w[0].size() || frame < 1) {
                return fail("expected a frame number from 1, got '" + w[0] + "'");
            }
        }
        if (w.size() < 2) return fail("missing action after the frame number");
        Event e;
        e.line = number;
        const std::string& a = w[1];
        // The word of X Y from word i on that reads as nan or inf, if any.
        auto notFinitePoint = [&](std::size_t i) -> const std::string* {
            for (std::size_t j = i; j < w.size() && j < i + 2; ++j) {
                if (isNotFinite(w[j])) return &w[j];
            }
            return nullptr;
        };
        auto failNotFinite = [&](const std::string& word) {
            return fail("X and Y must be finite numbers, got '" + word + "'");
        };
        // Reads a position (X Y or one target) from word i on; false if it is not there.
        auto readPosition = [&](std::size_t i) {
            // A lone @ or # names nothing and fails. The word count is compared first, so w[i] is
            // read only when it exists.
            if (w.size() == i + 1 && (w[i][0] == '@' || w[i][0] == '#') && w[i].size() > 1) {
                e.target = w[i];
                return true;
            }
            return w.size() == i + 2 && parseNumber(w[i], e.world.x) &&
                   parseNumber(w[i + 1], e.world.y);
        };

        auto readKey = [&]() { return w.size() == 3 && keyNamed(w[2], e.key); };
        if (a == "down" || a == "move" || a == "tap") {
            e.action = a == "down" ? Action::Down : a == "move" ? Action::Move : Action::Tap;
            // Checked ahead of readPosition, which would take nan as a number.
            if (const std::string* bad = notFinitePoint(2)) return failNotFinite(*bad);
            if (!readPosition(2)) return fail(a + " needs X Y, @NAME or #TAG");
        } else if (a == "up") {
            e.action = Action::Up;
            if (w.size() != 2) return fail("up takes no arguments");
        } else if (a == "touch") {
            e.action = Action::Touch;
            if (w.size() < 3) return fail("touch needs PHASE and X Y, @NAME or #TAG");
            const std::string& p = w[2];
            if (p == "began")
                e.phase = TouchPhase::Began;
            else if (p == "moved")
                e.phase = TouchPhase::Moved;
            else if (p == "stationary")
                e.phase = TouchPhase::Stationary;
            else if (p == "ended")
                e.phase = TouchPhase::Ended;
            else if (p == "canceled")
                e.phase = TouchPhase::Canceled;
            else
                return fail("unknown touch phase '" + p + "'");
            if (const std::string* bad = notFinitePoint(3)) return failNotFinite(*bad);
            if (!readPosition(3)) return fail("touch needs PHASE and X Y, @NAME or #TAG");
        } else if (a == "key" || a == "keydown" || a == "keyup") {
            e.action = a == "key" ? Action::Key : a == "keydown" ? Action::KeyDown : Action::KeyUp;
            if (!readKey()) return fail(a + " needs one of " + keyNames());
        } else if (a == "host") {
            e.action = Action::Host;
            if (w.size() < 4 || w.size() > 5)
                return fail("host needs OBJECT METHOD and maybe TEXT");
            e.hostObject = w[2];
            e.hostMethod = w[3];
            if (w.size() == 5) e.hostArgument = w[4];
        } else {
            return fail("unknown action '" + a + "'");
        }
        // Lines of one frame keep their order in the text, since a multimap puts equal keys behind
        // those already there; the frames themselves may come in any order.
        script->events_.emplace(frame, e);
    }
    return script;
}

bool ScriptedInput::append(const std::string& text, std::string& error) {
    // Parsed into a script of its own first, so a bad line adds none of the new events. Line
    // numbers in its messages count from the start of the new text.
    auto more = parse(text, label_, engine_, error);
    if (!more) return false;
    events_.merge(more->events_);
    return true;
}

bool ScriptedInput::locate(const Event& e, Vec2& screen) const {
    Vec3 world{e.world.x, e.world.y, 0.0f};
    if (!e.target.empty()) {
        const std::string key = e.target.substr(1);
        GameObject* found = e.target[0] == '@' ? engine_.findByName(key) : engine_.findWithTag(key);
        if (!found) {
            engine_.log().write(label_ + " line " + std::to_string(e.line) + ": no live object " +
                                (e.target[0] == '@' ? "named '" : "tagged '") + key +
                                "'; event skipped");
            return false;
        }
        world = found->position();
    }
    screen = engine_.camera().worldToScreen(world);
    return true;
}

void ScriptedInput::apply(const Event& e, Input& input) {
    Vec2 screen;
    switch (e.action) {
        case Action::Down:
        case Action::Tap:
        case Action::Move:
            if (!locate(e, screen)) return;
            // An up line carries no position, so the release uses the one kept here.
            pointerAt_ = screen;
            if (e.action == Action::Move) {
                pointer_.moveMouse(screen);
                return;
            }
            pointer_.pressMouse(screen);
            if (e.action == Action::Tap) pointer_.releaseMouse(screen);
            return;
        case Action::Up:
            pointer_.releaseMouse(pointerAt_);
            return;
        case Action::Touch:
            if (!locate(e, screen)) return;
            // Only queued here; playTouches decides on which frame it shows.
            touchesToPlay_.push_back(Touch{e.phase, screen});
            return;
        case Action::Key:
            input.keysDown[Input::index(e.key)] = true;
            // The release comes with the next poll, while keydown leaves it to a keyup line.
            releaseKeys_.push_back(e.key);
            return;
        case Action::KeyDown:
            input.keysDown[Input::index(e.key)] = true;
            return;
        case Action::KeyUp:
            input.keysUp[Input::index(e.key)] = true;
            return;
        case Action::Host:
            engine_.postHostCallback(e.hostObject, e.hostMethod, e.hostArgument);
            return;
    }
}

void ScriptedInput::poll(long engineFrame, Input& input) {
    // After startAfter(100), engine frame 101 is script frame 1.
    const long frame = engineFrame - offset_;
    // What the last frame started ends now: a key press, a finished touch.
    for (Key k : releaseKeys_)
        input.keysUp[Input::index(k)] = true;
    releaseKeys_.clear();
    // A finger that lifted last frame is gone now, and one still down rests unless a new line
    // moves it. This must come before new touches are played, or their phase would be overwritten
    // before the game saw it.
    if (touch_) {
        if (touch_->phase == TouchPhase::Ended || touch_->phase == TouchPhase::Canceled) {
            touch_.reset();
        } else {
            touch_->phase = TouchPhase::Stationary;
        }
    }
    const auto [begin, end] = events_.equal_range(frame);
    for (auto it = begin; it != end; ++it)
        apply(it->second, input);
    // Played events are done with: a long live source keeps only what is still to come.
    events_.erase(events_.begin(), events_.upper_bound(frame));
    playTouches();
    input.touches.clear();
    if (touch_) input.touches.push_back(*touch_);
    pollMouse(frame, input);
}

// Moves up to and including the first landing or lifting; a landing after a move waits for the
// next frame, as does whatever follows a landing or a lift.
void ScriptedInput::playTouches() {
    bool played = false;
    // Began, moved and ended on one frame take two: the first shows began, the second runs through
    // moved and shows ended.
    while (!touchesToPlay_.empty()) {
        const Touch next = touchesToPlay_.front();
        const bool lands = next.phase == TouchPhase::Began;
        const bool lifts = next.phase == TouchPhase::Ended || next.phase == TouchPhase::Canceled;
        // Left in the queue, or the landing would hide the move just played.
        if (lands && played) return;
        touchesToPlay_.pop_front();
        played = true;
        // A stationary line for a finger already down changes just the place, so a move played
        // earlier in the same frame keeps its phase.
        if (!touch_ || lands || lifts || next.phase == TouchPhase::Moved) {
            touch_ = next;
        } else {
            touch_->position = next.position;  // resting where it was put
        }
        if (lands || lifts) return;
    }
}

void ScriptedInput::pollMouse(long frame, Input& input) {
    // While a touch is down it is the mouse (the engine mirrors it), and the pointer stays where
    // the finger left.
    if (touch_) {
        pointer_.moveMouse(touch_->position);
        pointerAt_ = touch_->position;
    }
    Input mouse;
    // Polled even while a touch is down, with the reading then thrown away, so the pointer state
    // still gets its call on each frame.
    pointer_.poll(frame, mouse);
    if (touch_) return;
    input.mouse = mouse.mouse;
    input.mouseDown = mouse.mouseDown;
    input.mouseHeld = mouse.mouseHeld;
    input.mouseUp = mouse.mouseUp;
}

// Takes an engine frame: with offset 100 and a last event at 10, frame 110 is not finished and 111
// is. Touches still queued hold it open whatever the frame.
bool ScriptedInput::finished(long frame) const {
    if (!touchesToPlay_.empty()) return false;
    return events_.empty() || events_.rbegin()->first < frame - offset_;
}

}  // namespace platform

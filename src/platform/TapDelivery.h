#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace platform {

class Engine;
class GameObject;
class Input;
class Log;
struct ButtonTable;

// The one way a tap reaches a button: where the finger landed and lifted, what it hit, which
// button that is and the operation it calls, with one line when that operation has gone.
//
// Buttons of their own (the settings screen's) listen for taps on their own object; in a frame
// where a finger lands or lifts, the engine casts once at that point and calls only the
// listeners of the object hit, so a scene of many buttons costs one cast per pointer event, not
// one per button. A screen that answers for a table of buttons (the menus, the back button, the
// pause panel, the start card) takes its taps at its own point of the frame instead, from its
// tapManager, by the mode it has always had.
//
// A tap counts only when the finger landed on that same object (see Press), unless the mode says
// otherwise.
//
// When, for the buttons of their own: once per frame, after every frame update and before the
// timed sequences. The casts see what the frame updates did, so a panel that a frame update shows
// (or a button one moves) is pressed and tapped where it now stands, wherever its behaviours come
// in creation order. What sequences and late frame updates change counts from the next frame. A
// listener acts after every frame update of the frame, then the frame's sequences and late frame
// updates run.
//
// Who: a listener gets a tap only while its object is live and active and it is switched on,
// checked before each call (an earlier listener may switch it off); nothing is ever called
// through a pointer to something destroyed. Listen from firstFrame(), so that, like a frame
// update, a tap reaches a behaviour only once it has started (a debug build stops on a listen
// made earlier).
class TapDelivery {
public:
    using Call = void (*)(Behaviour&);

    // When a tap counts.
    enum class On {
        Lift,     // the lift over the object the press began on
        Press,    // the press itself: the back buttons answer as the finger goes down
        AnyLift,  // any lift, wherever the press began: the start card, which fills the screen
    };
    // `{}` is the lift over the press, from a touch or the mouse. (No member initializers: the
    // mode is given in this class's own declarations.)
    struct Mode {
        On on;
        // Mouse button 0 only; a touch counts as the engine mirrors it as the mouse.
        bool mouseOnly;
    };

    // A finger's press, kept from the frame it lands to the frame it lifts: the one place where
    // "the press began on it" is decided. A drag that merely ends over a button (a plate on its
    // way to a customer, let go on the end panel; a bun carried from its dispenser onto the
    // guide's skip) taps nothing. One press, one tap: the press is forgotten when the finger
    // lifts.
    class Press {
    public:
        Press() : mode_{} {}
        explicit Press(Mode mode) : mode_(mode) {}
        // Notes what a finger landing this frame pressed (nothing, if it landed on nothing).
        void note(Engine& engine, const Input& input);
        // The object tapped this frame by the mode, if any.
        GameObject* tap(Engine& engine, const Input& input);
        // Both, for a listener that takes every tap it notes.
        GameObject* take(Engine& engine, const Input& input) {
            note(engine, input);
            return tap(engine, input);
        }
        // What the finger now down landed on, if it is still there.
        GameObject* pressed() const { return pressed_.get(); }
        void forget() { pressed_ = {}; }

        std::optional<Vec2> pressPoint(const Input& input) const;
        std::optional<Vec2> releasePoint(const Input& input) const;

    private:
        Mode mode_;
        ObjectRef pressed_;
    };

    // A screen that answers for a table of buttons (a screen's controller, or what it owns).
    class Screen {
    public:
        // The buttons it answers for.
        virtual const ButtonTable& tapTable() const = 0;
        // A tap on `hit`, not yet chosen from the table (the menus log the pick or pop first).
        virtual void tapped(GameObject& hit) = 0;

    protected:
        ~Screen() = default;
    };

    // Calls `OnTap` (a method of `B` taking nothing) on every tap on the listener's own object.
    template <auto OnTap, class B>
    void listen(B& listener) {
        static_assert(std::is_base_of_v<Behaviour, B>);
        listen(listener, [](Behaviour& b) { (static_cast<B&>(b).*OnTap)(); });
    }
    void listen(Behaviour& listener, Call onTap);

    // A screen's tapManager: this frame's press for `screen` (owned by `owner`) is noted and,
    // while `open` (the screen's tap gate), its tap handed to `screen`. The first take listens.
    void take(Behaviour& owner, Screen& screen, Mode mode, bool open = true);

    // The pick, the choice and the call: the first button of `table` matching `hit` calls its
    // operation on `screen`'s object; one line when no behaviour there offers it any more. False
    // when no button of the table matches.
    static bool invoke(Behaviour& screen, const ButtonTable& table, GameObject& hit);
    // The line for a button whose operation has gone.
    static void noLongerThere(Log& log, const GameObject& button, const std::string& operation);

    // A tap on `button` as if a finger had landed and lifted on it now, for code that taps a
    // button itself: its own listeners, else the first screen whose gate was open at its last
    // take and whose table has it. False when nobody answers for it (an
    // inactive button, a closed gate, a button of no table).
    bool tapAsIf(GameObject& button);

    // The engine's step: the press and the tap of this frame's input, if any.
    void deliver(Engine& engine);
    // Nobody listens, so no press is kept either: a frame has nothing to deliver (every scene
    // but the settings screen), and the step need not look at the input for it.
    bool idle() const { return entries_.empty(); }
    // The engine, as it frees an object: its listeners are gone with it, and with the last of
    // them the press, which nobody could take any more.
    void forget(const GameObject& object) {
        if (!screens_.empty()) forgetScreens(object);
        if (entries_.empty()) return;
        entries_.erase(&object);
        if (entries_.empty()) press_.forget();
    }

    // The live objects someone listens on, in no order.
    std::vector<GameObject*> listenedObjects() const;

    // Where a finger landed this frame: the first touch beginning, else mouse button 0 going down.
    static std::optional<Vec2> pressPoint(const Input& input);
    // Where a finger lifted this frame: the first touch ending, else mouse button 0 coming up.
    static std::optional<Vec2> releasePoint(const Input& input);

    // The object a ray from the main camera through the screen point hits first, or nothing.
    static GameObject* hitAt(Engine& engine, const Vec2& screenPoint);

private:
    struct Listener {
        Behaviour* behaviour = nullptr;
        Call call = nullptr;
    };
    // The listeners of one object; `object` reads empty from the moment it is destroyed.
    struct Entry {
        ObjectRef object;
        std::vector<Listener> listeners;
    };
    // A screen that takes its own taps; `object` is its owner's, read empty once destroyed.
    struct ScreenEntry {
        ObjectRef object;
        const GameObject* key = nullptr;
        Behaviour* owner = nullptr;
        Screen* screen = nullptr;
        Press press;
        bool open = false;
    };

    void tap(GameObject& hit);
    ScreenEntry& screenOf(Behaviour& owner, Screen& screen, Mode mode);
    void forgetScreens(const GameObject& object);

    std::unordered_map<const GameObject*, Entry> entries_;
    Press press_;
    std::vector<ScreenEntry> screens_;  // in the order they first took a tap
};

}  // namespace platform

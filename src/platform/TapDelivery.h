#pragma once

#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/TapPress.h"

namespace platform {

class Engine;
class GameObject;
class Input;

// Taps brought to the button they hit. A behaviour listens for taps on its own object; in a frame
// where a finger lands or lifts, the engine casts once at that point and calls only the listeners
// of the object hit, so a scene of many buttons costs one cast per pointer event, not one per
// button.
//
// A tap counts only when the finger landed on that same object (see TapPress).
//
// When: once per frame, after every frame update and before the timed sequences. The casts see
// what the frame updates did, so a panel that a frame update shows (or a button one moves) is
// pressed and tapped where it now stands, wherever its behaviours come in creation order. What
// sequences and late frame updates change counts from the next frame. A listener acts after
// every frame update of the frame, then the frame's sequences and late frame updates run.
//
// Who: a listener gets a tap only while its object is live and active and it is switched on,
// checked before each call (an earlier listener may switch it off); nothing is ever called
// through a pointer to something destroyed. Listen from firstFrame(), so that, like a frame
// update, a tap reaches a behaviour only once it has started (a debug build stops on a listen
// made earlier).
class TapDelivery {
public:
    using Call = void (*)(Behaviour&);

    // Calls `OnTap` (a method of `B` taking nothing) on every tap on the listener's own object.
    template <auto OnTap, class B>
    void listen(B& listener) {
        static_assert(std::is_base_of_v<Behaviour, B>);
        listen(listener, [](Behaviour& b) { (static_cast<B&>(b).*OnTap)(); });
    }
    void listen(Behaviour& listener, Call onTap);

    // The engine's step: the press and the tap of this frame's input, if any.
    void deliver(Engine& engine);
    // Nobody listens, so no press is kept either: a frame has nothing to deliver (every scene
    // but the settings screen), and the step need not look at the input for it.
    bool idle() const { return entries_.empty(); }
    // The engine, as it frees an object: its listeners are gone with it, and with the last of
    // them the press, which nobody could take any more.
    void forget(const GameObject& object) {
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

    void tap(GameObject& hit);

    std::unordered_map<const GameObject*, Entry> entries_;
    TapPress press_;
};

}  // namespace platform

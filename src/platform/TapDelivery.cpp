/*
 * Turns pointer presses and lifts into calls on what they hit, found by a ray cast from the
 * camera. There are two paths: deliver() serves objects with listeners of their own and calls
 * these through tap(), while take() keeps a separate press for each screen and hands it the object
 * hit. On both, the press is noted before the tap is asked for, because in Lift mode a lift is
 * judged by the object stored at the press. tapAsIf() tries both paths without any input, relying
 * on the open flag that take() last stored.
 */
#include "platform/TapDelivery.h"

#include <algorithm>
#include <cassert>

#include "platform/ButtonTable.h"
#include "platform/Engine.h"

namespace platform {

// ---- the press ----

void TapDelivery::Press::note(Engine& engine, const Input& input) {
    // The other modes never read pressed_, so they are spared the cast.
    if (mode_.on != On::Lift) return;
    const std::optional<Vec2> at = pressPoint(input);
    if (!at) return;
    GameObject* hit = hitAt(engine, *at);
    pressed_ = hit ? hit->ref() : ObjectRef{};
}

GameObject* TapDelivery::Press::tap(Engine& engine, const Input& input) {
    if (mode_.on == On::Press) {
        const std::optional<Vec2> at = pressPoint(input);
        return at ? hitAt(engine, *at) : nullptr;
    }
    const std::optional<Vec2> at = releasePoint(input);
    if (!at) return nullptr;
    if (mode_.on == On::AnyLift) return hitAt(engine, *at);
    GameObject* const pressed = pressed_.get();
    // Cleared before the comparison, so a lift that misses ends the press too: press A, lift over
    // B, and a later lift over A without a new press taps nothing.
    pressed_ = {};
    // Nothing was pressed: the lift cannot tap anything, so there is nothing to cast for.
    if (!pressed) return nullptr;
    return hitAt(engine, *at) == pressed ? pressed : nullptr;
}

std::optional<Vec2> TapDelivery::Press::pressPoint(const Input& input) const {
    if (!mode_.mouseOnly) return TapDelivery::pressPoint(input);
    if (input.mouseButtonDown()) return input.mousePosition();
    return std::nullopt;
}

std::optional<Vec2> TapDelivery::Press::releasePoint(const Input& input) const {
    if (!mode_.mouseOnly) return TapDelivery::releasePoint(input);
    if (input.mouseButtonUp()) return input.mousePosition();
    return std::nullopt;
}

// ---- buttons of their own ----

void TapDelivery::listen(Behaviour& listener, Call onTap) {
    assert(listener.started() &&
           "listen for taps from firstFrame() on: a tap reaches a behaviour only once it has "
           "started");
    GameObject& object = listener.gameObject();
    Entry& entry = entries_[&object];
    // True for an entry just created, whose reference is empty, and for one left by a destroyed
    // object at the same address, whose old listeners must not be inherited.
    if (entry.object.get() != &object) entry = Entry{object.ref(), {}};
    const Listener added{&listener, onTap};
    const auto same = [&added](const Listener& l) {
        return l.behaviour == added.behaviour && l.call == added.call;
    };
    if (std::none_of(entry.listeners.begin(), entry.listeners.end(), same))
        entry.listeners.push_back(added);
}

void TapDelivery::deliver(Engine& engine) {
    const Input& input = engine.input();
    if (!pressPoint(input) && !releasePoint(input)) return;
    // With no one listening there is nothing to tap: no press is kept.
    if (entries_.empty()) {
        press_.forget();
        return;
    }
    // The press is noted first, so a mouse button that goes down and up within one frame still
    // taps.
    if (GameObject* tapped = press_.take(engine, input)) tap(*tapped);
}

// Looked up again before each call: a listener may destroy or switch off its object, or listen
// on others, while it is being told.
void TapDelivery::tap(GameObject& hit) {
    for (std::size_t i = 0;; ++i) {
        const auto it = entries_.find(&hit);
        if (it == entries_.end() || it->second.object.get() != &hit) return;
        const std::vector<Listener>& listeners = it->second.listeners;
        if (i >= listeners.size() || !hit.activeInHierarchy()) return;
        // A copy, since the call may grow the vector or erase the entry. The size is read again
        // each round, so a listener added to this object during the tap is called in the same tap.
        const Listener listener = listeners[i];
        if (listener.behaviour->enabled) listener.call(*listener.behaviour);
    }
}

std::vector<GameObject*> TapDelivery::listenedObjects() const {
    std::vector<GameObject*> out;
    for (const auto& [object, entry] : entries_) {
        if (GameObject* live = entry.object.get()) out.push_back(live);
    }
    return out;
}

// ---- screens with a table ----

void TapDelivery::take(Behaviour& owner, Screen& screen, Mode mode, bool open) {
    ScreenEntry& entry = screenOf(owner, screen, mode);
    entry.open = open;
    Engine& engine = owner.engine();
    // Noted even while the gate is closed: a press made then still counts if the gate is open when
    // the finger lifts.
    entry.press.note(engine, engine.input());
    if (!open) return;
    // Nothing of the entry is read once the screen answers: what it does may add screens.
    if (GameObject* hit = entry.press.tap(engine, engine.input())) screen.tapped(*hit);
}

TapDelivery::ScreenEntry& TapDelivery::screenOf(Behaviour& owner, Screen& screen, Mode mode) {
    for (ScreenEntry& entry : screens_) {
        // The mode is not compared: the one given at the first take stays for as long as the entry
        // does.
        if (entry.screen == &screen && entry.key == &owner.gameObject()) return entry;
    }
    assert(owner.started() &&
           "listen for taps from firstFrame() on: a tap reaches a behaviour only once it has "
           "started");
    GameObject& object = owner.gameObject();
    screens_.push_back(ScreenEntry{object.ref(), &object, &owner, &screen, Press(mode), false});
    return screens_.back();
}

void TapDelivery::forgetScreens(const GameObject& object) {
    // Compares addresses only and keeps the order of the remaining screens, on which the choice in
    // tapAsIf() depends.
    std::erase_if(screens_, [&object](const ScreenEntry& e) { return e.key == &object; });
}

bool TapDelivery::invoke(Behaviour& screen, const ButtonTable& table, GameObject& hit) {
    const ButtonBinding* button = table.choose(hit);
    if (!button) return false;
    if (!ButtonTable::invoke(screen.gameObject(), *button, hit.ref()))
        noLongerThere(screen.log(), hit, button->label());
    // True even when the operation was gone: the table did have the button.
    return true;
}

void TapDelivery::noLongerThere(Log& log, const GameObject& button, const std::string& operation) {
    log.write("Button " + button.name + ": " + operation + " is no longer there");
}

bool TapDelivery::tapAsIf(GameObject& button) {
    if (!button.activeInHierarchy()) return false;
    if (const auto it = entries_.find(&button);
        it != entries_.end() && it->second.object.get() == &button) {
        tap(button);
        return true;
    }
    for (const ScreenEntry& entry : screens_) {
        // The owner is asked only while its object is live (an entry goes as the object is freed).
        const GameObject* owner = entry.object.get();
        if (!entry.open || !owner || !owner->activeInHierarchy() || !entry.owner->enabled) continue;
        Screen& screen = *entry.screen;
        if (!screen.tapTable().choose(button)) continue;
        screen.tapped(button);
        // Leaves the loop at once, as tapped() may add screens and so move the entries being
        // walked.
        return true;
    }
    return false;
}

// ---- the pointer ----

std::optional<Vec2> TapDelivery::pressPoint(const Input& input) {
    if (input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Began) {
        return input.touch(0).position;
    }
    if (input.mouseButtonDown()) return input.mousePosition();
    return std::nullopt;
}

std::optional<Vec2> TapDelivery::releasePoint(const Input& input) {
    if (input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Ended) {
        return input.touch(0).position;
    }
    if (input.mouseButtonUp()) return input.mousePosition();
    return std::nullopt;
}

GameObject* TapDelivery::hitAt(Engine& engine, const Vec2& screenPoint) {
    const std::optional<RaycastHit> hit =
        engine.raycast(engine.camera().screenPointToRay(screenPoint));
    return hit ? hit->object : nullptr;
}

}  // namespace platform

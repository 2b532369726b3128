#include "platform/TapDelivery.h"

#include <algorithm>
#include <cassert>

#include "platform/Engine.h"

namespace platform {

void TapDelivery::listen(Behaviour& listener, Call onTap) {
    assert(listener.started() &&
           "listen for taps from firstFrame() on: a tap reaches a behaviour only once it has "
           "started");
    GameObject& object = listener.gameObject();
    Entry& entry = entries_[&object];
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
    const std::optional<Vec2> press = pressPoint(input);
    const std::optional<Vec2> release = releasePoint(input);
    if (!press && !release) return;
    // With no one listening there is nothing to tap: no press is kept.
    if (entries_.empty()) {
        press_.forget();
        return;
    }
    press_.press(engine, press);
    if (GameObject* tapped = press_.release(engine, release)) tap(*tapped);
}

// Looked up again before each call: a listener may destroy or switch off its object, or listen
// on others, while it is being told.
void TapDelivery::tap(GameObject& hit) {
    for (std::size_t i = 0;; ++i) {
        const auto it = entries_.find(&hit);
        if (it == entries_.end() || it->second.object.get() != &hit) return;
        const std::vector<Listener>& listeners = it->second.listeners;
        if (i >= listeners.size() || !hit.activeInHierarchy()) return;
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

}  // namespace platform

/*
 * Works out which buttons a tap could reach at this moment, puts them in reading order, and lets
 * keys move a focus ring among them and press them by writing mouse state into the frame's input.
 * The list is built anew on each request; what lasts between frames is the remembered button,
 * whether the ring shows and the state of the keyboard's finger. play() handles the finger first,
 * then the player's own pointer, then at most one move of the ring.
 */
#include "platform/ButtonFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Behaviour.h"
#include "platform/ButtonTable.h"
#include "platform/Engine.h"
#include "platform/RayCast.h"
#include "platform/TapDelivery.h"

namespace platform {

namespace {

// How much a step sideways counts against an arrow's way, against a step along it.
constexpr float kSidewaysWeight = 2.0f;

Vec2 middle(const Area& a) {
    return {(a.left + a.right) / 2.0f, (a.bottom + a.top) / 2.0f};
}

void addOnce(std::vector<GameObject*>& list, GameObject* object) {
    if (object && std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

// The first text under the object (itself first), as it reads now.
const TextMesh* firstText(const GameObject& object) {
    // Only children are tested for being active, so the caller answers for the object itself; an
    // empty text is passed over.
    if (object.text && !object.text->text.empty()) return &*object.text;
    for (const GameObject* child : object.children()) {
        if (!child->activeInHierarchy()) continue;
        if (const TextMesh* text = firstText(*child)) return text;
    }
    return nullptr;
}

// The button's label: a text of its own, or else the one text of the group it stands in (a
// button of art with its label beside it).
const TextMesh* labelOf(const GameObject& button) {
    if (const TextMesh* own = firstText(button)) return own;
    const GameObject* group = button.parent();
    if (!group) return nullptr;
    const TextMesh* only = nullptr;
    for (const GameObject* sibling : group->children()) {
        if (sibling == &button || !sibling->activeInHierarchy()) continue;
        const TextMesh* text = firstText(*sibling);
        if (!text) continue;
        // Two siblings with text leave it open which one belongs to the button, so it gets no
        // label.
        if (only) return nullptr;
        only = text;
    }
    return only;
}

bool isFocusKey(Key key) {
    return key == Key::Tab || key == Key::ShiftTab || key == Key::Up || key == Key::Down ||
           key == Key::Left || key == Key::Right;
}

}  // namespace

// Nothing comes back without a collider that is switched on, so callers dereference the result
// only for a button that reachableNow() has accepted.
std::optional<Area> ButtonFocus::worldBox(const GameObject& button) const {
    if (!button.collider || !button.collider->enabled) return std::nullopt;
    const Mat4 box = colliderBox(button.localToWorld(), *button.collider);
    Area out{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    // The three bits of corner pick a side of the unit cube on each axis: 5 is binary 101, which
    // gives (0.5, -0.5, 0.5).
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p = box.point({(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                  (corner & 4) ? 0.5f : -0.5f});
        out.left = std::min(out.left, p.x);
        out.right = std::max(out.right, p.x);
        out.bottom = std::min(out.bottom, p.y);
        out.top = std::max(out.top, p.y);
    }
    if (!std::isfinite(out.left + out.right + out.bottom + out.top)) return std::nullopt;
    return out;
}

std::vector<GameObject*> ButtonFocus::candidates() const {
    std::vector<GameObject*> list;
    if (layer_ && layer_->layerShows()) return layer_->layerButtons();
    for (GameObject* o : engine_.liveObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& b : o->behaviours()) {
            if (!b->enabled || !b->type().buttonTable) continue;
            for (const ButtonBinding& entry : b->type().buttonTable(*b)->entries) {
                if (entry.button) {
                    addOnce(list, entry.button.get());
                } else if (!entry.tag.empty()) {
                    for (GameObject* tagged : engine_.findAllWithTag(entry.tag))
                        addOnce(list, tagged);
                }
            }
        }
    }
    for (GameObject* listened : engine_.taps().listenedObjects())
        addOnce(list, listened);
    return list;
}

bool ButtonFocus::reachableNow(const GameObject& button) const {
    if (!button.activeInHierarchy()) return false;
    const std::optional<Area> box = worldBox(button);
    if (!box) return false;
    const Vec2 m = middle(*box);
    const Vec2 screen = engine_.camera().worldToScreen({m.x, m.y, button.position().z});
    // Comparing with the object hit drops a button that is covered at its middle, even if its
    // edges still show.
    return TapDelivery::hitAt(engine_, screen) == &button;
}

// Rows from the top, each from the left: a button whose middle lies within half a height of a
// row's first button reads in that row.
std::vector<GameObject*> ButtonFocus::reachable() const {
    struct Placed {
        GameObject* button;
        Area box;
    };
    std::vector<Placed> placed;
    for (GameObject* b : candidates()) {
        if (!reachableNow(*b)) continue;
        placed.push_back({b, *worldBox(*b)});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return middle(a.box).y > middle(b.box).y;
    });
    std::vector<GameObject*> out;
    for (std::size_t rowStart = 0; rowStart < placed.size();) {
        const Area& first = placed[rowStart].box;
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < placed.size()) {
            const Area& next = placed[rowEnd].box;
            // The smaller height sets the limit, and the gap is measured from the row's first
            // button so that a row cannot creep downwards. With middles at 5 and 4.6 and heights 2
            // and 1, reach is 0.5 and the gap 0.4: the same row.
            const float reach = std::min(first.height(), next.height()) / 2.0f;
            if (middle(first).y - middle(next).y > reach) break;
            ++rowEnd;
        }
        const auto begin = placed.begin() + static_cast<std::ptrdiff_t>(rowStart);
        const auto end = placed.begin() + static_cast<std::ptrdiff_t>(rowEnd);
        std::stable_sort(begin, end,
                         [](const Placed& a, const Placed& b) { return a.box.left < b.box.left; });
        for (auto it = begin; it != end; ++it)
            out.push_back(it->button);
        rowStart = rowEnd;
    }
    return out;
}

std::vector<FocusButton> ButtonFocus::buttons() const {
    const Area stage = engine_.camera().stageArea();
    const GameObject* ringOn = focused();
    std::vector<FocusButton> out;
    for (GameObject* b : reachable()) {
        FocusButton button;
        button.button = b->ref();
        button.name = b->name;
        if (const TextMesh* label = labelOf(*b)) {
            button.textKey = label->key;
            button.text = label->text;
        }
        const Area box = *worldBox(*b);
        // Stage units grow downwards while world y grows upwards, so y is measured from the
        // stage's top: with that top at 5, a height of 10 and a box top at 3, y is 0.2.
        button.box = {(box.left - stage.left) / stage.width(),
                      (stage.top - box.top) / stage.height(), box.width() / stage.width(),
                      box.height() / stage.height()};
        button.focused = b == ringOn;
        out.push_back(std::move(button));
    }
    return out;
}

GameObject* ButtonFocus::focused() const {
    if (!shown_) return nullptr;
    GameObject* on = focused_.get();
    if (on && reachableNow(*on)) return on;
    // The button it was on has gone (a panel came over it, the screen changed): the ring waits
    // on the screen's first button.
    const std::vector<GameObject*> list = reachable();
    // focused_ itself is left as it was, so the ring goes back to its old button once that can be
    // tapped again.
    return list.empty() ? nullptr : list.front();
}

bool ButtonFocus::focus(GameObject& button) {
    const std::vector<GameObject*> list = reachable();
    if (std::find(list.begin(), list.end(), &button) == list.end()) return false;
    shown_ = true;
    focused_ = button.ref();
    return true;
}

bool ButtonFocus::activate(GameObject& button) {
    if (finger_ != Finger::None || !focus(button)) return false;
    finger_ = Finger::LandNext;
    // The tap keeps its own reference: moving the ring before the next frame does not change which
    // button is pressed.
    fingerOn_ = focused_;
    return true;
}

std::optional<PictureRect> ButtonFocus::ring() const {
    const GameObject* on = focused();
    if (!on) return std::nullopt;
    const Area box = *worldBox(*on);
    const Camera& camera = engine_.camera();
    const Vec2 a = camera.worldToScreen({box.left, box.top, 0.0f});
    const Vec2 b = camera.worldToScreen({box.right, box.bottom, 0.0f});
    const float height = static_cast<float>(camera.screenHeight());
    // Screen y counts from the bottom and picture y from the top: with a screen height of 720 and
    // corners at 500 and 400, y is 220 and the height 100.
    return PictureRect{std::min(a.x, b.x), height - std::max(a.y, b.y), std::abs(b.x - a.x),
                       std::abs(b.y - a.y)};
}

void ButtonFocus::newScreen() {
    // Dropping the finger without lift() writes no mouseUp, so a key held across the change taps
    // nothing. shown_ stays as it is.
    finger_ = Finger::None;
    fingerOn_ = {};
    focused_ = {};
}

void ButtonFocus::play(Input& input, long frame) {
    // A second run in the same frame would advance the finger twice and move the ring two steps.
    if (frame == played_) return;
    played_ = frame;
    // Must come before the pointer test: once the finger has landed, finger_ is no longer None,
    // and the mouse state written here is not taken for the player's own, which would hide the
    // ring.
    playFinger(input);
    // A finger or the mouse of the player's own: the ring is for the keyboard only.
    if (finger_ == Finger::None && (TapDelivery::pressPoint(input) || input.touchCount() > 0))
        shown_ = false;
    for (int i = 0; i < kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        if (!isFocusKey(key) || !input.keyDown(key)) continue;
        move(key, reachable());
        break;
    }
}

// Enter or Space is a finger on the focused button, landing and lifting with the key; a tap the
// page's layer asks for lands on one frame and lifts on the next.
void ButtonFocus::playFinger(Input& input) {
    const auto land = [&] {
        input.mouse = fingerAt_;
        input.mouseDown = true;
        input.mouseHeld = true;
    };
    // Lifts at the stored point, not where the button is now, so press and release share one place
    // even if the button has moved in between.
    const auto lift = [&] {
        input.mouse = fingerAt_;
        input.mouseHeld = false;
        input.mouseUp = true;
        finger_ = Finger::None;
        fingerOn_ = {};
    };
    const bool keyDown = input.keyDown(Key::Enter) || input.keyDown(Key::Space);
    const bool keyUp = input.keyUp(Key::Enter) || input.keyUp(Key::Space);
    switch (finger_) {
        case Finger::LandNext: {
            GameObject* on = fingerOn_.get();
            const std::optional<Area> box = on ? worldBox(*on) : std::nullopt;
            // The button may have lost its box since activate(), or the player's own pointer may
            // be down; the tap is then dropped with nothing written.
            if (!box || input.mouseButton() || input.touchCount() > 0) {
                finger_ = Finger::None;
                return;
            }
            const Vec2 m = middle(*box);
            fingerAt_ = engine_.camera().worldToScreen({m.x, m.y, on->position().z});
            land();
            finger_ = Finger::LiftNext;
            return;
        }
        case Finger::LiftNext:
            lift();
            return;
        case Finger::Held:
            if (keyUp) {
                lift();
            } else {
                input.mouse = fingerAt_;
                input.mouseHeld = true;
            }
            return;
        case Finger::None:
            break;
    }
    if (!keyDown || input.mouseButton() || input.touchCount() > 0) return;
    // focused() is null while the ring is hidden, so Enter and Space then leave the input
    // untouched.
    GameObject* on = focused();
    if (!on) return;
    const Vec2 m = middle(*worldBox(*on));
    fingerAt_ = engine_.camera().worldToScreen({m.x, m.y, on->position().z});
    fingerOn_ = on->ref();
    land();
    // A key pressed and let go between two frames (a quick tap on a page) lifts on the next.
    finger_ = keyUp ? Finger::LiftNext : Finger::Held;
}

void ButtonFocus::move(Key key, const std::vector<GameObject*>& list) {
    // From where the ring shows (on a new screen, its first button); after a pointer put the
    // ring away, from the button it was on.
    GameObject* from = shown_ ? focused() : focused_.get();
    shown_ = true;
    if (list.empty()) return;
    const auto at = std::find(list.begin(), list.end(), from);
    if (at == list.end()) {
        // With no starting place in the list, Shift+Tab enters from the end and the other keys
        // from the start.
        focused_ = (key == Key::ShiftTab ? list.back() : list.front())->ref();
        return;
    }
    const std::size_t i = static_cast<std::size_t>(at - list.begin());
    if (key == Key::Tab) {
        focused_ = list[(i + 1) % list.size()]->ref();
        return;
    }
    if (key == Key::ShiftTab) {
        // Adding the size first keeps the unsigned index from going below zero: from 0 of 3, (0 +
        // 3 - 1) % 3 is 2, the last button.
        focused_ = list[(i + list.size() - 1) % list.size()]->ref();
        return;
    }
    // An arrow: the nearest button that way, a step sideways counting double.
    const Vec2 here = middle(*worldBox(*from));
    const Vec2 way = key == Key::Right  ? Vec2{1, 0}
                     : key == Key::Left ? Vec2{-1, 0}
                     : key == Key::Up   ? Vec2{0, 1}
                                        : Vec2{0, -1};
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* b : list) {
        if (b == from) continue;
        const Vec2 there = middle(*worldBox(*b));
        const Vec2 d{there.x - here.x, there.y - here.y};
        // Distance in the arrow's direction; sideways is the distance across it. For Right, a
        // button at (3, 0) from here scores 3 and one at (1, 1.5) scores 1 + 2 * 1.5 = 4, so the
        // first wins though the second is nearer in a straight line.
        const float along = d.x * way.x + d.y * way.y;
        // Leaves out buttons behind or level with this one; the small margin keeps rounding from
        // making a level button count as ahead.
        if (along <= 1e-4f) continue;
        const float sideways = std::abs(d.x * way.y - d.y * way.x);
        const float score = along + kSidewaysWeight * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) focused_ = best->ref();
}

}  // namespace platform

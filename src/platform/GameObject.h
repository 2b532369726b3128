#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Tracked.h"

namespace platform {

class Engine;

// A scene object or a template object. Owned by the engine; reach others through ObjectRef.
class GameObject {
    // First, on one cache line: what the frame loop reads of every object on every frame.
    GameObject* parent_ = nullptr;
    bool destroyed_ = false;
    bool activeSelf_ = true;

public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;

    // Components other than behaviours, present when the object has them.
    std::optional<Renderer> renderer;
    std::optional<Collider> collider;
    std::optional<TextMesh> text;
    std::optional<SoundSource> sound;

    // Held to a corner or an edge of the screen instead of the stage: moved as far as the
    // screen's safe area lies past the stage there (nothing on a 16:9 screen without insets).
    Tracked<ScreenAnchor> anchor = ScreenAnchor::None;
    // Walks through the room past the stage's edges (a customer coming in at the door): drawn
    // there too, it and all below it, rather than cut at the stage's edge. Set by the scene data
    // when the object is made, never changed after.
    bool pastStage = false;
    // Drawn and tapped past the stage's edges: a backdrop, an object walking past the stage, or
    // one held to the screen by an anchor (its own or one above it, for both). Everything else
    // is kept to the 16:9 stage.
    bool reachesPastStage() const;

    Engine& engine() const { return *engine_; }
    ObjectRef ref() const { return ObjectRef(this); }
    bool isTemplate() const { return isTemplate_; }
    bool isDestroyed() const { return destroyed_; }

    // Active only if it and all its ancestors are.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (!o->activeSelf_) return false;
        }
        return true;
    }
    void setActive(bool active);

    // Transform. Local values are relative to the parent; world ones to the scene. Written whole
    // (`localScale = {...}`), so that the engine sees every move.
    Tracked<Vec3> localPosition;
    Tracked<Quat> localRotation;
    Tracked<Vec3> localScale = Vec3{1.0f, 1.0f, 1.0f};

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(const Vec3& degrees) { setRotation(Quat::fromEuler(degrees)); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation = Quat::fromEuler(degrees); }
    Vec3 lossyScale() const;
    // Worked out once and kept until the object or a parent changes.
    const Mat4& localToWorld() const;

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Keeps the world placement unless told otherwise.
    void setParent(GameObject* newParent, bool keepWorldPlacement = true);
    // A child by name, or a path of names separated by '/'.
    GameObject* findChild(std::string_view path) const;
    // Names from the root down, separated by '/'.
    std::string path() const;

    // Behaviours, in the order they were added.
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    template <class T>
    T* getBehaviour() const {
        for (const auto& b : behaviours_) {
            if (&b->type() == &typeOf<T>()) return static_cast<T*>(b.get());
        }
        return nullptr;
    }
    // The first behaviour of the class registered under this name.
    Behaviour* behaviourNamed(std::string_view typeName) const;
    // Adds a behaviour; in a live scene it gets its creation step at once.
    template <class T>
    T& addBehaviour() {
        return static_cast<T&>(addBehaviour(typeOf<T>()));
    }
    Behaviour& addBehaviour(const BehaviourType& type);

    SoundSource& addSound();

private:
    friend class Engine;
    friend class ObjectRef;
    friend class ScreenAnchors;
    GameObject(Engine& engine, std::uint32_t slot, std::uint32_t generation, bool isTemplate);

    Engine* engine_;
    std::uint32_t slot_;
    std::uint32_t generation_;
    std::uint64_t serial_ = 0;  // its place in the scene's creation order
    bool isTemplate_;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;

    // The world placement as last worked out, beside what it was worked out from: the local
    // values and the parent's placement (by its stamp). Any of them changed, it is made again, so
    // a write to the public fields needs no telling.
    struct WorldPlacement {
        Mat4 world;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        const GameObject* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0: not worked out yet
    };
    bool placementHolds() const;
    mutable WorldPlacement placement_;
    // How far the anchor has moved the object so far, so a new screen moves it by the change.
    Vec2 anchorShift_;
};

}  // namespace platform

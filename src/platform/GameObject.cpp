/*
 * Keeps objects in a parent tree and turns their local transforms into world ones. World matrices
 * are cached and checked on each read by comparing the inputs and the parent's stamp, so writing a
 * local value needs no call to invalidate anything. Changes to the tree or to the active flag are
 * reported to the engine through EngineInternals. ObjectRef holds an engine, a slot and a
 * generation instead of a pointer, and looks the object up at each use.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cstring>

#include "platform/EngineInternals.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::uint32_t slot, std::uint32_t generation,
                       bool isTemplate)
    : engine_(&engine), slot_(slot), generation_(generation), isTemplate_(isTemplate) {}

GameObject::~GameObject() = default;

// The backdrop counts for the object that carries it alone, while an anchor or pastStage on an
// ancestor covers everything below it.
bool GameObject::reachesPastStage() const {
    if (renderer && renderer->backdrop != 0) return true;
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o->anchor != ScreenAnchor::None || o->pastStage) return true;
    }
    return false;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the flag changes: an object under an inactive parent was not active to begin
    // with, so switching it off must not report a deactivation.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    EngineInternals::hierarchyChanged(*engine_);
    if (wasActive && !active) EngineInternals::onDeactivated(*engine_, *this);
}

namespace {
// Bit for bit, so that a NaN that stays a NaN is no change and -0 against 0 is one.
template <class T>
bool sameBits(const T& a, const T& b) {
    // Compares raw bytes, so T must have no padding, whose content could differ between equal
    // values.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Compares with the parent's stamp as it stands, so the parent must be brought up to date first,
// as localToWorld() does. If the child was worked out at parent stamp 5 and the parent has since
// been remade with stamp 9, the child no longer holds.
bool GameObject::placementHolds() const {
    const WorldPlacement& p = placement_;
    return p.stamp != 0 && p.parent == parent_ &&
           (!parent_ || p.parentStamp == parent_->placement_.stamp) &&
           sameBits(p.position, localPosition.get()) && sameBits(p.rotation, localRotation.get()) &&
           sameBits(p.scale, localScale.get());
}

const Mat4& GameObject::localToWorld() const {
    // Goes up to the root before the check below, since a moved ancestor shows only once its own
    // stamp is renewed.
    const Mat4* parentWorld = parent_ ? &parent_->localToWorld() : nullptr;
    if (placementHolds()) return placement_.world;
    WorldPlacement& p = placement_;
    const Mat4 local = Mat4::trs(localPosition, localRotation, localScale);
    p.world = parentWorld ? *parentWorld * local : local;
    p.position = localPosition;
    p.rotation = localRotation;
    p.scale = localScale;
    p.parent = parent_;
    p.parentStamp = parent_ ? parent_->placement_.stamp : 0;
    // A new stamp tells the children that their kept matrices are out of date; each finds out at
    // its next read.
    p.stamp = EngineInternals::nextPlacementStamp(*engine_);
    return p.world;
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->localToWorld().point(localPosition) : localPosition.get();
}

void GameObject::setPosition(const Vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Mat4 inverse;
    // A parent squashed to zero scale on an axis has no inverse; the object then stays where it
    // was.
    if (parent_->localToWorld().inverse(inverse)) localPosition = inverse.point(world);
}

Quat GameObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation.get();
}

void GameObject::setRotation(const Quat& world) {
    localRotation = parent_ ? parent_->rotation().inverse() * world : world;
}

// Multiplies scales up the chain without regard to rotation, so under an unevenly scaled parent a
// turned child's real axis lengths can differ. setParent() measures them from the matrix instead.
Vec3 GameObject::lossyScale() const {
    return parent_ ? scaled(parent_->lossyScale(), localScale) : localScale.get();
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPlacement) {
    if (newParent == parent_ || newParent == this) return;
    for (const GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a loop
    }
    // The world values have to be read before parent_ changes, because they are worked out through
    // it.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    // How long each of the object's own axes is in the world, rotation and all.
    const Mat4 before = localToWorld();
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float worldLength[3];
    for (int i = 0; i < 3; ++i)
        worldLength[i] = before.vector(axes[i]).length();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    EngineInternals::hierarchyChanged(*engine_);
    if (parent_) parent_->children_.push_back(this);
    if (!keepWorldPlacement) return;
    setPosition(worldPosition);
    // Must come before the scale below, which reads the new localRotation.
    setRotation(worldRotation);
    // A turned child under a parent scaled unevenly: each own axis is divided by the parent's
    // stretch along the direction that axis now points in, so it keeps its size on screen.
    const Mat4 parentWorld = parent_ ? parent_->localToWorld() : Mat4{};
    float local[3];
    for (int i = 0; i < 3; ++i) {
        // Under a parent scaled (2, 1, 1), a unit child turned 90 degrees about z has its x axis
        // along the parent's y, stretch 1, and its y axis along the parent's x, stretch 2. Its
        // local scale becomes (1, 0.5, 1).
        const float stretch = parentWorld.vector(localRotation->rotate(axes[i])).length();
        local[i] = stretch == 0.0f ? worldLength[i] : worldLength[i] / stretch;
    }
    localScale = {local[0], local[1], local[2]};
}

Behaviour* GameObject::behaviourNamed(std::string_view typeName) const {
    for (const auto& b : behaviours_) {
        if (b->type().name == typeName) return b.get();
    }
    return nullptr;
}

GameObject* GameObject::findChild(std::string_view childPath) const {
    const auto slash = childPath.find('/');
    const std::string_view first = childPath.substr(0, slash);
    for (GameObject* child : children_) {
        if (child->destroyed_ || child->name != first) continue;
        if (slash == std::string_view::npos) return child;
        // When this child lacks the rest of the path, the search goes on to later siblings of the
        // same name.
        if (GameObject* found = child->findChild(childPath.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

Behaviour& GameObject::addBehaviour(const BehaviourType& type) {
    EngineInternals::attachBehaviour(*engine_, *this, type.make(), type);
    // Refers to the behaviour itself, not to its place in the vector, so it stays good if the
    // creation step adds more behaviours and the vector grows.
    Behaviour& added = *behaviours_.back();
    if (!isTemplate_ && !destroyed_) EngineInternals::runCreation(*engine_, added);
    return added;
}

SoundSource& GameObject::addSound() {
    // Replaces a source the object already had, which ends references to the old one.
    sound.emplace();
    sound->attach(&engine_->sound(), engine_->sound().newSourceId());
    return *sound;
}

ObjectRef::ObjectRef(const GameObject* object) {
    if (!object) return;
    engine_ = object->engine_;
    slot_ = object->slot_;
    generation_ = object->generation_;
}

GameObject* ObjectRef::get() const {
    return engine_ ? EngineInternals::resolve(*engine_, slot_, generation_) : nullptr;
}

}  // namespace platform

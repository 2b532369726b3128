/*
 * Gives behaviours short calls for the engine's services. Each goes through the owning object to
 * its engine and nothing is cached here, so object_ must be set before any of them is used.
 */
#include "platform/Behaviour.h"

#include "platform/Engine.h"

namespace platform {

Engine& Behaviour::engine() const {
    return object_->engine();
}

// The sequence is moved to the engine together with this behaviour, which tells the engine whose
// it is.
void Behaviour::startSequence(Sequence sequence) {
    engine().startSequence(*this, std::move(sequence));
}

GameTime& Behaviour::time() const {
    return engine().time();
}
Input& Behaviour::input() const {
    return engine().input();
}
Log& Behaviour::log() const {
    return engine().log();
}
Random& Behaviour::random() const {
    return engine().random();
}
PrefsStore& Behaviour::prefs() const {
    return engine().prefs();
}

const TextCatalogue& Behaviour::texts() const {
    return engine().texts();
}

GameObject* Behaviour::findWithTag(std::string_view tag) const {
    return engine().findWithTag(tag);
}

std::vector<GameObject*> Behaviour::findAllWithTag(std::string_view tag) const {
    return engine().findAllWithTag(tag);
}

GameObject* Behaviour::instantiate(const ObjectRef& original, const Vec3& position,
                                   const Vec3& eulerDegrees) const {
    GameObject* source = original.get();
    // An empty original gives null instead of a copy, so callers must test the result.
    if (!source) return nullptr;
    // Angles come in degrees and are turned into a quaternion here.
    return engine().instantiate(*source, position, Quat::fromEuler(eulerDegrees));
}

void Behaviour::destroy(GameObject* object, float delaySeconds) const {
    engine().destroy(object, delaySeconds);
}

bool Behaviour::loadScene(const std::string& name) const {
    // The engine also gets who(), so it can tell which behaviour asked.
    return engine().loadScene(name, who());
}

bool Behaviour::loadScene(int buildIndex) const {
    return engine().loadScene(buildIndex, who());
}

// For a MusicPlayer on an object with the path Menu this gives: MusicPlayer on 'Menu'.
std::string Behaviour::who() const {
    return type().name + " on '" + gameObject().path() + "'";
}

}  // namespace platform

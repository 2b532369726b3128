#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/BehaviourType.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"
#include "platform/SmallBlocks.h"

namespace platform {

class Engine;
class GameObject;
class GameTime;
class Input;
class Log;
class PrefsStore;
class Random;
class TextCatalogue;

// A piece of game behaviour on a scene object. Each class declares its fields once in
// `static void describe(TypeBuilder<Class>&)`.
class Behaviour {
public:
    virtual ~Behaviour() = default;

    // Behaviours made one after another lie side by side, as the frame loop walks them.
    static void* operator new(std::size_t size) { return SmallBlocks::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        SmallBlocks::release(block, size);
    }

    // Creation: when the scene loads or the object is made from a template.
    virtual void create() {}
    // Just before the object's first frame update.
    virtual void firstFrame() {}
    // Every frame, in creation order.
    virtual void frame() {}
    // Every frame after all frame updates and sequences.
    virtual void lateFrame() {}

    // A switched-off behaviour gets no frame or late-frame calls; its sequences keep running.
    bool enabled = true;

    // Whether its firstFrame() has begun: it gets frame updates and taps from then on.
    bool started() const { return started_; }

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;
    const BehaviourType& type() const { return *type_; }

    // Runs the sequence's first step now; later steps after the frame updates.
    void startSequence(Sequence sequence);

    // Shortcuts to the engine's services.
    GameTime& time() const;
    Input& input() const;
    Log& log() const;
    Random& random() const;
    PrefsStore& prefs() const;
    const TextCatalogue& texts() const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* instantiate(const ObjectRef& original, const Vec3& position,
                            const Vec3& eulerDegrees) const;
    void destroy(GameObject* object, float delaySeconds = 0.0f) const;
    // Asks for a scene at the end of the frame; a failed request names this behaviour and its
    // object in its error line.
    bool loadScene(const std::string& name) const;
    bool loadScene(int buildIndex) const;
    // "Type on 'object'", for lines that say who did something.
    std::string who() const;

private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const BehaviourType* type_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool hasFrame_ = true;  // copied from the type: the frame loop reads them for every call
    bool hasLateFrame_ = true;
};

}  // namespace platform

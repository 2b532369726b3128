#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace platform {

// The engine's own wiring, for the scene loader, the objects and their handles inside the engine
// layer. Behaviours include Engine.h, which does not show these.
class EngineInternals {
public:
    static void keepTemplateForever(Engine& e, GameObject& root) { e.keepTemplateForever(root); }
    static GameObject& createStaged(Engine& e, std::string name, GameObject* parent) {
        return e.createStaged(std::move(name), parent);
    }
    static void attachBehaviour(Engine& e, GameObject& object, std::unique_ptr<Behaviour> b,
                                const BehaviourType& type) {
        e.attachBehaviour(object, std::move(b), type);
    }
    static GameObject* resolve(const Engine& e, std::uint32_t slot, std::uint32_t generation) {
        return e.resolve(slot, generation);
    }
    static void onDeactivated(Engine& e, GameObject& object) { e.onDeactivated(object); }
    static void hierarchyChanged(Engine& e) { e.hierarchyChanged(); }
    static void runCreation(Engine& e, Behaviour& behaviour) { e.runCreation(behaviour); }
    static std::uint64_t nextPlacementStamp(Engine& e) { return e.nextPlacementStamp(); }
};

}  // namespace platform

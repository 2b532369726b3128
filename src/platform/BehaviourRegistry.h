#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BehaviourType.h"

namespace platform {

class Engine;

// Behaviour classes by name, for the scene loader.

class BehaviourRegistry {
public:
    // Run after every scene load, once its objects have had their creation step and before their
    // first frame: for app-wide settings that every scene starts with.
    using SceneStart = std::function<void(Engine&)>;
    void addSceneStart(SceneStart start) { sceneStarts_.push_back(std::move(start)); }
    const std::vector<SceneStart>& sceneStarts() const { return sceneStarts_; }
    // Run once at boot, when the store and the text tables are ready and before any scene is
    // built: for app-wide settings kept in the store that scenes are built with.
    using BootStep = std::function<void(Engine&)>;
    void addBootStep(BootStep step) { bootSteps_.push_back(std::move(step)); }
    const std::vector<BootStep>& bootSteps() const { return bootSteps_; }

    template <class T>
    void add() {
        const BehaviourType& t = typeOf<T>();
        types_[t.name] = &t;
    }
    const BehaviourType* find(std::string_view name) const;

    // A scene the game loads by name: the build list must have it, or the boot refuses the list.
    void needScene(std::string name) { neededScenes_.push_back(std::move(name)); }
    const std::vector<std::string>& neededScenes() const { return neededScenes_; }

private:
    std::map<std::string, const BehaviourType*, std::less<>> types_;
    std::vector<SceneStart> sceneStarts_;
    std::vector<std::string> neededScenes_;
    std::vector<BootStep> bootSteps_;
};

}  // namespace platform

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BehaviourType.h"
#include "platform/HostActivity.h"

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

    // The game's own answer to the host's calls where no phone host runs (its panels), made over
    // the input the engine has then when a run shows it; null with one line when it cannot be.
    // `quit` is what a confirmed Quit does, or empty.
    using HostMaker = std::function<std::unique_ptr<HostActivity>(
        Engine&, std::function<void()> quit, std::string& error)>;
    void setHostMaker(HostMaker make) { hostMaker_ = std::move(make); }
    const HostMaker& hostMaker() const { return hostMaker_; }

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
    HostMaker hostMaker_;
};

}  // namespace platform

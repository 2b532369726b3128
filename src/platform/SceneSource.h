#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Engine;
class GameObject;

// A scene built but not yet live: its objects get no calls until the engine commits it.
struct StagedScene {
    std::string name;
    std::vector<GameObject*> roots;
    std::vector<GameObject*> templates;
    std::optional<float> cameraHalfHeight;
};

// Where scenes come from (the build list of scene files).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool hasScene(const std::string& name) const = 0;
    virtual std::optional<std::string> sceneAt(int index) const = 0;
    // Builds the scene's objects as staged objects. On failure `error` is one line naming the
    // file, the object and the field, and nothing is left behind.
    virtual bool stage(Engine& engine, const std::string& name, StagedScene& out,
                       std::string& error) = 0;
};

}  // namespace platform

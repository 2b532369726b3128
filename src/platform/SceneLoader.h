#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ObjectRef.h"
#include "platform/SceneLibrary.h"

namespace platform {

class Engine;
class GameObject;

// One load of one or more scene or template files: builds the objects first, then sets the
// behaviours' fields once every object exists, so references can point anywhere in the group.
// Any failure leaves `error` as one line naming the file, the object and the field.
class SceneLoader {
public:
    // `staged`: the objects are built for a scene that is not live yet. `artExists` tells
    // which texture names have a picture.
    SceneLoader(Engine& engine, bool staged, const std::vector<ObjectRef>& sharedTemplates,
                const ArtCheck& artExists);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Parses a file's text; false with error set when it is not a JSON object.
    static bool parseText(const std::string& displayName, const std::string& text,
                          nlohmann::json& out, std::string& error);
    // Creates the objects of a list. `isTemplate` lists resolve refs within each root's tree.
    bool build(const std::string& file, const nlohmann::json& list, bool isTemplate,
               std::vector<GameObject*>& roots, std::string& error);
    // Sets every behaviour field of what was built, then checks each behaviour.
    bool applyFields(std::string& error);
    // Undoes a failed load, half-built trees too.
    void discard();
    // Templates that references of this load may name.
    void addTemplatePool(const std::vector<GameObject*>& roots);
    // The scene's own roots, for references by path.
    void setSceneRoots(const std::vector<GameObject*>* roots);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

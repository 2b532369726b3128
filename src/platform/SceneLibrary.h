#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ObjectRef.h"
#include "platform/SceneSource.h"

namespace platform {

class Engine;
class GameObject;
class TextCatalogue;

// Reads a whole file; false when it cannot be read (a folder cannot).
bool readTextFile(const std::string& path, std::string& out);
// How the library reads its files: from disk, or from memory in the fuzz targets.
using FileReader = std::function<bool(const std::string& path, std::string& out)>;
// Whether a texture name has its picture in the art folder.
using ArtCheck = std::function<bool(const std::string& texture)>;

// The scene files under the assets folder: build.json names each scene (its index is its place in
// the list), the shared template files and the sound catalogue.
class SceneLibrary : public SceneSource {
public:
    struct Entry {
        std::string name;
        std::string file;  // relative to the assets folder
    };
    struct Language {
        std::string code;  // as the store keeps the choice
        std::string file;  // its table of texts, relative to the assets folder
    };

    // Reads the build list. On failure `error` is one line naming the file and what is wrong.
    static std::unique_ptr<SceneLibrary> open(const std::string& assetsDir, std::string& error,
                                              FileReader read = readTextFile);
    // Reads the language tables the build list names into `texts`, the first the default.
    bool loadTexts(TextCatalogue& texts, std::string& error) const;
    // Loads the shared template files into the engine for the whole run.
    bool loadSharedTemplates(Engine& engine, std::string& error);

    bool hasScene(const std::string& name) const override;
    std::optional<std::string> sceneAt(int index) const override;
    bool stage(Engine& engine, const std::string& name, StagedScene& out,
               std::string& error) override;
    // Builds every scene of the list once and throws the result away: a bad file is found at
    // start-up, not when the player reaches it.
    bool validateAll(Engine& engine, std::string& error);
    // The same for the scene at `index` of the list alone.
    bool validate(Engine& engine, std::size_t index, std::string& error);

    const std::vector<Entry>& scenes() const { return scenes_; }
    const std::vector<Language>& languages() const { return languages_; }
    const std::string& assetsDir() const { return assetsDir_; }
    // The sound catalogue file named by the build list ("" when none).
    const std::string& soundCatalogue() const { return soundCatalogue_; }
    // Whether art/NAME.svg is there to be read; asked once per name.
    bool hasArt(const std::string& texture);
    // The line for a file that the build list names at `field` and that cannot be read.
    std::string unreadable(const std::string& field, const std::string& file) const;

private:
    std::string assetsDir_;
    std::vector<Entry> scenes_;
    std::vector<std::string> templateFiles_;
    std::vector<Language> languages_;
    std::string soundCatalogue_;
    FileReader read_;
    std::vector<ObjectRef> sharedTemplates_;
    std::map<std::string, bool, std::less<>> art_;
};

}  // namespace platform

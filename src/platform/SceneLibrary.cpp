/*
 * Reads the build list, checks the file paths and names in it, and turns the files it names into
 * language tables, shared templates and staged scenes. `open` fills the lists that the other
 * methods work from, and file contents come in through the `read_` function it was given.
 * `loadSharedTemplates` fills `sharedTemplates_`, which `stage` hands to its loader, so it has to
 * run before a scene that refers to a shared template is staged. `stage` builds one scene into a
 * local result and hands it over only on success; `validate` stages a scene in the same way and
 * destroys it again. Failures come back as false or null, with the reason in `error`.
 */
#include "platform/SceneLibrary.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "platform/EngineInternals.h"
#include "platform/JsonData.h"
#include "platform/SceneLoader.h"

namespace platform {

using nlohmann::json;

// An empty file counts as read and gives empty text: copying nothing sets the fail state of
// `buffer`, while the result depends on the bad state of `in`. Text is taken in binary mode, so
// line endings arrive as they are in the file.
bool readTextFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;  // reads as empty otherwise
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

namespace {

bool isGoodName(const std::string& name) {
    return !name.empty() && !hasControlCharacter(name);
}

// Keeps the error on one line whatever the data quoted in it holds.
bool failed(std::string& error) {
    error = oneLine(error);
    return false;
}

// A picture's name, as the art folder's files are named: nothing that leaves the folder.
bool isArtName(const std::string& name) {
    // No slash is among the allowed characters, so a name cannot point into another folder, and
    // two dots in a row are refused wherever they stand: "coin-2.b" passes, "a..b" does not.
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

// A file named by the build list stays inside the assets folder.
bool isAssetPath(const std::string& file) {
    // Only a whole part equal to ".." is refused here, unlike in isArtName: "ui/../main.json"
    // fails, while "ui/a..b.json" passes. Subfolders are allowed; a leading slash is not.
    if (file.empty() || hasControlCharacter(file) || file.front() == '/') return false;
    for (const auto& part : std::filesystem::path(file)) {
        if (part == "..") return false;
    }
    return true;
}

// Reads the build list's entries; false with `error` set (without the file name).
bool readSceneEntries(const json& scenes, std::vector<SceneLibrary::Entry>& out,
                      std::string& error) {
    if (!scenes.is_array() || scenes.empty()) {
        error = "field \"scenes\": expected a non-empty list of {\"name\", \"file\"}";
        return false;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const json& s = scenes[i];
        // The quote is left open so that each message can add the part it means and close it: for
        // the third entry, field "scenes[2]" for the entry itself or field "scenes[2].name" for
        // its name.
        const std::string label = "field \"scenes[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !s.contains("file") || !s["file"].is_string()) {
            error = label + "\": expected {\"name\": text, \"file\": text}";
            return false;
        }
        for (const auto& [key, value] : s.items()) {
            if (key != "name" && key != "file") {
                error = label + "." + key + "\": unknown key";
                return false;
            }
        }
        SceneLibrary::Entry e{s["name"].get<std::string>(), s["file"].get<std::string>()};
        if (!isGoodName(e.name)) {
            error = label + ".name\": a name has no line breaks or other control characters";
            return false;
        }
        if (!isAssetPath(e.file)) {
            error = label + ".file\": expected a path inside the assets folder";
            return false;
        }
        // Names have to differ because `stage`, `hasScene` and the players of a scene name look
        // entries up by name; two names may still share one file.
        if (!seen.insert(e.name).second) {
            error = label + "\": scene \"" + e.name + "\" is listed twice";
            return false;
        }
        out.push_back(std::move(e));
    }
    return true;
}

// Files are appended in list order, which is the order loadSharedTemplates builds them in.
// Duplicates are found by comparing the text of the path; an empty list is accepted, unlike an
// empty list of scenes.
bool readTemplateFiles(const json& list, std::vector<std::string>& out, std::string& error) {
    if (!list.is_array()) {
        error = "field \"templates\": expected a list of file names";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string label = "field \"templates[" + std::to_string(i) + "]\": ";
        if (!list[i].is_string() || !isAssetPath(list[i].get<std::string>())) {
            error = label + "expected a path inside the assets folder";
            return false;
        }
        const std::string file = list[i].get<std::string>();
        if (std::find(out.begin(), out.end(), file) != out.end()) {
            error = label + "\"" + file + "\" is listed twice";
            return false;
        }
        out.push_back(file);
    }
    return true;
}

// Half the screen's height in world units: a tenth of a unit or a whole world on one screen
// make every tap land on the same few points.
constexpr float kMinHalfHeight = 0.5f;
// Both limits are allowed values. The message below spells the two numbers out as text, so a
// change here has to be made there too.
constexpr float kMaxHalfHeight = 500.0f;
constexpr const char* kHalfHeightRange =
    "field \"camera.halfHeight\": expected a number from 0.5 to 500";

// The language tables: [{"code", "file"}], the default language first.
bool readLanguages(const json& list, std::vector<SceneLibrary::Language>& out, std::string& error) {
    if (!list.is_array() || list.empty()) {
        error = "field \"languages\": expected a non-empty list of {\"code\", \"file\"}";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& l = list[i];
        const std::string label = "field \"languages[" + std::to_string(i) + "]";
        // A size of exactly 2 together with both keys being present leaves no room for an unknown
        // key, so no loop over the keys is needed.
        if (!l.is_object() || l.size() != 2 || !l.contains("code") || !l["code"].is_string() ||
            !l.contains("file") || !l["file"].is_string()) {
            error = label + "\": expected {\"code\": text, \"file\": text}";
            return false;
        }
        SceneLibrary::Language language{l["code"].get<std::string>(), l["file"].get<std::string>()};
        if (!isAssetPath(language.file)) {
            error = label + ".file\": expected a path inside the assets folder";
            return false;
        }
        out.push_back(std::move(language));
    }
    return true;
}

// Accepts a block with just `halfHeight`. An empty block passes through the loop without setting
// anything, and the check after it turns that into the same range message.
bool readCamera(const json& block, StagedScene& staged, std::string& error) {
    if (!block.is_object()) {
        error = "field \"camera\": expected {\"halfHeight\": number}";
        return false;
    }
    for (const auto& [key, value] : block.items()) {
        float half = 0.0f;
        if (key != "halfHeight") {
            error = "field \"camera." + key + "\": unknown key";
            return false;
        }
        const std::string problem = FieldTraits<float>::load(half, value, {});
        // The range is tested in its positive form and then negated, so that a value that is not a
        // number fails too: its comparisons are all false. 0.5 and 500 pass, 0.49 does not.
        if (!problem.empty() || !(half >= kMinHalfHeight && half <= kMaxHalfHeight)) {
            error = kHalfHeightRange;
            return false;
        }
        staged.cameraHalfHeight = half;
    }
    if (!staged.cameraHalfHeight) {
        error = kHalfHeightRange;
        return false;
    }
    return true;
}

}  // namespace

// Nothing but the build list is read here: a missing scene, template or language file shows up
// when the method that loads it runs. The library is returned only once the whole list has been
// accepted.
std::unique_ptr<SceneLibrary> SceneLibrary::open(const std::string& assetsDir, std::string& error,
                                                 FileReader read) {
    const std::string file = "build.json";
    std::string text;
    if (!read(assetsDir + "/" + file, text)) {
        error = oneLine(assetsDir + "/" + file + ": cannot read the build list");
        return nullptr;
    }
    json doc;
    std::string problem;
    if (!parseJsonData(text, doc, problem)) {
        error = file + ": " + problem;
        return nullptr;
    }
    auto lib = std::make_unique<SceneLibrary>();
    lib->assetsDir_ = assetsDir;
    lib->read_ = std::move(read);
    // A document that is not an object takes the same way out as one without `scenes`, so the loop
    // over the keys below can count on an object.
    const auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (scenes == doc.end()) {
        error = file + ": field \"scenes\": expected a non-empty list of {\"name\", \"file\"}";
        return nullptr;
    }
    bool ok = readSceneEntries(*scenes, lib->scenes_, problem);
    // The test of `ok` comes first in the loop so that a problem found in the scenes, or in an
    // earlier key, is kept and not overwritten by a later one. `scenes` itself has been read
    // already and is just let through.
    for (const auto& [key, value] : doc.items()) {
        if (!ok) break;
        if (key == "templates") {
            ok = readTemplateFiles(value, lib->templateFiles_, problem);
        } else if (key == "languages") {
            ok = readLanguages(value, lib->languages_, problem);
        } else if (key == "sounds") {
            ok = value.is_string() && isAssetPath(value.get<std::string>());
            if (ok) lib->soundCatalogue_ = value.get<std::string>();
            if (!ok) problem = "field \"sounds\": expected a path inside the assets folder";
        } else if (key != "scenes") {
            ok = false;
            problem = "field \"" + key + "\": unknown key";
        }
    }
    if (!ok) {
        error = file + ": " + problem;
        failed(error);
        return nullptr;
    }
    return lib;
}

// Gives, for example: build.json: field "scenes[0].file": cannot read "main.json". The line names
// the place in the build list, since that is where a wrong file name is put right.
std::string SceneLibrary::unreadable(const std::string& field, const std::string& file) const {
    return oneLine("build.json: field \"" + field + "\": cannot read \"" + file + "\"");
}

// The picture is read whole just to learn whether it can be read, and the answer is kept in
// `art_`. A "no" is kept as well, so a picture added during the run is not noticed under a name
// already asked for.
bool SceneLibrary::hasArt(const std::string& texture) {
    if (const auto known = art_.find(texture); known != art_.end()) return known->second;
    std::string svg;
    const bool there = isArtName(texture) && read_(assetsDir_ + "/art/" + texture + ".svg", svg);
    art_.emplace(texture, there);
    return there;
}

// Goes through the languages in list order, since the first one added is the default. The keys are
// compared once all tables are in; a failure can leave `texts` with some of the languages added.
bool SceneLibrary::loadTexts(TextCatalogue& texts, std::string& error) const {
    for (std::size_t i = 0; i < languages_.size(); ++i) {
        const Language& l = languages_[i];
        std::string text;
        if (!read_(assetsDir_ + "/" + l.file, text)) {
            error = unreadable("languages[" + std::to_string(i) + "].file", l.file);
            return false;
        }
        std::string problem;
        if (!texts.addLanguage(l.code, l.file, text, problem)) {
            error = l.file + ": " + problem;
            return false;
        }
    }
    return texts.checkSameKeys(error);
}

// Builds the templates of all files first and sets their fields afterwards, so a template may
// refer to one in a later file. `sharedTemplates_` is filled at the very end: when a load fails,
// the loader discards what it made and the list stays as it was.
bool SceneLibrary::loadSharedTemplates(Engine& engine, std::string& error) {
    SceneLoader loader(engine, false, sharedTemplates_,
                       [this](const std::string& texture) { return hasArt(texture); });
    // One document per file, all kept until the function returns: the loader holds pointers to the
    // behaviour lists inside them and reads those in applyFields.
    std::vector<json> docs(templateFiles_.size());
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < templateFiles_.size(); ++i) {
        const std::string& file = templateFiles_[i];
        std::string text;
        if (!read_(assetsDir_ + "/" + file, text)) {
            error = unreadable("templates[" + std::to_string(i) + "]", file);
            loader.discard();
            return false;
        }
        if (!SceneLoader::parseText(file, text, docs[i], error)) {
            loader.discard();
            return failed(error);
        }
        for (const auto& key : docs[i].items()) {
            if (key.key() != "templates") {
                error =
                    file + ": field \"" + key.key() + "\": unknown key (expected \"templates\")";
                loader.discard();
                return failed(error);
            }
        }
        const auto list = docs[i].find("templates");
        // A file without a `templates` key can only be an empty object at this point, and adds
        // nothing.
        if (list == docs[i].end()) continue;
        if (!loader.build(file, *list, true, roots, error)) {
            loader.discard();
            return failed(error);
        }
    }
    // The pool has to be complete before applyFields, which looks up template references in it.
    loader.addTemplatePool(roots);
    if (!loader.applyFields(error)) {
        loader.discard();
        return failed(error);
    }
    for (GameObject* r : roots) {
        EngineInternals::keepTemplateForever(engine, *r);
        sharedTemplates_.emplace_back(r);
    }
    return true;
}

bool SceneLibrary::hasScene(const std::string& name) const {
    for (const auto& e : scenes_) {
        if (e.name == name) return true;
    }
    return false;
}

// The sign is checked before the cast to an unsigned type. With three scenes, 0 to 2 give a name,
// and -1 and 3 give nothing.
std::optional<std::string> SceneLibrary::sceneAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size()) return std::nullopt;
    return scenes_[static_cast<std::size_t>(index)].name;
}

// Builds the scene's templates and objects, sets their fields and hands both lists over in `out`,
// which is left alone on failure. From the first `build` on, each way out with an error has to
// discard the loader's objects first, or they would stay in the engine.
bool SceneLibrary::stage(Engine& engine, const std::string& name, StagedScene& out,
                         std::string& error) {
    const Entry* entry = nullptr;
    for (const auto& e : scenes_) {
        if (e.name == name) entry = &e;
    }
    if (!entry) {
        error = "Scene \"" + name + "\" is not in the build list";
        return failed(error);
    }
    SceneLoader loader(engine, true, sharedTemplates_,
                       [this](const std::string& texture) { return hasArt(texture); });
    json doc;
    std::string text;
    if (!read_(assetsDir_ + "/" + entry->file, text)) {
        // The distance from the start of the list is the entry's index, needed to name its place
        // in the build list.
        const auto index = static_cast<std::size_t>(entry - scenes_.data());
        error = unreadable("scenes[" + std::to_string(index) + "].file", entry->file);
        return false;
    }
    if (!SceneLoader::parseText(entry->file, text, doc, error)) {
        error = "Scene \"" + name + "\": " + error;
        return failed(error);
    }
    StagedScene staged;
    staged.name = name;
    // Checks the keys before any object is created, which is why these failures return without a
    // discard.
    for (const auto& [key, value] : doc.items()) {
        if (key == "camera") {
            if (!readCamera(value, staged, error)) {
                error = entry->file + ": " + error;
                return failed(error);
            }
        } else if (key != "objects" && key != "templates") {
            error = entry->file + ": field \"" + key + "\": unknown key";
            return failed(error);
        }
    }
    if (const auto t = doc.find("templates"); t != doc.end()) {
        if (!loader.build(entry->file, *t, true, staged.templates, error)) {
            loader.discard();
            return failed(error);
        }
    }
    loader.addTemplatePool(staged.templates);
    // A screen with nothing on it would wait for ever.
    const auto o = doc.find("objects");
    if (o == doc.end() || !o->is_array() || o->empty()) {
        loader.discard();
        error = entry->file + ": field \"objects\": a scene needs a list of at least one object";
        return failed(error);
    }
    if (!loader.build(entry->file, *o, false, staged.roots, error)) {
        loader.discard();
        return failed(error);
    }
    // The loader keeps this pointer and not a copy, so applyFields has to run before `staged` is
    // moved into `out`.
    loader.setSceneRoots(&staged.roots);
    if (!loader.applyFields(error)) {
        loader.discard();
        return failed(error);
    }
    out = std::move(staged);
    return true;
}

// Stops at the first scene that fails, with its error; the scenes after it are not looked at.
bool SceneLibrary::validateAll(Engine& engine, std::string& error) {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (!validate(engine, i, error)) return false;
    }
    return true;
}

// An index past the end counts as valid, with nothing staged. The scene's own templates are
// destroyed along with its objects; the shared templates are not in either list and stay.
bool SceneLibrary::validate(Engine& engine, std::size_t index, std::string& error) {
    if (index >= scenes_.size()) return true;
    StagedScene staged;
    if (!stage(engine, scenes_[index].name, staged, error)) return false;
    for (GameObject* r : staged.roots)
        engine.destroy(r);
    for (GameObject* t : staged.templates)
        engine.destroy(t);
    return true;
}

}  // namespace platform

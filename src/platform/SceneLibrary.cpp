#include "platform/SceneLibrary.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <utility>

#include "platform/Engine.h"
#include "platform/JsonData.h"

namespace platform {

using nlohmann::json;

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

// Each level of children is a step down the tree; copying a template walks it whole.
constexpr int kMaxChildDepth = 16;

bool isGoodName(const std::string& name) {
    return !name.empty() && !hasControlCharacter(name);
}

// What a reader found wrong: the field as the error line names it, and the problem.
struct Problem {
    std::string field;
    std::string what;
};
using Result = std::optional<Problem>;

// One reader per key of a block such as "renderer"; returns "" or what is wrong with the value.
using KeyReader = std::pair<std::string_view, std::function<std::string(const json&)>>;

// Reads a component block key by key; an unknown key is refused.
Result readBlock(const std::string& component, const json& block,
                 std::initializer_list<KeyReader> readers) {
    if (!block.is_object()) return Problem{component, "expected an object"};
    for (const auto& [key, value] : block.items()) {
        const KeyReader* reader = nullptr;
        for (const KeyReader& r : readers) {
            if (r.first == key) reader = &r;
        }
        if (!reader) return Problem{component + "." + key, "unknown key"};
        if (std::string e = reader->second(value); !e.empty()) {
            return Problem{component + "." + key, std::move(e)};
        }
    }
    return std::nullopt;
}

// A value written as one of a few words.
template <class E, std::size_t N>
std::string readChoice(const json& v, E& out,
                       const std::array<std::pair<std::string_view, E>, N>& words,
                       const char* expectedWords) {
    if (v.is_string()) {
        for (const auto& [word, value] : words) {
            if (v.get_ref<const std::string&>() == word) {
                out = value;
                return {};
            }
        }
    }
    return std::string("expected ") + expectedWords;
}

constexpr std::array<std::pair<std::string_view, Mesh>, 3> kMeshes{
    {{"quad", Mesh::Quad}, {"plane", Mesh::Plane}, {"box", Mesh::Box}}};
constexpr std::array<std::pair<std::string_view, TextAnchor>, 3> kAnchors{
    {{"left", TextAnchor::Left}, {"center", TextAnchor::Center}, {"right", TextAnchor::Right}}};

// One load of one or more files: builds objects first, then sets fields once every object
// exists, so references can point anywhere in the group.
class Loader {
public:
    Loader(Engine& engine, bool staged, const FileReader& read,
           const std::vector<ObjectRef>& sharedTemplates)
        : engine_(engine), staged_(staged), read_(read), sharedTemplates_(sharedTemplates) {
        values_.clipExists = [this](const std::string& clip) {
            return engine_.sound().hasClip(clip);
        };
    }

    // Parses a file; false with error set when it is not a JSON object.
    bool parseFile(const std::string& displayName, const std::string& fullPath, json& out,
                   std::string& error) {
        std::string text;
        if (!read_(fullPath, text)) {
            error = displayName + ": cannot read the file";
            return false;
        }
        std::string problem;
        if (!parseJsonData(text, out, problem)) {
            error = displayName + ": " + problem;
            return false;
        }
        if (!out.is_object()) {
            error = displayName + ": expected a JSON object at the top";
            return false;
        }
        return true;
    }

    // Creates the objects of a list. `isTemplate` lists resolve refs within each root's tree.
    bool build(const std::string& file, const json& list, bool isTemplate,
               std::vector<GameObject*>& roots, std::string& error) {
        if (!list.is_array()) {
            error = file + ": expected a list of objects";
            return false;
        }
        for (const auto& node : list) {
            GameObject* root = buildObject(file, node, nullptr, isTemplate, "", 0, error);
            if (!root) return false;
            if (isTemplate && !isNewTemplate(file, *root, error)) return false;
            roots.push_back(root);
        }
        return true;
    }

    // Sets every behaviour field of what was built; checks each behaviour.
    // Checks run once every field of the load is set, so a check may look at other objects.
    bool applyFields(std::string& error) {
        for (const Pending& p : pending_) {
            if (!applyOne(p, error)) return false;
        }
        for (const Pending& p : pending_) {
            if (!checkOne(p, error)) return false;
        }
        return true;
    }

    // Undoes a failed load, half-built trees too.
    void discard() {
        for (GameObject* root : created_)
            engine_.destroy(root);
        created_.clear();
    }

    void addTemplatePool(const std::vector<GameObject*>& roots) {
        for (GameObject* r : roots)
            templatePool_.push_back(r);
    }
    void setSceneRoots(const std::vector<GameObject*>* roots) { sceneRoots_ = roots; }

private:
    struct Pending {
        GameObject* object;
        std::string file;
        const json* behaviours;
        GameObject* treeRoot;  // for template objects; null for scene objects
    };
    // An object being read: the lists its keys leave for after the components.
    struct Node {
        GameObject& object;
        const json* behaviours = nullptr;
        const json* children = nullptr;
    };
    using ComponentReader = Result (Loader::*)(const json& value, Node& node);
    struct Component {
        std::string_view key;
        ComponentReader read;
    };

    // Every key an object may have, each with its reader.
    static const std::array<Component, 12>& components() {
        static const std::array<Component, 12> table{{
            {"name", &Loader::readName},
            {"tag", &Loader::readTag},
            {"active", &Loader::readActive},
            {"position", &Loader::readPosition},
            {"rotation", &Loader::readRotation},
            {"scale", &Loader::readScale},
            {"renderer", &Loader::readRenderer},
            {"collider", &Loader::readCollider},
            {"text", &Loader::readText},
            {"sound", &Loader::readSound},
            {"behaviours", &Loader::readBehaviours},
            {"children", &Loader::readChildren},
        }};
        return table;
    }

    static std::string where(const std::string& file, const std::string& path) {
        return file + ": object \"" + path + "\"";
    }

    // The field readers of the behaviours, for the values of the components.
    template <class V>
    std::string load(V& target, const json& v) const {
        return FieldTraits<V>::load(target, v, values_);
    }
    template <class V>
    std::function<std::string(const json&)> into(V& target) const {
        return [this, &target](const json& v) { return load(target, v); };
    }
    template <class V>
    Result readWhole(const char* key, V& target, const json& v) const {
        if (std::string e = load(target, v); !e.empty()) return Problem{key, std::move(e)};
        return std::nullopt;
    }

    GameObject* buildObject(const std::string& file, const json& node, GameObject* parent,
                            bool isTemplate, const std::string& parentPath, int depth,
                            std::string& error) {
        const std::string under = parentPath.empty() ? "/" : parentPath;
        if (!node.is_object()) {
            error = file + ": under \"" + under + "\": expected an object";
            return nullptr;
        }
        const auto nameIt = node.find("name");
        if (nameIt == node.end() || !nameIt->is_string() ||
            nameIt->get_ref<const std::string&>().empty()) {
            error = file + ": under \"" + under + "\": field \"name\": every object needs a name";
            return nullptr;
        }
        const std::string& name = nameIt->get_ref<const std::string&>();
        if (!isGoodName(name)) {
            error = file + ": under \"" + under +
                    "\": field \"name\": a name has no line breaks or other control characters";
            return nullptr;
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (depth > kMaxChildDepth) {
            error = where(file, path) + ": children nest more than " +
                    std::to_string(kMaxChildDepth) + " deep";
            return nullptr;
        }
        GameObject& o =
            staged_ ? engine_.createStaged(name, parent) : engine_.createTemplate(name, parent);
        if (!parent) created_.push_back(&o);  // so that a failure further in is undone
        auto fail = [&](const std::string& field, const std::string& problem) -> GameObject* {
            error = where(file, path) + ", field \"" + field + "\": " + problem;
            return nullptr;
        };
        Node read{o};
        for (const auto& [key, value] : node.items()) {
            const Component* component = nullptr;
            for (const Component& c : components()) {
                if (c.key == key) component = &c;
            }
            if (!component) return fail(key, "unknown key");
            if (const Result problem = (this->*component->read)(value, read)) {
                return fail(problem->field, problem->what);
            }
        }
        if (read.behaviours) {
            if (const Result problem = attachBehaviours(file, *read.behaviours, o, isTemplate)) {
                return fail(problem->field, problem->what);
            }
        }
        if (read.children) {
            for (const auto& child : *read.children) {
                if (!buildObject(file, child, &o, isTemplate, path, depth + 1, error)) {
                    return nullptr;
                }
            }
        }
        return &o;
    }

    // ---- the components of an object ----

    Result readName(const json&, Node&) { return std::nullopt; }  // read before the object

    Result readTag(const json& v, Node& n) {
        if (auto problem = readWhole("tag", n.object.tag, v)) return problem;
        if (hasControlCharacter(n.object.tag)) {
            return Problem{"tag", "a tag has no line breaks or other control characters"};
        }
        return std::nullopt;
    }

    Result readActive(const json& v, Node& n) {
        bool active = true;
        if (auto problem = readWhole("active", active, v)) return problem;
        n.object.setActive(active);
        return std::nullopt;
    }

    Result readPosition(const json& v, Node& n) {
        return readWhole("position", n.object.localPosition, v);
    }

    Result readRotation(const json& v, Node& n) {
        Vec3 euler;
        if (auto problem = readWhole("rotation", euler, v)) return problem;
        n.object.setLocalEulerAngles(euler);
        return std::nullopt;
    }

    Result readScale(const json& v, Node& n) { return readWhole("scale", n.object.localScale, v); }

    Result readRenderer(const json& v, Node& n) {
        Renderer r;
        const Result problem = readBlock(
            "renderer", v,
            {{"enabled", into(r.enabled)},
             {"mesh",
              [&r](const json& x) { return readChoice(x, r.mesh, kMeshes, "quad, plane or box"); }},
             {"color", into(r.material.color)},
             {"texture", into(r.material.mainTexture)},
             {"offset", into(r.material.textureOffset)},
             {"order", into(r.sortOrder)}});
        if (!problem) n.object.renderer = r;
        return problem;
    }

    Result readCollider(const json& v, Node& n) {
        Collider c;
        const Result problem = readBlock("collider", v,
                                         {{"enabled", into(c.enabled)},
                                          {"mesh", into(c.mesh)},
                                          {"center", into(c.center)},
                                          {"size", into(c.size)}});
        if (!problem) n.object.collider = c;
        return problem;
    }

    Result readText(const json& v, Node& n) {
        TextMesh t;
        const Result problem =
            readBlock("text", v,
                      {{"text", into(t.text)},
                       {"size", into(t.characterSize)},
                       {"color", into(t.color)},
                       {"anchor", [&t](const json& x) {
                            return readChoice(x, t.anchor, kAnchors, "left, center or right");
                        }}});
        if (!problem) n.object.text = t;
        return problem;
    }

    Result readSound(const json& v, Node& n) {
        SoundClip clip;
        float volume = 1.0f;
        const Result problem =
            readBlock("sound", v, {{"clip", into(clip)}, {"volume", into(volume)}});
        if (problem) return problem;
        SoundSource& s = n.object.addSound();
        s.clip = clip;
        s.volume = volume;
        return std::nullopt;
    }

    Result readBehaviours(const json& v, Node& n) {
        if (!v.is_array()) return Problem{"behaviours", "expected a list"};
        n.behaviours = &v;
        return std::nullopt;
    }

    Result readChildren(const json& v, Node& n) {
        if (!v.is_array()) return Problem{"children", "expected a list of objects"};
        n.children = &v;
        return std::nullopt;
    }

    // Behaviours exist from pass one so that the class of each is known early; their fields are
    // set once every object of the load exists.
    Result attachBehaviours(const std::string& file, const json& list, GameObject& o,
                            bool isTemplate) {
        GameObject* treeRoot = nullptr;
        if (isTemplate) {
            treeRoot = &o;
            while (treeRoot->parent())
                treeRoot = treeRoot->parent();
        }
        pending_.push_back({&o, file, &list, treeRoot});
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& b = list[i];
            const std::string label = "behaviours[" + std::to_string(i) + "]";
            const auto typeIt = b.is_object() ? b.find("type") : b.end();
            if (!b.is_object() || typeIt == b.end() || !typeIt->is_string()) {
                return Problem{label, "expected {\"type\": class name, \"fields\": {...}}"};
            }
            const std::string& typeName = typeIt->get_ref<const std::string&>();
            const BehaviourType* type = engine_.registry().find(typeName);
            if (!type) return Problem{label + ".type", "unknown behaviour '" + typeName + "'"};
            engine_.attachBehaviour(o, type->make(), *type);
        }
        return std::nullopt;
    }

    // A template name says which template a reference means: it is given once.
    bool isNewTemplate(const std::string& file, const GameObject& root, std::string& error) {
        bool twice = !templateNames_.insert(root.name).second;
        for (const ObjectRef& shared : sharedTemplates_) {
            if (shared && shared->name == root.name) twice = true;
        }
        if (twice) {
            error = where(file, root.name) + ", field \"name\": template \"" + root.name +
                    "\" is given twice";
        }
        return !twice;
    }

    std::optional<ObjectRef> resolve(const json& node, const Pending& p, std::string& error) {
        if (const auto t = node.find("template"); t != node.end()) {
            if (!t->is_string()) return error = "template: expected a name", std::nullopt;
            const std::string& name = t->get_ref<const std::string&>();
            for (GameObject* root : templatePool_) {
                if (root->name == name) return ObjectRef(root);
            }
            // Only the shared ones: the running scene's templates go when it does.
            for (const ObjectRef& shared : sharedTemplates_) {
                if (shared && shared->name == name) return shared;
            }
            error = "no template named '" + name + "'";
            return std::nullopt;
        }
        const auto r = node.find("ref");
        if (!r->is_string()) return error = "ref: expected a path", std::nullopt;
        const std::string& path = r->get_ref<const std::string&>();
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        std::vector<GameObject*> candidates;
        if (p.treeRoot) {
            candidates.push_back(p.treeRoot);
        } else if (sceneRoots_) {
            candidates = *sceneRoots_;
        }
        for (GameObject* root : candidates) {
            if (root->name != first) continue;
            GameObject* found = rest.empty() ? root : root->findChild(rest);
            if (found) return ObjectRef(found);
        }
        error = p.treeRoot
                    ? "no object \"" + path + "\" inside template \"" + p.treeRoot->name + "\""
                    : "no object \"" + path + "\" in the scene";
        return std::nullopt;
    }

    bool applyOne(const Pending& p, std::string& error) {
        FieldLoadContext ctx = values_;
        ctx.resolve = [&](const json& node, std::string& e) { return resolve(node, p, e); };
        const std::string path = p.object->path();
        for (std::size_t i = 0; i < p.behaviours->size(); ++i) {
            const json& b = (*p.behaviours)[i];
            Behaviour& behaviour = *p.object->behaviours()[i];
            const BehaviourType& type = behaviour.type();
            for (const auto& [key, value] : b.items()) {
                if (key == "type") continue;
                if (key == "enabled" && value.is_boolean()) {
                    behaviour.enabled = value.get<bool>();
                    continue;
                }
                if (key != "fields" || !value.is_object()) {
                    error = where(p.file, path) + ", field \"" + type.name + "." + key +
                            "\": unknown key (a behaviour has \"type\", \"enabled\", \"fields\")";
                    return false;
                }
                for (const auto& [fieldName, fieldValue] : value.items()) {
                    const Field* field = type.field(fieldName);
                    const std::string label = type.name + "." + fieldName;
                    if (!field) {
                        error = where(p.file, path) + ", field \"" + label + "\": " + type.name +
                                " has no such field";
                        return false;
                    }
                    const std::string problem = field->load(behaviour, fieldValue, ctx);
                    if (!problem.empty()) {
                        error = where(p.file, path) + ", field \"" + label + "\": " + problem;
                        return false;
                    }
                }
            }
        }
        return true;
    }

    bool checkOne(const Pending& p, std::string& error) const {
        for (std::size_t i = 0; i < p.behaviours->size(); ++i) {
            const Behaviour& behaviour = *p.object->behaviours()[i];
            const BehaviourType& type = behaviour.type();
            for (const auto& check : type.checks) {
                if (const auto problem = check(behaviour)) {
                    error = where(p.file, p.object->path()) + ", field \"" + type.name + "." +
                            problem->field + "\": " + problem->problem;
                    return false;
                }
            }
        }
        return true;
    }

    Engine& engine_;
    bool staged_;
    const FileReader& read_;
    const std::vector<ObjectRef>& sharedTemplates_;
    FieldLoadContext values_;  // for component values: clips, no references
    std::vector<Pending> pending_;
    std::vector<GameObject*> created_;
    std::vector<GameObject*> templatePool_;
    std::set<std::string> templateNames_;
    const std::vector<GameObject*>* sceneRoots_ = nullptr;
};

// Keeps the error on one line whatever the data quoted in it holds.
bool failed(std::string& error) {
    error = oneLine(error);
    return false;
}

// A file named by the build list stays inside the assets folder.
bool isAssetPath(const std::string& file) {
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
        if (!seen.insert(e.name).second) {
            error = label + "\": scene \"" + e.name + "\" is listed twice";
            return false;
        }
        out.push_back(std::move(e));
    }
    return true;
}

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
        if (!problem.empty() || half <= 0.0f) {
            error = "field \"camera.halfHeight\": expected a positive number";
            return false;
        }
        staged.cameraHalfHeight = half;
    }
    if (!staged.cameraHalfHeight) {
        error = "field \"camera.halfHeight\": expected a positive number";
        return false;
    }
    return true;
}

}  // namespace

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
    const auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (scenes == doc.end()) {
        error = file + ": field \"scenes\": expected a non-empty list of {\"name\", \"file\"}";
        return nullptr;
    }
    bool ok = readSceneEntries(*scenes, lib->scenes_, problem);
    for (const auto& [key, value] : doc.items()) {
        if (!ok) break;
        if (key == "templates") {
            ok = readTemplateFiles(value, lib->templateFiles_, problem);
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

bool SceneLibrary::loadSharedTemplates(Engine& engine, std::string& error) {
    Loader loader(engine, false, read_, sharedTemplates_);
    std::vector<json> docs(templateFiles_.size());
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < templateFiles_.size(); ++i) {
        const std::string& file = templateFiles_[i];
        if (!loader.parseFile(file, assetsDir_ + "/" + file, docs[i], error)) {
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
        if (list == docs[i].end()) continue;
        if (!loader.build(file, *list, true, roots, error)) {
            loader.discard();
            return failed(error);
        }
    }
    loader.addTemplatePool(roots);
    if (!loader.applyFields(error)) {
        loader.discard();
        return failed(error);
    }
    for (GameObject* r : roots) {
        engine.keepTemplateForever(*r);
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

std::optional<std::string> SceneLibrary::sceneAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size()) return std::nullopt;
    return scenes_[static_cast<std::size_t>(index)].name;
}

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
    Loader loader(engine, true, read_, sharedTemplates_);
    json doc;
    if (!loader.parseFile(entry->file, assetsDir_ + "/" + entry->file, doc, error)) {
        error = "Scene \"" + name + "\": " + error;
        return failed(error);
    }
    StagedScene staged;
    staged.name = name;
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
    if (const auto o = doc.find("objects"); o != doc.end()) {
        if (!loader.build(entry->file, *o, false, staged.roots, error)) {
            loader.discard();
            return failed(error);
        }
    }
    loader.setSceneRoots(&staged.roots);
    if (!loader.applyFields(error)) {
        loader.discard();
        return failed(error);
    }
    out = std::move(staged);
    return true;
}

bool SceneLibrary::validateAll(Engine& engine, std::string& error) {
    for (const auto& e : scenes_) {
        StagedScene staged;
        if (!stage(engine, e.name, staged, error)) return false;
        for (GameObject* r : staged.roots)
            engine.destroy(r);
        for (GameObject* t : staged.templates)
            engine.destroy(t);
    }
    return true;
}

}  // namespace platform

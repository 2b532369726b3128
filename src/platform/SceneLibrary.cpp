#include "platform/SceneLibrary.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/Engine.h"

namespace platform {

using nlohmann::json;

bool readTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

namespace {

// One load of one or more files: builds objects first, then sets fields once every object
// exists, so references can point anywhere in the group.
class Loader {
public:
    Loader(Engine& engine, bool staged) : engine_(engine), staged_(staged) {}

    // Parses a file; false with error set when it is not a JSON object.
    bool parseFile(const std::string& displayName, const std::string& fullPath, json& out,
                   std::string& error) {
        std::string text;
        if (!readTextFile(fullPath, text)) {
            error = displayName + ": cannot read the file";
            return false;
        }
        try {
            out = json::parse(text);
        } catch (const json::parse_error& e) {
            error = displayName + ": not valid JSON (" + e.what() + ")";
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
            GameObject* root = buildObject(file, node, nullptr, isTemplate, "", error);
            if (!root) return false;
            roots.push_back(root);
            created_.push_back(root);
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

    // Undoes a failed load.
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

    static std::string where(const std::string& file, const std::string& path) {
        return file + ": object \"" + path + "\"";
    }

    static bool readVec(const json& v, float* out, std::size_t n) {
        if (!v.is_array() || v.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }

    GameObject* buildObject(const std::string& file, const json& node, GameObject* parent,
                            bool isTemplate, const std::string& parentPath, std::string& error) {
        if (!node.is_object()) {
            error = file + ": under \"" + parentPath + "\": expected an object";
            return nullptr;
        }
        const auto nameIt = node.find("name");
        if (nameIt == node.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
            error = file + ": under \"" + (parentPath.empty() ? "/" : parentPath) +
                    "\": field \"name\": every object needs a name";
            return nullptr;
        }
        const std::string name = nameIt->get<std::string>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        GameObject& o =
            staged_ ? engine_.createStaged(name, parent) : engine_.createTemplate(name, parent);
        auto fail = [&](const std::string& field, const std::string& problem) -> GameObject* {
            error = where(file, path) + ", field \"" + field + "\": " + problem;
            return nullptr;
        };
        // Component readers report "key: problem".
        auto failIn = [&](const std::string& component, const std::string& problem) {
            const auto colon = problem.find(": ");
            return fail(component + "." + problem.substr(0, colon),
                        colon == std::string::npos ? "wrong value" : problem.substr(colon + 2));
        };
        const json* behaviours = nullptr;
        const json* children = nullptr;
        for (const auto& [key, value] : node.items()) {
            float f[4] = {1, 1, 1, 1};
            if (key == "name") {
                continue;
            } else if (key == "tag") {
                if (!value.is_string()) return fail(key, "expected a text");
                o.tag = value.get<std::string>();
            } else if (key == "active") {
                if (!value.is_boolean()) return fail(key, "expected true or false");
                o.setActive(value.get<bool>());
            } else if (key == "position") {
                if (!readVec(value, f, 3)) return fail(key, "expected [x, y, z]");
                o.localPosition = {f[0], f[1], f[2]};
            } else if (key == "rotation") {
                if (!readVec(value, f, 3)) return fail(key, "expected Euler angles [x, y, z]");
                o.setLocalEulerAngles({f[0], f[1], f[2]});
            } else if (key == "scale") {
                if (!readVec(value, f, 3)) return fail(key, "expected [x, y, z]");
                o.localScale = {f[0], f[1], f[2]};
            } else if (key == "renderer") {
                std::string problem;
                if (!readRenderer(value, o, problem)) return failIn("renderer", problem);
            } else if (key == "collider") {
                std::string problem;
                if (!readCollider(value, o, problem)) return failIn("collider", problem);
            } else if (key == "text") {
                std::string problem;
                if (!readText(value, o, problem)) return failIn("text", problem);
            } else if (key == "sound") {
                if (!value.is_object()) return fail(key, "expected {\"clip\": name}");
                SoundSource& s = o.addSound();
                for (const auto& [sk, sv] : value.items()) {
                    if (sk == "clip" && sv.is_string()) {
                        s.clip.name = sv.get<std::string>();
                        if (!engine_.sound().hasClip(s.clip.name)) {
                            return fail("sound.clip", "unknown sound clip '" + s.clip.name + "'");
                        }
                    } else if (sk == "volume" && sv.is_number()) {
                        s.volume = sv.get<float>();
                    } else {
                        return fail("sound." + sk, "unknown key or wrong kind of value");
                    }
                }
            } else if (key == "behaviours") {
                if (!value.is_array()) return fail(key, "expected a list");
                behaviours = &value;
            } else if (key == "children") {
                if (!value.is_array()) return fail(key, "expected a list of objects");
                children = &value;
            } else {
                return fail(key, "unknown key");
            }
        }
        if (behaviours) {
            GameObject* treeRoot = nullptr;
            if (isTemplate) {
                treeRoot = &o;
                while (treeRoot->parent())
                    treeRoot = treeRoot->parent();
            }
            pending_.push_back({&o, file, behaviours, treeRoot});
            // Behaviours exist from pass one so that the class of each is known early.
            for (std::size_t i = 0; i < behaviours->size(); ++i) {
                const json& b = (*behaviours)[i];
                const auto typeIt = b.is_object() ? b.find("type") : b.end();
                if (!b.is_object() || typeIt == b.end() || !typeIt->is_string()) {
                    return fail("behaviours[" + std::to_string(i) + "]",
                                "expected {\"type\": class name, \"fields\": {...}}");
                }
                const BehaviourType* type = engine_.registry().find(typeIt->get<std::string>());
                if (!type) {
                    return fail("behaviours[" + std::to_string(i) + "].type",
                                "unknown behaviour '" + typeIt->get<std::string>() + "'");
                }
                engine_.attachBehaviour(o, type->make(), *type);
            }
        }
        if (children) {
            for (const auto& child : *children) {
                if (!buildObject(file, child, &o, isTemplate, path, error)) return nullptr;
            }
        }
        return &o;
    }

    static bool readColor(const json& v, Color& c) {
        float f[4] = {1, 1, 1, 1};
        if (!readVec(v, f, 4) && !readVec(v, f, 3)) return false;
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }

    bool readRenderer(const json& v, GameObject& o, std::string& problem) {
        if (!v.is_object()) return problem = "(all): expected an object", false;
        Renderer r;
        for (const auto& [k, x] : v.items()) {
            float f[2];
            if (k == "enabled" && x.is_boolean()) {
                r.enabled = x.get<bool>();
            } else if (k == "mesh" && x.is_string()) {
                const std::string m = x.get<std::string>();
                if (m == "quad")
                    r.mesh = Mesh::Quad;
                else if (m == "plane")
                    r.mesh = Mesh::Plane;
                else if (m == "box")
                    r.mesh = Mesh::Box;
                else
                    return problem = "mesh: expected quad, plane or box", false;
            } else if (k == "color" && readColor(x, r.material.color)) {
            } else if (k == "texture" && x.is_string()) {
                r.material.mainTexture.name = x.get<std::string>();
            } else if (k == "offset" && readVec(x, f, 2)) {
                r.material.textureOffset = {f[0], f[1]};
            } else if (k == "order" && x.is_number_integer()) {
                r.sortOrder = x.get<int>();
            } else {
                return problem = k + ": unknown key or wrong kind of value", false;
            }
        }
        o.renderer = r;
        return true;
    }

    bool readCollider(const json& v, GameObject& o, std::string& problem) {
        if (!v.is_object()) return problem = "(all): expected an object", false;
        Collider c;
        for (const auto& [k, x] : v.items()) {
            float f[3];
            if (k == "enabled" && x.is_boolean())
                c.enabled = x.get<bool>();
            else if (k == "mesh" && x.is_boolean())
                c.mesh = x.get<bool>();
            else if (k == "center" && readVec(x, f, 3))
                c.center = {f[0], f[1], f[2]};
            else if (k == "size" && readVec(x, f, 3))
                c.size = {f[0], f[1], f[2]};
            else
                return problem = k + ": unknown key or wrong kind of value", false;
        }
        o.collider = c;
        return true;
    }

    bool readText(const json& v, GameObject& o, std::string& problem) {
        if (!v.is_object()) return problem = "(all): expected an object", false;
        TextMesh t;
        for (const auto& [k, x] : v.items()) {
            if (k == "text" && x.is_string())
                t.text = x.get<std::string>();
            else if (k == "size" && x.is_number())
                t.characterSize = x.get<float>();
            else if (k == "color" && readColor(x, t.color)) {
            } else if (k == "anchor" && x.is_string()) {
                const std::string a = x.get<std::string>();
                if (a == "left")
                    t.anchor = TextAnchor::Left;
                else if (a == "center")
                    t.anchor = TextAnchor::Center;
                else if (a == "right")
                    t.anchor = TextAnchor::Right;
                else
                    return problem = "anchor: expected left, center or right", false;
            } else {
                return problem = k + ": unknown key or wrong kind of value", false;
            }
        }
        o.text = t;
        return true;
    }

    std::optional<ObjectRef> resolve(const json& node, const Pending& p, std::string& error) {
        if (const auto t = node.find("template"); t != node.end()) {
            if (!t->is_string()) return error = "template: expected a name", std::nullopt;
            const std::string name = t->get<std::string>();
            for (GameObject* root : templatePool_) {
                if (root->name == name) return ObjectRef(root);
            }
            if (GameObject* shared = engine_.findTemplate(name)) return ObjectRef(shared);
            error = "no template named '" + name + "'";
            return std::nullopt;
        }
        const auto r = node.find("ref");
        if (!r->is_string()) return error = "ref: expected a path", std::nullopt;
        const std::string path = r->get<std::string>();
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
        FieldLoadContext ctx;
        ctx.resolve = [&](const json& node, std::string& e) { return resolve(node, p, e); };
        ctx.clipExists = [&](const std::string& clip) { return engine_.sound().hasClip(clip); };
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
    std::vector<Pending> pending_;
    std::vector<GameObject*> created_;
    std::vector<GameObject*> templatePool_;
    const std::vector<GameObject*>* sceneRoots_ = nullptr;
};

}  // namespace

std::unique_ptr<SceneLibrary> SceneLibrary::open(const std::string& assetsDir, std::string& error) {
    const std::string file = "build.json";
    std::string text;
    if (!readTextFile(assetsDir + "/" + file, text)) {
        error = assetsDir + "/" + file + ": cannot read the build list";
        return nullptr;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        error = file + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    auto lib = std::make_unique<SceneLibrary>();
    lib->assetsDir_ = assetsDir;
    const auto scenes = doc.find("scenes");
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array() || scenes->empty()) {
        error = file + ": field \"scenes\": expected a non-empty list of {\"name\", \"file\"}";
        return nullptr;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const json& s = (*scenes)[i];
        const std::string label = "scenes[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !s.contains("file") || !s["file"].is_string()) {
            error = file + ": field \"" + label + "\": expected {\"name\": text, \"file\": text}";
            return nullptr;
        }
        Entry e{s["name"].get<std::string>(), s["file"].get<std::string>()};
        if (!seen.insert(e.name).second) {
            error = file + ": field \"" + label + "\": scene \"" + e.name + "\" is listed twice";
            return nullptr;
        }
        lib->scenes_.push_back(std::move(e));
    }
    if (const auto t = doc.find("templates"); t != doc.end()) {
        if (!t->is_array()) {
            error = file + ": field \"templates\": expected a list of file names";
            return nullptr;
        }
        for (const auto& f : *t) {
            if (!f.is_string()) {
                error = file + ": field \"templates\": expected a list of file names";
                return nullptr;
            }
            lib->templateFiles_.push_back(f.get<std::string>());
        }
    }
    if (const auto s = doc.find("sounds"); s != doc.end()) {
        if (!s->is_string()) {
            error = file + ": field \"sounds\": expected a file name";
            return nullptr;
        }
        lib->soundCatalogue_ = s->get<std::string>();
    }
    for (const auto& key : doc.items()) {
        if (key.key() != "scenes" && key.key() != "templates" && key.key() != "sounds") {
            error = file + ": field \"" + key.key() + "\": unknown key";
            return nullptr;
        }
    }
    return lib;
}

bool SceneLibrary::loadSharedTemplates(Engine& engine, std::string& error) {
    Loader loader(engine, false);
    std::vector<json> docs(templateFiles_.size());
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < templateFiles_.size(); ++i) {
        const std::string& file = templateFiles_[i];
        if (!loader.parseFile(file, assetsDir_ + "/" + file, docs[i], error)) return false;
        for (const auto& key : docs[i].items()) {
            if (key.key() != "templates") {
                error =
                    file + ": field \"" + key.key() + "\": unknown key (expected \"templates\")";
                loader.discard();
                return false;
            }
        }
        const auto list = docs[i].find("templates");
        if (list == docs[i].end()) continue;
        if (!loader.build(file, *list, true, roots, error)) {
            loader.discard();
            return false;
        }
    }
    loader.addTemplatePool(roots);
    if (!loader.applyFields(error)) {
        loader.discard();
        return false;
    }
    for (GameObject* r : roots)
        engine.keepTemplateForever(*r);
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
        return false;
    }
    Loader loader(engine, true);
    json doc;
    if (!loader.parseFile(entry->file, assetsDir_ + "/" + entry->file, doc, error)) {
        error = "Scene \"" + name + "\": " + error;
        return false;
    }
    StagedScene staged;
    staged.name = name;
    for (const auto& [key, value] : doc.items()) {
        if (key == "camera") {
            const auto h = value.is_object() ? value.find("halfHeight") : value.end();
            if (h == value.end() || !h->is_number() || h->get<float>() <= 0.0f) {
                error = entry->file + ": field \"camera.halfHeight\": expected a positive number";
                return false;
            }
            staged.cameraHalfHeight = h->get<float>();
        } else if (key != "objects" && key != "templates") {
            error = entry->file + ": field \"" + key + "\": unknown key";
            return false;
        }
    }
    if (const auto t = doc.find("templates"); t != doc.end()) {
        if (!loader.build(entry->file, *t, true, staged.templates, error)) {
            loader.discard();
            return false;
        }
    }
    loader.addTemplatePool(staged.templates);
    if (const auto o = doc.find("objects"); o != doc.end()) {
        if (!loader.build(entry->file, *o, false, staged.roots, error)) {
            loader.discard();
            return false;
        }
    }
    loader.setSceneRoots(&staged.roots);
    if (!loader.applyFields(error)) {
        loader.discard();
        return false;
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

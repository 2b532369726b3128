/*
 * Turns the JSON of scene and template files into game objects in two passes. `build` creates the
 * object trees, reads their components and attaches behaviours, noting in `pending_` which JSON
 * list belongs to which object. `addTemplatePool` and `setSceneRoots` then say where references
 * may point, and `applyFields` sets the behaviour fields, looks for templates that copy each other
 * without end, and runs the checks of the behaviour classes. The JSON documents have to stay alive
 * until `applyFields` is done, since `pending_` points into them. After a failure the caller has
 * to call `discard`, which destroys the roots recorded in `created_`.
 */
#include "platform/SceneLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/EngineInternals.h"
#include "platform/JsonData.h"

namespace platform {

using nlohmann::json;

namespace {

// Each level of children is a step down the tree; copying a template walks it whole.
constexpr int kMaxChildDepth = 16;

// Sane ranges, generous next to anything a screen needs (the shipped files stay below 50 and
// 20): beyond them a number is a slip of the pen, and its sums stop being finite.
constexpr float kMaxPosition = 1000.0f;     // each axis, world units from the parent
// The limit is for one object alone; kMaxWorldScale bounds the product along the way up to the
// root, so two nested objects of 1000 each are refused although each passes here.
constexpr float kMaxScale = 1000.0f;        // each axis of one object
constexpr float kMaxWorldScale = 10000.0f;  // the scales multiplied down the tree
constexpr float kMaxTextSize = 10.0f;       // world height of a line; the screen is 10 high
constexpr float kMaxColliderSize = 100.0f;  // each axis; the whole stage is about 18 by 10

// Goes through a whole number to avoid the decimals of std::to_string: 1000.0f gives "1000" and
// not "1000.000000". It would cut a fraction off, so it suits whole limits only.
std::string numberText(float whole) {
    return std::to_string(static_cast<long>(whole));
}

// "" when every axis of `v` lies within `limit` either way.
std::string beyond(const Vec3& v, float limit) {
    // Written as "not within" so that an axis that is not a number is refused too. With a limit of
    // 1000, a y of 1000 passes and a y of 1200 gives the message.
    for (const float axis : {v.x, v.y, v.z}) {
        if (!(std::fabs(axis) <= limit)) {
            return "each axis must lie between -" + numberText(limit) + " and " + numberText(limit);
        }
    }
    return {};
}

// Signs are dropped, so (-3, 2, 1) gives 3.
float largestAxis(const Vec3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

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
    // The readers write straight into their targets, so a block that fails halfway leaves the
    // earlier keys set. Callers therefore read into a local component and copy it to the object
    // after success. Keys left out keep the values the component started with.
    if (!block.is_object()) return Problem{component, "expected an object"};
    for (const auto& [key, value] : block.items()) {
        const KeyReader* reader = nullptr;
        for (const KeyReader& r : readers) {
            if (r.first == key) reader = &r;
        }
        // The field is named with its block, as in "renderer.colour", so that the line leads to
        // the exact key.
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
    // `out` is written only on a match. A value that is not text and a word not in the table end
    // in the same message, which the caller may extend with what was given.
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

constexpr std::array<std::pair<std::string_view, ScreenAnchor>, 8> kScreenAnchors{
    {{"top-left", ScreenAnchor::TopLeft},
     {"top", ScreenAnchor::Top},
     {"top-right", ScreenAnchor::TopRight},
     {"left", ScreenAnchor::Left},
     {"right", ScreenAnchor::Right},
     {"bottom-left", ScreenAnchor::BottomLeft},
     {"bottom", ScreenAnchor::Bottom},
     {"bottom-right", ScreenAnchor::BottomRight}}};
// The order matters as well as the bits: readRunOn uses a side's position in this table as its
// index into `runOn`, so left is 0, right 1, top 2 and bottom 3.
constexpr std::array<std::pair<std::string_view, unsigned char>, 4> kBackdropSides{
    {{"left", kBackdropLeft},
     {"right", kBackdropRight},
     {"top", kBackdropTop},
     {"bottom", kBackdropBottom}}};

// A backdrop runs on past the stage on every side (true) or on the sides listed.
std::string readBackdrop(const json& v, unsigned char& sides) {
    // ["left", "top"] gives the left and top bits joined; true gives all sides. An empty list is
    // accepted and means the same as false.
    const char* expected = "expected true, false or a list of sides (left, right, top, bottom)";
    if (v.is_boolean()) {
        sides = v.get<bool>() ? kBackdropAll : 0;
        return {};
    }
    if (!v.is_array()) return expected;
    // Cleared first because the loop only adds bits: a default set by the caller would otherwise
    // show through. A side listed twice sets the same bit again and changes nothing.
    sides = 0;
    for (const auto& side : v) {
        unsigned char bit = 0;
        if (!readChoice(side, bit, kBackdropSides, "left, right, top or bottom").empty()) {
            // Text is quoted and kept to one line; any other value is written as its JSON, since
            // it cannot be read as text.
            return "unknown side " +
                   (side.is_string() ? "\"" + oneLine(side.get<std::string>()) + "\""
                                     : side.dump()) +
                   ": expected left, right, top or bottom";
        }
        sides |= bit;
    }
    return {};
}

// One load of one or more files: builds objects first, then sets fields once every object
// exists, so references can point anywhere in the group.

}  // namespace

// Holds the state of a single load, which may take several calls of `build`. Results add up over
// those calls: names already used by templates, objects waiting for their fields, and roots to
// undo.
class SceneLoader::Impl {
public:
    Impl(Engine& engine, bool staged, const std::vector<ObjectRef>& sharedTemplates,
         const ArtCheck& artExists)
        : engine_(engine), staged_(staged), sharedTemplates_(sharedTemplates) {
        // The clip check captures `this`, so this object must not be moved. SceneLoader keeps it
        // behind a pointer, which gives it a fixed address.
        values_.clipExists = [this](const std::string& clip) {
            return engine_.sound().hasClip(clip);
        };
        values_.artExists = artExists;
    }

    // Parses a file's text; false with error set when it is not a JSON object.
    static bool parseText(const std::string& displayName, const std::string& text, json& out,
                          std::string& error) {
        // Needs no loader state, and so is static. Insisting on an object at the top lets callers
        // go through the document by key without testing it again.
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
        // `roots` is extended only after the whole list has passed. Objects from a list that
        // failed are therefore missing from `roots`, but `created_` knows them and `discard`
        // removes them.
        if (!list.is_array()) {
            error = file + ": expected a list of objects";
            return false;
        }
        std::vector<GameObject*> built;
        for (const auto& node : list) {
            GameObject* root = buildObject(file, node, nullptr, isTemplate, "", 0, error);
            if (!root) return false;
            // Templates are checked against all template names of the load and the shared ones,
            // not just against this list: two files that both define "Coin" are refused.
            if (isTemplate && !isNewTemplate(file, *root, error)) return false;
            built.push_back(root);
        }
        if (!isTemplate && !namesAreTheirOwn(file, built, "at the top of the scene", error)) {
            return false;
        }
        roots.insert(roots.end(), built.begin(), built.end());
        return true;
    }

    // Sets every behaviour field of what was built; checks each behaviour.
    // Checks run once every field of the load is set, so a check may look at other objects.
    bool applyFields(std::string& error) {
        // The order of the three steps matters. The search for endless copies reads references out
        // of the fields, so they must all be set, and it comes before the checks of the
        // behaviours, which may look at any object of the load.
        for (const Pending& p : pending_) {
            if (!applyOne(p, error)) return false;
        }
        if (!copiesComeToAnEnd(error)) return false;
        for (const Pending& p : pending_) {
            if (!checkOne(p, error)) return false;
        }
        return true;
    }

    // Undoes a failed load, half-built trees too.
    void discard() {
        // Roots are enough here: children are made with their parent and belong to its tree. The
        // list is emptied afterwards, so a second call finds nothing to destroy.
        for (GameObject* root : created_)
            engine_.destroy(root);
        created_.clear();
    }

    // Makes these roots findable by {"template": name} and has them searched for endless copies.
    // Both happen in applyFields, so a root added later would be missed.
    void addTemplatePool(const std::vector<GameObject*>& roots) {
        for (GameObject* r : roots)
            templatePool_.push_back(r);
    }
    // Keeps the address of the caller's list, which has to stay in place until applyFields
    // returns. Without this call, a {"ref": path} in a scene object finds nothing.
    void setSceneRoots(const std::vector<GameObject*>* roots) { sceneRoots_ = roots; }

private:
    struct Pending {
        GameObject* object;
        std::string file;
        // Points into the caller's JSON document and does not own it.
        const json* behaviours;
        GameObject* treeRoot;  // for template objects; null for scene objects
    };
    // An object being read: the lists its keys leave for after the components.
    struct Node {
        // The two pointers stay null when the object has no such key, and buildObject then skips
        // that step.
        GameObject& object;
        const json* behaviours = nullptr;
        const json* children = nullptr;
    };
    using ComponentReader = Result (Impl::*)(const json& value, Node& node);
    // Pairs a key with the member function that reads it, so that buildObject needs no chain of
    // comparisons and refuses whatever is not in the table.
    struct Component {
        std::string_view key;
        ComponentReader read;
    };

    // Every key an object may have, each with its reader.
    static const std::array<Component, 14>& components() {
        // A new key needs its row here and the count raised in both places. A count above the
        // number of rows would leave a spare row with an empty key and a null reader. The order of
        // rows does not decide the order of reading; that follows the JSON object.
        static const std::array<Component, 14> table{{
            {"name", &Impl::readName},
            {"tag", &Impl::readTag},
            {"active", &Impl::readActive},
            {"position", &Impl::readPosition},
            {"rotation", &Impl::readRotation},
            {"scale", &Impl::readScale},
            {"anchor", &Impl::readAnchor},
            {"pastStage", &Impl::readPastStage},
            {"renderer", &Impl::readRenderer},
            {"collider", &Impl::readCollider},
            {"text", &Impl::readText},
            {"sound", &Impl::readSound},
            {"behaviours", &Impl::readBehaviours},
            {"children", &Impl::readChildren},
        }};
        return table;
    }

    // Starts an error line, for example: main.json: object "Panel/Title". Callers add the field
    // and the problem.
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
        // The returned reader holds a reference to `target` and must not outlive it. The callers
        // pass it to readBlock, which is done with it before the component goes out of scope.
        return [this, &target](const json& v) { return load(target, v); };
    }
    template <class V>
    Result readWhole(const char* key, V& target, const json& v) const {
        // For a component that is a single value and not a block: the key itself becomes the field
        // named in the error.
        if (std::string e = load(target, v); !e.empty()) return Problem{key, std::move(e)};
        return std::nullopt;
    }

    // Makes one object and, by calling itself, everything below it. On failure it returns null and
    // leaves what exists so far in the engine: the root went into `created_` when it was made, so
    // `discard` can still reach the whole tree.
    GameObject* buildObject(const std::string& file, const json& node, GameObject* parent,
                            bool isTemplate, const std::string& parentPath, int depth,
                            std::string& error) {
        const std::string under = parentPath.empty() ? "/" : parentPath;
        if (!node.is_object()) {
            error = file + ": under \"" + under + "\": expected an object";
            return nullptr;
        }
        // The name is read ahead of the other keys because the object is created with it and every
        // later error line needs the path made from it.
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
        // Roots have depth 0, so 16 levels of children below a root are accepted and the 17th is
        // refused, before its object is created. This also bounds how deep the function calls
        // itself.
        if (depth > kMaxChildDepth) {
            error = where(file, path) + ": children nest more than " +
                    std::to_string(kMaxChildDepth) + " deep";
            return nullptr;
        }
        // A staged load makes its templates with createStaged as well; createTemplate is used by
        // the load of the shared template files.
        GameObject& o = staged_ ? EngineInternals::createStaged(engine_, name, parent)
                                : engine_.createTemplate(name, parent);
        if (!parent) created_.push_back(&o);  // so that a failure further in is undone
        auto fail = [&](const std::string& field, const std::string& problem) -> GameObject* {
            error = where(file, path) + ", field \"" + field + "\": " + problem;
            return nullptr;
        };
        Node read{o};
        // nlohmann's default object hands its keys out in sorted order, not in the order of the
        // file. A reader must therefore not rely on another key having been read; what does depend
        // on that waits until after the loop.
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
        // Runs before the children are built, so a parent stands ahead of its children in
        // `pending_`, and its fields are set and checked first.
        if (read.behaviours) {
            if (const Result problem = attachBehaviours(file, *read.behaviours, o, isTemplate)) {
                return fail(problem->field, problem->what);
            }
        }
        // Children wait until all components of this object are in place: readScale of a child
        // multiplies the scales above it, and "children" sorts before "scale", so reading them in
        // the loop would use the parent's scale too early.
        if (read.children) {
            std::vector<GameObject*> children;
            for (const auto& child : *read.children) {
                GameObject* made = buildObject(file, child, &o, isTemplate, path, depth + 1, error);
                if (!made) return nullptr;
                children.push_back(made);
            }
            if (!namesAreTheirOwn(file, children, "under \"" + path + "\"", error)) return nullptr;
        }
        return &o;
    }

    // References, input scripts, host calls and taps find an object by its name among its
    // siblings: a second object of that name there could never be found.
    static bool namesAreTheirOwn(const std::string& file, const std::vector<GameObject*>& siblings,
                                 const std::string& place, std::string& error) {
        // The views point at names owned by the objects, which outlive this call. Names are
        // compared among siblings only: "Left/Icon" and "Right/Icon" may both exist.
        std::set<std::string_view> seen;
        for (const GameObject* o : siblings) {
            if (seen.insert(o->name).second) continue;
            error = where(file, o->path()) + ", field \"name\": another object " + place +
                    " is named \"" + o->name +
                    "\" too, and objects are found by name: give each its own";
            return false;
        }
        return true;
    }

    // ---- the components of an object ----

    Result readName(const json&, Node&) { return std::nullopt; }  // read before the object

    // The tag is written to the object before it is checked. That does no harm, as a failure here
    // ends the load and the object is discarded.
    Result readTag(const json& v, Node& n) {
        if (auto problem = readWhole("tag", n.object.tag, v)) return problem;
        if (hasControlCharacter(n.object.tag)) {
            return Problem{"tag", "a tag has no line breaks or other control characters"};
        }
        return std::nullopt;
    }

    Result readActive(const json& v, Node& n) {
        // Read into a local first because the state is changed through setActive and not by
        // writing a member.
        bool active = true;
        if (auto problem = readWhole("active", active, v)) return problem;
        n.object.setActive(active);
        return std::nullopt;
    }

    Result readPastStage(const json& v, Node& n) {
        return readWhole("pastStage", n.object.pastStage, v);
    }

    Result readPosition(const json& v, Node& n) {
        if (auto problem = readWhole("position", n.object.localPosition, v)) return problem;
        if (auto e = beyond(n.object.localPosition, kMaxPosition); !e.empty()) {
            return Problem{"position", e};
        }
        return std::nullopt;
    }

    Result readRotation(const json& v, Node& n) {
        // The object takes its rotation through a setter, so the angles are loaded into a local
        // and handed over once they have been read.
        Vec3 euler;
        if (auto problem = readWhole("rotation", euler, v)) return problem;
        n.object.setLocalEulerAngles(euler);
        return std::nullopt;
    }

    Result readScale(const json& v, Node& n) {
        if (auto problem = readWhole("scale", n.object.localScale, v)) return problem;
        // The upper limit comes first and also refuses values that are not numbers; the test below
        // then adds that zero and negative axes are not allowed.
        if (auto e = beyond(n.object.localScale, kMaxScale); !e.empty()) return Problem{"scale", e};
        const Vec3& s = n.object.localScale;
        if (!(s.x > 0.0f && s.y > 0.0f && s.z > 0.0f)) {
            return Problem{"scale",
                           "each axis must be above 0 (at 0 the object and its taps "
                           "vanish, below 0 it is drawn inside out)"};
        }
        // Multiplies the largest axis of this object and of each one above it. A parent of 100
        // with a child of 100 gives 10000 and passes; a child of 200 gives 20000 and is refused.
        // Taking the largest axis each time, even when the axes differ, can only make the result
        // too high, not too low.
        float world = 1.0f;
        for (const GameObject* o = &n.object; o; o = o->parent())
            world *= largestAxis(o->localScale);
        if (!(world <= kMaxWorldScale)) {
            return Problem{"scale", "with the scales of the objects above it, it grows beyond " +
                                        numberText(kMaxWorldScale)};
        }
        return std::nullopt;
    }

    Result readAnchor(const json& v, Node& n) {
        // Starts from the present anchor, so that writing it back after a failed read changes
        // nothing.
        ScreenAnchor anchor = n.object.anchor;
        const std::string e = readChoice(
            v, anchor, kScreenAnchors,
            "top-left, top, top-right, left, right, bottom-left, bottom or bottom-right");
        n.object.anchor = anchor;
        if (e.empty()) return std::nullopt;
        // Only text can be quoted as the unknown anchor; for any other value the list of accepted
        // words has to do.
        if (v.is_string())
            return Problem{"anchor",
                           "unknown anchor \"" + oneLine(v.get<std::string>()) + "\": " + e};
        return Problem{"anchor", e};
    }

    Result readRenderer(const json& v, Node& n) {
        // Filled on the side and assigned to the object only when the whole block was read, so the
        // object does not end up with half a renderer.
        Renderer r;
        const Result problem = readBlock(
            "renderer", v,
            {{"enabled", into(r.enabled)},
             {"mesh",
              [&r](const json& x) { return readChoice(x, r.mesh, kMeshes, "quad, plane or box"); }},
             {"color", into(r.material.color)},
             {"texture", into(r.material.mainTexture)},
             {"offset", into(r.material.textureOffset)},
             {"order", into(r.sortOrder)},
             {"backdrop",
              [&r](const json& x) {
                  // readBackdrop wants a reference to an unsigned char, so the sides pass through
                  // a local. They are stored back even after an error, but `r` is then dropped.
                  unsigned char sides = r.backdrop;
                  std::string e = readBackdrop(x, sides);
                  r.backdrop = sides;
                  return e;
              }},
             {"runOn", [this, &r](const json& x) { return readRunOn(x, r.runOn); }}});
        if (!problem) n.object.renderer = r;
        return problem;
    }

    // {"left": art, "top": art, ...}: the art each side shows past the stage.
    std::string readRunOn(const json& v, std::array<Texture, 4>& runOn) const {
        if (!v.is_object()) return "expected an object of sides (left, right, top, bottom) and art";
        for (const auto& [side, art] : v.items()) {
            // One past the last index stands for "not found". For "top" the loop sets 2, and the
            // art goes into runOn[2].
            std::size_t at = kBackdropSides.size();
            for (std::size_t i = 0; i < kBackdropSides.size(); ++i)
                if (kBackdropSides[i].first == side) at = i;
            if (at == kBackdropSides.size())
                return "unknown side \"" + oneLine(side) +
                       "\": expected left, right, top or bottom";
            // The side is put in front of the message because readBlock names just the field
            // "renderer.runOn", which would not tell which of the sides is wrong.
            if (std::string e = load(runOn[at], art); !e.empty()) return side + ": " + e;
        }
        return {};
    }

    Result readCollider(const json& v, Node& n) {
        Collider c;
        const Result problem = readBlock("collider", v,
                                         {{"enabled", into(c.enabled)},
                                          {"mesh", into(c.mesh)},
                                          {"center", into(c.center)},
                                          {"size", into(c.size)}});
        if (problem) return problem;
        // Tested after the block is read, so a size that was left out is tested with its default.
        // Zero is allowed on any axis, unlike in a scale. The first half is negated so that an
        // axis that is not a number fails before the largest one is looked for.
        const Vec3 size = c.size;
        if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f) ||
            largestAxis(size) > kMaxColliderSize) {
            return Problem{"collider.size", "each axis must lie between 0 and " +
                                                numberText(kMaxColliderSize) +
                                                " (a larger box would take the taps of the "
                                                "whole screen)"};
        }
        n.object.collider = c;
        return std::nullopt;
    }

    Result readText(const json& v, Node& n) {
        TextMesh t;
        const Result problem =
            readBlock("text", v,
                      {{"text", into(t.text)},
                       {"key", into(t.key)},
                       {"values", [&t](const json& x) { return readValues(x, t.values); }},
                       {"size", into(t.characterSize)},
                       {"largeSize", into(t.largeSize)},
                       {"color", into(t.color)},
                       {"outline", into(t.outline)},
                       {"anchor", [&t](const json& x) {
                            return readChoice(x, t.anchor, kAnchors, "left, center or right");
                        }}});
        if (problem) return problem;
        // Tests the size whether or not it was given, so the default has to lie within the range
        // too.
        if (!(t.characterSize > 0.0f && t.characterSize <= kMaxTextSize)) {
            return Problem{"text.size",
                           "expected a size above 0 and at most " + numberText(kMaxTextSize)};
        }
        // Tested only when the data gives it: the default of `largeSize` does not have to lie
        // within this range.
        if (v.contains("largeSize") && !(t.largeSize > 0.0f && t.largeSize <= kMaxTextSize)) {
            return Problem{"text.largeSize",
                           "expected a size above 0 and at most " + numberText(kMaxTextSize)};
        }
        // Waits for the whole block, because `key`, `values` and `text` depend on each other and
        // can be read in any order.
        if (const Result keyed = lookUpText(v, t)) return keyed;
        n.object.text = t;
        return std::nullopt;
    }

    // Adds to `out` without clearing it, which works because the caller passes the list of a fresh
    // TextMesh. An empty list is accepted.
    static std::string readValues(const json& x, std::vector<std::string>& out) {
        if (!x.is_array()) return "expected a list of texts";
        for (const auto& value : x) {
            if (!value.is_string()) return "expected a list of texts";
            out.push_back(value.get<std::string>());
        }
        return {};
    }

    // A text given by key is in every language's table, and shows the current one's.
    Result lookUpText(const json& v, TextMesh& t) const {
        // Without a key the text stands as written, and values are refused, since they are only
        // used when a text is fetched by its key. An empty key counts as none.
        if (t.key.empty()) {
            if (!t.values.empty()) {
                return Problem{"text.values", "only a text with a key has values"};
            }
            return std::nullopt;
        }
        // Looks at the block and not at `t.text`, so that even an empty "text" beside a key is
        // refused.
        if (v.contains("text")) return Problem{"text.key", "give a key or a text, not both"};
        const TextCatalogue& texts = engine_.texts();
        // An empty answer means that no table lacks the key. The tables have to be in the engine's
        // catalogue before a file with keyed texts is built, or the key is reported as missing.
        if (const std::string file = texts.fileWithout(t.key); !file.empty()) {
            return Problem{"text.key", "no text \"" + oneLine(t.key) + "\" in " + file};
        }
        // The text is fetched once, in the language current at load time.
        t.text = texts.text(t.key, t.values);
        return std::nullopt;
    }

    Result readSound(const json& v, Node& n) {
        // The source is added to the object only after both values were read. A volume left out is
        // 1.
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

    // Only the shape is checked here. The entries are left for attachBehaviours, once the
    // components are read.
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
        // Stays null for a scene object, and `resolve` goes by that: with a tree root it searches
        // that tree, without one the roots of the scene. While a child is being built its parents
        // already exist, so climbing up always ends at the root of the template.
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
            // The class has to be registered with the engine before the file is built; an unknown
            // name ends the load here, before any field is set.
            const std::string& typeName = typeIt->get_ref<const std::string&>();
            const BehaviourType* type = engine_.registry().find(typeName);
            if (!type) return Problem{label + ".type", "unknown behaviour '" + typeName + "'"};
            // One behaviour is attached for each entry, in list order. applyOne and checkOne rely
            // on this when they pair entry i of the JSON with behaviour i of the object, so
            // nothing may be skipped or added in between.
            EngineInternals::attachBehaviour(engine_, o, type->make(), *type);
        }
        return std::nullopt;
    }

    // A template name says which template a reference means: it is given once.
    bool isNewTemplate(const std::string& file, const GameObject& root, std::string& error) {
        // `templateNames_` lasts for the whole load, so names are compared across files. The
        // shared templates are compared as well, since a scene's template of the same name would
        // hide the shared one in `resolve`. Empty references are passed over.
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

    // Turns {"template": name} or {"ref": path} into an object; when both are given, the template
    // is used. Returns nothing, with `error` set, when there is no match.
    std::optional<ObjectRef> resolve(const json& node, const Pending& p, std::string& error) {
        if (const auto t = node.find("template"); t != node.end()) {
            if (!t->is_string()) return error = "template: expected a name", std::nullopt;
            const std::string& name = t->get_ref<const std::string&>();
            // Templates of this load are tried before the shared ones. The search compares the
            // names of roots only, so an object inside a template cannot be named this way.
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
        // Splits at the first slash: "Panel/Row/Icon" gives "Panel" to match a root and "Row/Icon"
        // to look for below it. "Panel" alone leaves `rest` empty and means the root itself.
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        std::vector<GameObject*> candidates;
        // A path in a template starts with the name of the template's own root and cannot lead out
        // of its tree: pointing at another template takes the "template" form.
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
        // A copy for this object, so that its `resolve` can refer to `p` without changing the
        // shared `values_`. The function captures by reference and is not used after this call.
        FieldLoadContext ctx = values_;
        ctx.resolve = [&](const json& node, std::string& e) { return resolve(node, p, e); };
        const std::string path = p.object->path();
        for (std::size_t i = 0; i < p.behaviours->size(); ++i) {
            const json& b = (*p.behaviours)[i];
            Behaviour& behaviour = *p.object->behaviours()[i];
            const BehaviourType& type = behaviour.type();
            for (const auto& [key, value] : b.items()) {
                if (key == "type") continue;
                // A value for "enabled" that is not true or false falls through to the message
                // below, as does "fields" with anything but an object.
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
                    // Loading a reference field can call back into `resolve` through `ctx`.
                    // Objects and templates of the load all exist by now, so it makes no
                    // difference which is handled first.
                    const std::string problem = field->load(behaviour, fieldValue, ctx);
                    if (!problem.empty()) {
                        error = where(p.file, path) + ", field \"" + label + "\": " + problem;
                        return false;
                    }
                }
            }
            // Tested even when the entry has no "fields" at all, since that is when a required
            // field is most easily forgotten.
            if (const Field* left = leftOut(type, b)) {
                error = where(p.file, path) + ", field \"" + type.name + "." + left->name() +
                        "\": not given, and " + type.name +
                        " has no value of its own for it: the data must set it";
                return false;
            }
        }
        return true;
    }

    // The first field the class needs from the data and the behaviour's entry leaves out.
    static const Field* leftOut(const BehaviourType& type, const json& entry) {
        // A missing "fields" counts as leaving out everything, so the first required field is
        // returned. Whether the value given is a good one was settled by the field's own loading.
        const auto given = entry.find("fields");
        for (const auto& field : type.fields) {
            if (!field->required()) continue;
            if (given == entry.end() || !given->is_object() || !given->contains(field->name())) {
                return field.get();
            }
        }
        return nullptr;
    }

    // A template whose creation copies a template: `from` holds the field that names `to`.
    struct Copy {
        // The pointers lead into the objects, the behaviour type and its list of names. Nothing
        // here owns them, and they serve only while the search runs.
        const GameObject* from;
        const BehaviourType* type;
        const std::string* field;
        const GameObject* to;
    };

    using TemplateSet = std::set<const GameObject*>;

    // The templates that a copy of `root` copies while it is created.
    std::vector<Copy> copiesMadeBy(const GameObject* root, const TemplateSet& templates) const {
        // Walks the tree with a list of its own and not by recursion: it takes an object off the
        // end, adds its children and looks at its behaviours. Only fields listed in
        // `copiedAtCreation` count, so a template that merely refers to another is not a copy.
        std::vector<Copy> copies;
        std::vector<const GameObject*> tree{root};
        while (!tree.empty()) {
            const GameObject* o = tree.back();
            tree.pop_back();
            tree.insert(tree.end(), o->children().begin(), o->children().end());
            for (const auto& behaviour : o->behaviours()) {
                const BehaviourType& type = behaviour->type();
                for (const std::string& name : type.copiedAtCreation) {
                    const Field* field = type.field(name);
                    if (!field) continue;
                    // `save` is used to get at the references a field holds, whatever the field's
                    // type: the function notes each one that is a template root. The JSON that
                    // comes out is not used, hence the null.
                    field->save(*behaviour, [&](const ObjectRef& ref) -> json {
                        if (templates.count(ref.get())) {
                            copies.push_back({o, &type, &name, ref.get()});
                        }
                        return nullptr;
                    });
                }
            }
        }
        return copies;
    }

    // One template on the way being followed, and the copies of it not yet followed.
    struct Step {
        // `next` is the index of the first copy not yet followed; the step is finished when it
        // reaches the number of copies.
        const GameObject* root;
        std::vector<Copy> copies;
        std::size_t next = 0;
    };

    // Templates whose copies create copies of each other in their creation, round and round,
    // are found here rather than in a game, where the runaway creation is undone.
    bool copiesComeToAnEnd(std::string& error) const {
        // Shared templates belong in the set because a scene's template may copy them, but the
        // search starts only from the pool of this load. The shared ones were in the pool when
        // they were loaded themselves, and are followed here when something leads to them.
        TemplateSet templates(templatePool_.begin(), templatePool_.end());
        for (const ObjectRef& shared : sharedTemplates_) {
            if (shared) templates.insert(shared.get());
        }
        // A template without a mark has not been met. OnTheWay means it is on the chain now being
        // followed, Done that all its copies come to an end.
        enum class Mark { OnTheWay, Done };
        std::map<const GameObject*, Mark> marks;
        for (const GameObject* start : templatePool_) {
            if (marks.count(start)) continue;
            std::vector<Step> way{{start, copiesMadeBy(start, templates)}};
            marks[start] = Mark::OnTheWay;
            while (!way.empty()) {
                Step& step = way.back();
                // All copies of this template have been followed without a round, so it is done
                // and the step before it goes on.
                if (step.next == step.copies.size()) {
                    marks[step.root] = Mark::Done;
                    way.pop_back();
                    continue;
                }
                // Taken by value, and `next` moved on, before the push below: that push can move
                // the steps in memory and leave `step` pointing at nothing.
                const Copy copy = step.copies[step.next++];
                const auto mark = marks.find(copy.to);
                if (mark == marks.end()) {
                    marks[copy.to] = Mark::OnTheWay;
                    way.push_back({copy.to, copiesMadeBy(copy.to, templates)});
                } else if (mark->second == Mark::OnTheWay) {
                    // The copy leads back to a template still on the chain. If A copies B and B
                    // copies A, the chain holds A and B when A is met again. If A copies B and C
                    // and both copy D, D is Done at the second meeting, and that is no round.
                    error = endlessCopies(copy, way);
                    return false;
                }
            }
        }
        return true;
    }

    // The line for the copy that closes the round: where it is named, and the round itself.
    std::string endlessCopies(const Copy& closing, const std::vector<Step>& way) const {
        // The chain may lead up to the round without being part of it. With A, B, C on the way and
        // C copying B, A is left out and the text reads: "B", which copies "C", which copies "B".
        std::string round;
        bool inRound = false;
        for (const Step& step : way) {
            inRound = inRound || step.root == closing.to;
            if (!inRound) continue;
            round += (round.empty() ? "\"" : "\", which copies \"") + step.root->name;
        }
        round += "\", which copies \"" + closing.to->name + "\"";
        // The object that holds the copying field has a behaviour, so if it was built in this load
        // it has an entry in `pending_` that knows its file.
        std::string file;
        for (const Pending& p : pending_) {
            if (p.object == closing.from) file = p.file;
        }
        return where(file, closing.from->path()) + ", field \"" + closing.type->name + "." +
               *closing.field + "\": its template's copies would create copies without end (" +
               round + ")";
    }

    // Pairs entries and behaviours by index as applyOne does, and stops at the first problem. The
    // check itself names the field at fault, and the class name is put in front of it.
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
    // Refers to the caller's own list, which has to outlive the loader; it is read again at each
    // lookup.
    const std::vector<ObjectRef>& sharedTemplates_;
    FieldLoadContext values_;  // for component values: clips, no references
    // In the order the objects were built, which decides which of several errors is reported
    // first.
    std::vector<Pending> pending_;
    // Holds objects without a parent only, each added as soon as it is made. `build` puts finished
    // roots in the caller's list as well, but the two lists differ after a failure.
    std::vector<GameObject*> created_;
    std::vector<GameObject*> templatePool_;
    std::set<std::string> templateNames_;
    const std::vector<GameObject*>* sceneRoots_ = nullptr;
};

SceneLoader::SceneLoader(Engine& engine, bool staged, const std::vector<ObjectRef>& sharedTemplates,
                         const ArtCheck& artExists)
    : impl_(std::make_unique<Impl>(engine, staged, sharedTemplates, artExists)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs it to delete one. Objects
// that were built stay in the engine when the loader goes, so after a failure `discard` has to be
// called first.
SceneLoader::~SceneLoader() = default;

bool SceneLoader::parseText(const std::string& displayName, const std::string& text, json& out,
                            std::string& error) {
    return Impl::parseText(displayName, text, out, error);
}

// May be called several times before applyFields, for example once for each template file or first
// for the templates and then for the objects of a scene.
bool SceneLoader::build(const std::string& file, const json& list, bool isTemplate,
                        std::vector<GameObject*>& roots, std::string& error) {
    return impl_->build(file, list, isTemplate, roots, error);
}

// Meant to be called once, after the last `build`: `pending_` is not emptied, so a second call
// would set and check all fields again.
bool SceneLoader::applyFields(std::string& error) {
    return impl_->applyFields(error);
}

// For failed loads only: it also destroys roots that `build` has already handed to the caller, so
// pointers to them must not be used afterwards.
void SceneLoader::discard() {
    impl_->discard();
}

void SceneLoader::addTemplatePool(const std::vector<GameObject*>& roots) {
    impl_->addTemplatePool(roots);
}

void SceneLoader::setSceneRoots(const std::vector<GameObject*>* roots) {
    impl_->setSceneRoots(roots);
}

}  // namespace platform

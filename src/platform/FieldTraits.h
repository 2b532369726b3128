#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Components.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace platform {

class Behaviour;
class Engine;

// What a field load needs from the scene loader: turning {"ref": ...} or {"template": ...} into a
// handle, and knowing which clips and which pictures exist.
struct FieldLoadContext {
    std::function<std::optional<ObjectRef>(const nlohmann::json& node, std::string& error)> resolve;
    std::function<bool(const std::string& clip)> clipExists;
    std::function<bool(const std::string& texture)> artExists;
};

// How a field's handles are written in a dump: a path, a template name or null.
using RefWriter = std::function<nlohmann::json(const ObjectRef&)>;
// How a copy redirects handles into the copied tree.
using RefMap = std::function<ObjectRef(const ObjectRef&)>;

// One declared field of a behaviour class. The same table serves scene loading, template copies
// and the state dump.
class Field {
public:
    explicit Field(std::string name) : name_(std::move(name)) {}
    virtual ~Field() = default;
    const std::string& name() const { return name_; }
    // Whether scene data must give the field: the game has no value of its own for it.
    bool required() const { return required_; }
    void setRequired() { required_ = true; }
    virtual const char* kind() const = 0;
    // Returns an empty string on success, else what was wrong with the value.
    virtual std::string load(Behaviour& target, const nlohmann::json& value,
                             const FieldLoadContext& ctx) const = 0;
    virtual nlohmann::json save(const Behaviour& source, const RefWriter& writeRef) const = 0;
    virtual void copy(Behaviour& target, const Behaviour& source, const RefMap& map) const = 0;

private:
    std::string name_;
    bool required_ = false;
};

// Value conversions per field type.
template <class V>
struct FieldTraits;

// Declares the traits of a type that holds no object handles, which is why its copy ignores the
// RefMap. The primary template has no definition, so a field of a type without traits fails to
// compile.
#define BUNSTACK_FIELD_TRAITS(Type, KindName)                                                     \
    template <>                                                                                   \
    struct FieldTraits<Type> {                                                                    \
        static const char* kind() { return KindName; }                                            \
        static std::string load(Type& out, const nlohmann::json& v, const FieldLoadContext& ctx); \
        static nlohmann::json save(const Type& in, const RefWriter& w);                           \
        static Type copy(const Type& in, const RefMap&) { return in; }                            \
    };

// The second argument completes the phrase "expected ...", so it needs its article.
BUNSTACK_FIELD_TRAITS(int, "an integer")
BUNSTACK_FIELD_TRAITS(float, "a number")
BUNSTACK_FIELD_TRAITS(bool, "true or false")
BUNSTACK_FIELD_TRAITS(std::string, "a text")
BUNSTACK_FIELD_TRAITS(Vec2, "a 2-vector [u, v]")
BUNSTACK_FIELD_TRAITS(Vec3, "a 3-vector [x, y, z]")
BUNSTACK_FIELD_TRAITS(Color, "a colour [r, g, b, a]")
BUNSTACK_FIELD_TRAITS(Material, "a material {\"color\", \"texture\", \"offset\"}")
BUNSTACK_FIELD_TRAITS(Texture, "a texture name")
BUNSTACK_FIELD_TRAITS(SoundClip, "a sound clip name")
#undef BUNSTACK_FIELD_TRAITS

// A tracked value (a transform, a collider's box) reads and writes as the value it holds.
template <class T>
struct FieldTraits<Tracked<T>> {
    static const char* kind() { return FieldTraits<T>::kind(); }
    static std::string load(Tracked<T>& out, const nlohmann::json& v, const FieldLoadContext& ctx) {
        // Loads into a plain T because the inner traits take a T&. The tracked value is then
        // assigned once, and only if the load succeeded.
        T value = out;
        std::string error = FieldTraits<T>::load(value, v, ctx);
        if (error.empty()) out = value;
        return error;
    }
    static nlohmann::json save(const Tracked<T>& in, const RefWriter& w) {
        return FieldTraits<T>::save(in, w);
    }
    // Returns a plain T, so MemberField::copy assigns a value to the target's own Tracked instead
    // of copying the source's Tracked over it.
    static T copy(const Tracked<T>& in, const RefMap& map) { return FieldTraits<T>::copy(in, map); }
};

template <>
struct FieldTraits<ObjectRef> {
    static const char* kind() {
        return "an object reference {\"ref\": path} or {\"template\": name}";
    }
    static std::string load(ObjectRef& out, const nlohmann::json& v, const FieldLoadContext& ctx);
    // Writing and copying are left wholly to the callbacks, so both must be callable whenever a
    // handle field is saved or copied.
    static nlohmann::json save(const ObjectRef& in, const RefWriter& w) { return w(in); }
    static ObjectRef copy(const ObjectRef& in, const RefMap& map) { return map(in); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static const char* kind() { return "a list"; }
    static std::string load(std::vector<E>& out, const nlohmann::json& v,
                            const FieldLoadContext& ctx) {
        if (!v.is_array()) return std::string("expected a list of ") + FieldTraits<E>::kind();
        // Entries are default-constructed and then loaded in place, so E needs a default
        // constructor. The finished list replaces the old one instead of adding to it, and []
        // empties it.
        std::vector<E> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string error = FieldTraits<E>::load(items[i], v[i], ctx);
            // Positions count from 0: [1, 2, "x"] for a list of floats gives "entry 2: expected a
            // number". In nested lists the prefixes add up, outermost first.
            if (!error.empty()) return "entry " + std::to_string(i) + ": " + error;
        }
        out = std::move(items);
        return {};
    }
    static nlohmann::json save(const std::vector<E>& in, const RefWriter& w) {
        nlohmann::json arr = nlohmann::json::array();
        for (const auto& e : in)
            arr.push_back(FieldTraits<E>::save(e, w));
        return arr;
    }
    static std::vector<E> copy(const std::vector<E>& in, const RefMap& map) {
        std::vector<E> out;
        out.reserve(in.size());
        // Goes entry by entry so that handles in the list are redirected too; copying the vector
        // whole would leave them pointing where the source's do.
        for (const auto& e : in)
            out.push_back(FieldTraits<E>::copy(e, map));
        return out;
    }
};

// std::vector<bool> is special in the standard library; flags lists go through this.
template <>
struct FieldTraits<std::vector<bool>> {
    // The general list cannot serve here, as an element of std::vector<bool> is a proxy that does
    // not bind to the bool& its load takes.
    static const char* kind() { return "a list of true or false"; }
    static std::string load(std::vector<bool>& out, const nlohmann::json& v,
                            const FieldLoadContext&);
    static nlohmann::json save(const std::vector<bool>& in, const RefWriter&);
    static std::vector<bool> copy(const std::vector<bool>& in, const RefMap&) { return in; }
};

// A field for member type V of behaviour class T. It holds no behaviour, only which member to
// reach, so one instance serves every T.
template <class T, class V>
class MemberField final : public Field {
public:
    MemberField(std::string name, V T::*member) : Field(std::move(name)), member_(member) {}
    const char* kind() const override { return FieldTraits<V>::kind(); }
    std::string load(Behaviour& target, const nlohmann::json& value,
                     const FieldLoadContext& ctx) const override {
        // The cast is unchecked: `target` must really be a T, so a field may only be used with
        // behaviours of its own class.
        return FieldTraits<V>::load(static_cast<T&>(target).*member_, value, ctx);
    }
    nlohmann::json save(const Behaviour& source, const RefWriter& writeRef) const override {
        return FieldTraits<V>::save(static_cast<const T&>(source).*member_, writeRef);
    }
    void copy(Behaviour& target, const Behaviour& source, const RefMap& map) const override {
        // The copy is made in full before the assignment, and for a Tracked member it arrives as
        // the plain value.
        static_cast<T&>(target).*member_ =
            FieldTraits<V>::copy(static_cast<const T&>(source).*member_, map);
    }

private:
    V T::*member_;
};

}  // namespace platform

/*
 * Loads, saves and calls a button operation held as an object plus "Behaviour.operation". Loading
 * splits the text, resolves the object and checks that a behaviour on it offers the operation.
 * Calling repeats that search each time, because the object may have changed since, so no pointer
 * to a behaviour or method is kept between taps.
 */
#include "platform/BoundOperation.h"

#include "platform/GameObject.h"

namespace platform {

using nlohmann::json;

namespace {

// The behaviour on `object` whose class is named `behaviour` and offers `operation` to buttons.
Behaviour* offering(const GameObject& object, const std::string& behaviour,
                    const std::string& operation, const ButtonMethod** method) {
    for (const auto& b : object.behaviours()) {
        if (b->type().name != behaviour) continue;
        const auto it = b->type().buttonOperations.find(operation);
        // The search goes on here, so a later behaviour with the same type name can still supply
        // the operation.
        if (it == b->type().buttonOperations.end()) continue;
        *method = &it->second;
        return b.get();
    }
    return nullptr;
}

}  // namespace

bool BoundOperation::invoke(ObjectRef button) const {
    GameObject* object = target.get();
    // An object already marked destroyed counts as gone even while the reference still yields it.
    if (!object || object->isDestroyed()) return false;
    const ButtonMethod* method = nullptr;
    Behaviour* b = offering(*object, behaviour, operation, &method);
    if (!b) return false;
    (*method)(*b, std::move(button));
    return true;
}

std::string FieldTraits<BoundOperation>::load(BoundOperation& out, const json& v,
                                              const FieldLoadContext& ctx) {
    if (v.is_null()) {
        out = {};
        return {};
    }
    const auto ref = v.is_object() ? v.find("ref") : v.end();
    const auto call = v.is_object() ? v.find("call") : v.end();
    if (ref == v.end() || call == v.end() || v.size() != 2 || !call->is_string()) {
        return std::string("expected ") + kind();
    }
    const std::string text = call->get<std::string>();
    const auto dot = text.find('.');
    // The first dot splits the text and both sides must be non-empty: "Menu.open" gives "Menu" and
    // "open", while ".open" and "Menu." are refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        return "call: expected \"Behaviour.operation\", got '" + text + "'";
    }
    if (!ctx.resolve) return "object references are not allowed here";
    std::string error;
    const auto resolved = ctx.resolve(json{{"ref", *ref}}, error);
    if (!resolved) return error;
    BoundOperation bound{*resolved, text.substr(0, dot), text.substr(dot + 1)};
    const GameObject* object = resolved->get();
    bool hasClass = false;
    for (const auto& b : object->behaviours())
        hasClass = hasClass || b->type().name == bound.behaviour;
    // Told apart from a missing operation below, so the error says whether the class or the
    // operation name is wrong.
    if (!hasClass) {
        return "\"" + object->name + "\" carries no " + bound.behaviour;
    }
    const ButtonMethod* method = nullptr;
    if (!offering(*object, bound.behaviour, bound.operation, &method)) {
        return bound.behaviour + " offers no operation '" + bound.operation + "' to buttons";
    }
    // Assigned only after every check has passed, so a refused value leaves `out` as it was.
    out = std::move(bound);
    return {};
}

json FieldTraits<BoundOperation>::save(const BoundOperation& in, const RefWriter& w) {
    if (in.empty()) return nullptr;
    return {{"target", w(in.target)}, {"call", in.label()}};
}

}  // namespace platform

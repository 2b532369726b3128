/*
 * Maps a tapped object to an operation on the screen's own object, using a list read from scene
 * data. A tap takes two steps: choose() picks the first matching entry, then invoke() finds the
 * behaviour that offers its operation and calls it. Loading checks only the form of each entry and
 * resolves its reference. Whether the operation exists and the button can be tapped is left to
 * check(), which needs the screen object that the loader isn't given.
 */
#include "platform/ButtonTable.h"

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace platform {

using nlohmann::json;

namespace {

// The behaviour on `screen` of the entry's class that offers its operation, with the operation.
Behaviour* offering(const GameObject& screen, const ButtonBinding& entry,
                    const ButtonMethod** method) {
    for (const auto& b : screen.behaviours()) {
        if (b->type().name != entry.behaviour) continue;
        const auto it = b->type().buttonOperations.find(entry.operation);
        // A behaviour of the right name without the operation doesn't end the search; a later one
        // may offer it.
        if (it == b->type().buttonOperations.end()) continue;
        *method = &it->second;
        return b.get();
    }
    return nullptr;
}

std::string loadEntry(ButtonBinding& out, const json& v, const FieldLoadContext& ctx) {
    if (!v.is_object() || v.size() != 2) return "expected {\"ref\" or \"tag\", \"call\"}";
    const auto call = v.find("call");
    const auto ref = v.find("ref");
    const auto tag = v.find("tag");
    // The two sides are equal when "ref" and "tag" are both absent or both present. With exactly
    // two keys, one of them "call", this refuses an entry whose other key is neither.
    if (call == v.end() || !call->is_string() || (ref == v.end()) == (tag == v.end())) {
        return "expected {\"ref\" or \"tag\", \"call\"}";
    }
    const std::string text = call->get<std::string>();
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        return "call: expected \"Behaviour.operation\", got '" + text + "'";
    }
    ButtonBinding entry;
    entry.behaviour = text.substr(0, dot);
    entry.operation = text.substr(dot + 1);
    if (tag != v.end()) {
        // An empty tag is refused because matches() treats it as no tag, so the entry could never
        // be chosen.
        if (!tag->is_string() || tag->get<std::string>().empty()) return "tag: expected a tag";
        entry.tag = tag->get<std::string>();
    } else {
        if (!ctx.resolve) return "object references are not allowed here";
        std::string error;
        const auto resolved = ctx.resolve(json{{"ref", *ref}}, error);
        if (!resolved) return error;
        entry.button = *resolved;
    }
    out = std::move(entry);
    return {};
}

}  // namespace

bool ButtonBinding::matches(const GameObject& hit) const {
    // A named button is compared by identity and its tag is not consulted, so a copy of the button
    // doesn't match.
    if (button) return button.get() == &hit;
    return !tag.empty() && hit.tag == tag;
}

const ButtonBinding* ButtonTable::choose(const GameObject& hit) const {
    // Order matters: an entry for one particular button must stand before a tag entry that also
    // covers it, or the tag entry takes the tap.
    for (const ButtonBinding& entry : entries) {
        if (entry.matches(hit)) return &entry;
    }
    return nullptr;
}

bool ButtonTable::invoke(GameObject& screen, const ButtonBinding& entry, ObjectRef button) {
    const ButtonMethod* method = nullptr;
    Behaviour* b = offering(screen, entry, &method);
    if (!b) return false;
    (*method)(*b, std::move(button));
    return true;
}

std::optional<FieldProblem> ButtonTable::check(const std::string& field,
                                               const GameObject& screen) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ButtonBinding& entry = entries[i];
        const std::string at = "entry " + std::to_string(i) + ": ";
        const ButtonMethod* method = nullptr;
        if (!offering(screen, entry, &method)) {
            return FieldProblem{field, at + "no behaviour on \"" + screen.name + "\" offers " +
                                           entry.label() + " to buttons"};
        }
        // Only named buttons are tested for a collider; a tag entry has no particular object to
        // look at here.
        if (entry.button && !entry.button->collider) {
            return FieldProblem{field,
                                at + "\"" + entry.button->name + "\" has no collider to tap"};
        }
    }
    return std::nullopt;
}

std::string FieldTraits<ButtonTable>::load(ButtonTable& out, const json& v,
                                           const FieldLoadContext& ctx) {
    if (!v.is_array()) return std::string("expected ") + kind();
    // Filled aside and moved into `out` at the end, so one bad entry leaves the old table whole.
    ButtonTable table;
    table.entries.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string error = loadEntry(table.entries[i], v[i], ctx);
        if (!error.empty()) return "entry " + std::to_string(i) + ": " + error;
    }
    out = std::move(table);
    return {};
}

json FieldTraits<ButtonTable>::save(const ButtonTable& in, const RefWriter& w) {
    json list = json::array();
    for (const ButtonBinding& entry : in.entries) {
        json e = entry.button ? json{{"ref", w(entry.button)}} : json{{"tag", entry.tag}};
        e["call"] = entry.label();
        list.push_back(std::move(e));
    }
    return list;
}

ButtonTable FieldTraits<ButtonTable>::copy(const ButtonTable& in, const RefMap& map) {
    ButtonTable out = in;
    // Only the button refers to an object and needs mapping to the copy's own; the tag and names
    // stay valid as they are.
    for (ButtonBinding& entry : out.entries)
        entry.button = map(entry.button);
    return out;
}

}  // namespace platform

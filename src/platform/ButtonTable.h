#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/BehaviourType.h"
#include "platform/FieldTraits.h"
#include "platform/ObjectRef.h"

namespace platform {

class GameObject;

// Which of a screen's buttons does what, as the scene data says. Each entry names a button by
// its object, or a family of buttons (the career's level cards) by their tag, and the operation
// that a tap on it calls: one that a behaviour on the screen's own object has declared with
// `buttonOperation`. The first entry that matches the tapped object decides. Written
// [{"ref": path, "call": "Behaviour.operation"}, {"tag": "t", "call": "Behaviour.operation"}].
struct ButtonBinding {
    ObjectRef button;
    std::string tag;  // used when no button is named
    std::string behaviour;
    std::string operation;

    bool matches(const GameObject& hit) const;
    // "Behaviour.operation", for log lines.
    std::string label() const { return behaviour + "." + operation; }
};

struct ButtonTable {
    std::vector<ButtonBinding> entries;

    // The first entry that matches the tapped object, or none.
    const ButtonBinding* choose(const GameObject& hit) const;
    // Calls the entry's operation on the screen's object for the tapped `button`; false (and
    // nothing called) when no behaviour there offers it any more.
    static bool invoke(GameObject& screen, const ButtonBinding& entry, ObjectRef button);
    // For a class's check(): an entry whose operation no behaviour on `screen` offers, or whose
    // button cannot be tapped.
    std::optional<FieldProblem> check(const std::string& field, const GameObject& screen) const;
};

template <>
struct FieldTraits<ButtonTable> {
    static const char* kind() {
        return "a list of buttons [{\"ref\": path or \"tag\": tag, \"call\": "
               "\"Behaviour.operation\"}]";
    }
    static std::string load(ButtonTable& out, const nlohmann::json& v, const FieldLoadContext& ctx);
    static nlohmann::json save(const ButtonTable& in, const RefWriter& w);
    static ButtonTable copy(const ButtonTable& in, const RefMap& map);
};

}  // namespace platform

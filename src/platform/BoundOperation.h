#pragma once

#include <string>

#include "platform/BehaviourType.h"
#include "platform/ObjectRef.h"

namespace platform {

// A button's operation as scene data names it: an object and one operation that a behaviour on it
// has declared with `buttonOperation` in its describe(). Written {"ref": path, "call":
// "Behaviour.operation"}; the loader refuses anything the class did not declare.
struct BoundOperation {
    ObjectRef target;
    std::string behaviour;
    std::string operation;

    bool empty() const { return operation.empty(); }
    // Calls the operation for the tapped `button`; false (and nothing called) when the target is
    // gone or has lost it.
    bool invoke(ObjectRef button = {}) const;
    // "Behaviour.operation", for log lines.
    std::string label() const { return behaviour + "." + operation; }
};

template <>
struct FieldTraits<BoundOperation> {
    static const char* kind() {
        return "a button operation {\"ref\": path, \"call\": \"Behaviour.operation\"}";
    }
    static std::string load(BoundOperation& out, const nlohmann::json& v,
                            const FieldLoadContext& ctx);
    static nlohmann::json save(const BoundOperation& in, const RefWriter& w);
    static BoundOperation copy(const BoundOperation& in, const RefMap& map) {
        return {map(in.target), in.behaviour, in.operation};
    }
};

}  // namespace platform

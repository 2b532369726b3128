/*
 * Looks up a class's declared fields by name and sets one on a live behaviour.
 */
#include "platform/BehaviourType.h"

#include "platform/Behaviour.h"

namespace platform {

const Field* BehaviourType::field(std::string_view fieldName) const {
    // Searches in declaration order, so the first of two fields sharing a name wins.
    for (const auto& f : fields) {
        if (f->name() == fieldName) return f.get();
    }
    return nullptr;
}

std::string writeField(Behaviour& target, std::string_view fieldName, const nlohmann::json& value) {
    const Field* f = target.type().field(fieldName);
    if (!f) return target.type().name + " has no field \"" + std::string(fieldName) + "\"";
    return f->load(target, value, FieldLoadContext{});
}

}  // namespace platform

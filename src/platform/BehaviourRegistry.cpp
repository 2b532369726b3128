/*
 * Finds a registered behaviour class by name, or null for an unknown one.
 */
#include "platform/BehaviourRegistry.h"

namespace platform {

const BehaviourType* BehaviourRegistry::find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

}  // namespace platform

#pragma once

namespace platform {
class BehaviourRegistry;
}

namespace bunstack {

// Every behaviour class the scene files may name.
void registerGameBehaviours(platform::BehaviourRegistry& registry);

}  // namespace bunstack

#pragma once

namespace platform {
class BehaviourRegistry;
}

namespace bunstack {

// Every behaviour class the scene files may name. This is the top of the game: it sees every
// folder of behaviours, and only the program and the tests see it.
void registerGameBehaviours(platform::BehaviourRegistry& registry);

}  // namespace bunstack

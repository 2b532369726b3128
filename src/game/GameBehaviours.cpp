/*
 * Takes the registry and returns with nothing added to it.
 */
#include "game/GameBehaviours.h"

#include "platform/FieldTable.h"

namespace bunstack {

void registerGameBehaviours(platform::BehaviourRegistry& registry) {
    (void)registry;
}

}  // namespace bunstack

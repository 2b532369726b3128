#pragma once

namespace platform {
class BehaviourRegistry;
}

namespace bunstack {

// Every behaviour class the scene files may name. This is the top of the game: it sees every
// folder of behaviours, and only the program and the tests see it.
void registerGameBehaviours(platform::BehaviourRegistry& registry);

// What the program boots with: the behaviours, the host's own panels, and the scenes the game
// loads by name, which the build list must then have (tests on small build lists use the
// behaviours alone).
void registerTheGame(platform::BehaviourRegistry& registry);

// What the page boots with: the behaviours and the host's own panels (Quit, privacy, the advert,
// thanks), which the page shows as the window does, with the page's own privacy policy.
void registerThePage(platform::BehaviourRegistry& registry);

}  // namespace bunstack

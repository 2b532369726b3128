#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// The loading screen: as soon as it has been shown once, it opens the game's first real scene,
// the one right after it in the build list.
class loading : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<loading>& t);

    void firstFrame() override;
};

}  // namespace bunstack

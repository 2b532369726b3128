#pragma once

#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Math.h"

namespace bunstack {

// A candy in the player's hand: it follows the finger and, let go, goes to the customer it is on
// (using up one of the stock) or is lost for free.
class CandyMover : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<CandyMover>& t);

    void create() override;
    void frame() override;

    void followInputPosition();
    void checkCorrectPlacement();

private:
    bool canGetDragged = false;
    platform::Vec3 dragPos;  // "_Pos" in the scene data
};

}  // namespace bunstack

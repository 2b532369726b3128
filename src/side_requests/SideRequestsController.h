#pragma once

#include <string>
#include <vector>

#include "game/HandOverState.h"
#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"

namespace platform {
class GameObject;
}

namespace bunstack {

// A side-request dispenser on the worktop: pressed, it hands out one kind of drink, which then
// follows the finger. A dispenser of raw drinks (coffee) hands out cups that must be brewed on
// the coffee maker before a customer takes them.
class SideRequestsController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<SideRequestsController>& t);

    void create() override;
    void frame() override;

    // The press test; it never waits, so it is over within the frame that starts it.
    platform::Sequence managePlayerDrag();
    void createSideRequest();
    void createRawSideRequest();
    // The cool-down after handing one out.
    platform::Sequence reactivate();
    void playSfx(const platform::SoundClip& clip);

    // A deliverable side request is being carried.
    inline static bool& canDeliverSideRequest = HandOverState::canDeliverSideRequest;

    // Scene data.
    bool needsProcess = false;
    // Handed on to the raw side requests; the brewing is always done by the coffee maker.
    std::string processorTag;
    // A raw dispenser wears look 0.
    std::vector<platform::Material> beforeAfterMat;
    // Side-request templates by side-request ID - 1.
    std::vector<platform::ObjectRef> sideRequestsArray;
    int sideReqID = 0;
    platform::SoundClip itemPick;

private:
    // The copy every hand-out starts with, or nothing when it may not hand out now.
    platform::GameObject* handOut();
    void finishHandOut();

    float delayTime = 0.0f;
    bool canCreate = true;
};

}  // namespace bunstack

#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"

namespace platform {
class GameObject;
}

namespace bunstack {

class CoffeeMakerController;

// A side request in the player's hand. A ready drink follows the finger and goes to the customer
// it is let go on, or is lost. A raw cup goes onto the coffee maker, brews there, waits to be
// picked up again and then goes to a customer; let go anywhere else it goes back onto the
// machine. Customers show a switched-off copy in their bubble, wearing the brewed look.
class SideRequestMover : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<SideRequestMover>& t);

    void create() override;
    void frame() override;

    void followInputPosition();
    // A ready drink let go.
    void checkCorrectPlacement();
    // A raw cup let go the first time.
    void checkCorrectPlacementOnProcessor();
    platform::Sequence processRawSideReq();
    // The press that picks a brewed cup up from the machine.
    void manageSecondDrag();
    platform::Sequence followInputTimeIndependent();
    // Shades the target while the cup is near enough to be dropped on it.
    void changeTargetsColor(platform::GameObject& target);
    // The side request's own renderer takes the given look.
    void setMaterial(const platform::Material& material);

    // Set by the dispenser that makes the side request.
    int sideReqID = 0;
    bool needsProcess = false;
    std::string processorTag;
    // Its look before and after processing.
    std::vector<platform::Material> beforeAfterMat;

    // Where a cup sits on the machine while it brews, and where it waits after a drop away from
    // every customer, from the machine's position.
    static constexpr platform::Vec3 kBrewingSeat{0.15f, -0.45f, -0.1f};
    static constexpr platform::Vec3 kWaitingSeat{0.35f, -0.35f, -0.1f};
    // A cup on the machine is shrunk by this much to fit under the spout.
    static constexpr float kSeatShrink = 1.5f;
    // A brewed cup let go on a customer lingers this long before it goes.
    static constexpr float kHandOverSeconds = 0.05f;

private:
    CoffeeMakerController* machine() const;
    void freeTheMachine();
    void returnToTheMachine();

    bool processFlag = false;
    bool isProcessed = false;
    bool isProcessing = false;
    bool isFinished = false;
    platform::ObjectRef processorMachine;
    platform::ObjectRef target;
    bool canGetDragged = false;
    float minDeliveryDistance = 0.0f;
    platform::Vec3 tmpPos;
    float myDistance = 0.0f;
    platform::Vec3 firstDragPos;  // "_Pos" in the scene data
};

}  // namespace bunstack

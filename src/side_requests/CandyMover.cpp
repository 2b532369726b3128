#include "side_requests/CandyMover.h"

#include "customers/CustomerController.h"
#include "game/PointerInput.h"
#include "game/SceneTags.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Saturating.h"
#include "side_requests/CandyController.h"

namespace bunstack {

void CandyMover::describe(platform::TypeBuilder<CandyMover>& t) {
    t.name("CandyMover")
        .field("canGetDragged", &CandyMover::canGetDragged)
        .field("_Pos", &CandyMover::dragPos);
}

void CandyMover::create() {
    canGetDragged = true;
}

void CandyMover::frame() {
    if (input().mouseButton() && canGetDragged) followInputPosition();
    if (PointerInput::released(input())) {
        canGetDragged = false;
        CandyController::canDeliverCandy = false;
        checkCorrectPlacement();
    }
}

void CandyMover::followInputPosition() {
    dragPos = PointerInput::carryPoint(engine());
    gameObject().setPosition(dragPos);
}

void CandyMover::checkCorrectPlacement() {
    CustomerController* chosen = nullptr;
    for (platform::GameObject* o : findAllWithTag(scene_tags::kCustomer)) {
        auto* customer = o->getBehaviour<CustomerController>();
        if (customer && customer->isCloseEnoughToCandy) chosen = customer;
    }
    if (chosen) {
        chosen->receiveCandy();
        CandyController::availableCandy =
            platform::saturatingSub(CandyController::availableCandy, 1);
    }
    destroy(&gameObject());
}

}  // namespace bunstack

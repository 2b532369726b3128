/*
 * Moves a candy with the pointer while the button is held; on release it ends the drag, clears the
 * shared deliver flag and settles the hand-over. The object is destroyed on that release, whether
 * or not a customer took it.
 */
#include "side_requests/CandyMover.h"

#include "game/HandOver.h"
#include "game/HandOverTaker.h"
#include "game/PointerInput.h"
#include "game/SceneTags.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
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
    HandOverTaker* chosen =
        HandOver::receiver(findAllWithTag(scene_tags::kCustomer), HandOver::Item::Candy);
    // With no receiver both calls are skipped, so candyGiven() runs only for a candy that was
    // taken.
    if (chosen) {
        chosen->receiveCandy();
        CandyController::candyGiven();
    }
    destroy(&gameObject());
}

}  // namespace bunstack

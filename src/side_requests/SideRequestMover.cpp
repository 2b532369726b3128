/*
 * Carries a side request along one of two routes chosen by needsProcess. A ready drink follows the
 * pointer until release, is offered to the customers and is destroyed. A raw cup is placed by
 * checkCorrectPlacementOnProcessor(), which starts processRawSideReq(); once that marks it
 * processed, manageSecondDrag() waits for a press and followInputTimeIndependent() carries the cup
 * until release. The tag, the flags and target record the stage reached, and the machine is marked
 * empty again only when the cup leaves it for good.
 */
#include "side_requests/SideRequestMover.h"

#include "game/HandOver.h"
#include "game/HandOverState.h"
#include "game/HandOverTaker.h"
#include "game/PointerInput.h"
#include "game/ReachCue.h"
#include "game/SceneTags.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GameTime.h"
#include "side_requests/CoffeeMakerController.h"
#include "side_requests/SideRequestsController.h"

namespace bunstack {

using platform::GameObject;

namespace {

constexpr float kDropRadius = 1.0f;
constexpr std::size_t kBrewedLook = 1;
constexpr const char* kMachineTag = scene_tags::kCoffeeMaker;
constexpr const char* kCustomerTag = scene_tags::kCustomer;
constexpr const char* kPickableTag = scene_tags::kSideRequest;
constexpr const char* kDeliverableTag = scene_tags::kDeliverySideRequest;

// The coffee maker greyed and framed while the cup held would go on it.
void showReach(GameObject* object, bool withinReach) {
    if (object) bunstack::ReachCue::show(*object, withinReach);
}

}  // namespace

void SideRequestMover::describe(platform::TypeBuilder<SideRequestMover>& t) {
    t.name("SideRequestMover")
        .field("sideReqID", &SideRequestMover::sideReqID)
        .field("needsProcess", &SideRequestMover::needsProcess)
        .field("processFlag", &SideRequestMover::processFlag)
        .field("isProcessed", &SideRequestMover::isProcessed)
        .field("isProcessing", &SideRequestMover::isProcessing)
        .field("isFinished", &SideRequestMover::isFinished)
        .field("processorTag", &SideRequestMover::processorTag)
        .field("beforeAfterMat", &SideRequestMover::beforeAfterMat)
        .field("processorMachine", &SideRequestMover::processorMachine)
        .field("target", &SideRequestMover::target)
        .field("canGetDragged", &SideRequestMover::canGetDragged)
        .field("minDeliveryDistance", &SideRequestMover::minDeliveryDistance)
        .field("tmpPos", &SideRequestMover::tmpPos)
        .field("myDistance", &SideRequestMover::myDistance)
        .field("_Pos", &SideRequestMover::firstDragPos);
}

void SideRequestMover::setMaterial(const platform::Material& material) {
    if (auto& renderer = gameObject().renderer) renderer->setMaterial(material);
}

// ---- the first drag ----

void SideRequestMover::create() {
    isFinished = false;
    canGetDragged = true;
    minDeliveryDistance = kDropRadius;
    processorMachine = findWithTag(kMachineTag);
    // During the first drag target is the machine, which lets frame() shade it; the end of brewing
    // clears it.
    target = processorMachine;
}

void SideRequestMover::frame() {
    const auto& in = input();
    const bool letGo = PointerInput::released(in);
    if (in.mouseButton() && canGetDragged) followInputPosition();
    if (letGo && !needsProcess && !isFinished) {
        canGetDragged = false;
        SideRequestsController::canDeliverSideRequest = false;
        checkCorrectPlacement();
    }
    // A successful placement sets both processFlag and isFinished, so later releases, made while
    // the cup brews or waits, do not place it again.
    if (letGo && needsProcess && !isFinished && !processFlag) {
        canGetDragged = false;
        checkCorrectPlacementOnProcessor();
    }
    // The placement above may just have destroyed the cup, and then nothing below may act on it.
    if (!needsProcess || gameObject().isDestroyed()) return;
    if (isProcessed && !HandOverState::itemIsInHand) manageSecondDrag();
    // Only the cup in the hand shades the machine; one waiting on it marks nothing.
    if (GameObject* machineObject = target.get(); machineObject && canGetDragged) {
        changeTargetsColor(*machineObject);
    }
}

void SideRequestMover::followInputPosition() {
    firstDragPos = PointerInput::carryPoint(engine());
    gameObject().setPosition(firstDragPos);
}

void SideRequestMover::checkCorrectPlacement() {
    if (HandOverTaker* customer =
            HandOver::receiver(findAllWithTag(kCustomerTag), HandOver::Item::SideRequest)) {
        customer->receiveSideRequest(sideReqID);
    }
    // This runs with or without a receiver: a ready drink gets one try.
    destroy(&gameObject());
}

// ---- the coffee maker ----

CoffeeMakerController* SideRequestMover::machine() const {
    GameObject* o = processorMachine.get();
    return o ? o->getBehaviour<CoffeeMakerController>() : nullptr;
}

void SideRequestMover::checkCorrectPlacementOnProcessor() {
    GameObject* machineObject = processorMachine.get();
    CoffeeMakerController* coffeeMaker = machine();
    // A cup with no machine to go on is lost like one dropped beside it.
    if (!machineObject || !coffeeMaker) {
        isFinished = true;
        destroy(&gameObject());
        return;
    }
    // A second cup is lost even when dropped right on the machine. A brewed cup still waiting to
    // be picked up counts as occupying it.
    if (!coffeeMaker->isEmpty) {
        destroy(&gameObject());
        showReach(machineObject, false);
        return;
    }
    GameObject& cup = gameObject();
    // The test is strict: with the radius of 1.0 set in create(), a cup 0.9 away is accepted and
    // one exactly 1.0 away is destroyed.
    if (platform::distance(machineObject->position(), cup.position()) < minDeliveryDistance) {
        cup.setParent(machineObject);
        // The seat is an offset from the machine's position: a machine at (2, 1, 0) puts the cup
        // at (2.15, 0.55, -0.1).
        cup.setPosition(machineObject->position() + kBrewingSeat);
        showReach(machineObject, false);
        // Multiplying by 1 / 1.5 turns a scale of 1.5 into 1.0. It happens once per cup;
        // returnToTheMachine() leaves the scale as it is.
        cup.localScale = cup.localScale.get() * (1.0f / kSeatShrink);
        startSequence(processRawSideReq());
    } else {
        destroy(&cup);
    }
    isFinished = true;
}

// Progress is a fraction that grows by deltaTime / processTime each frame. With 5 seconds and
// frames of 0.02 seconds each adds 0.004, so brewing takes about 250 frames. The machine is looked
// up again at the end, where a null result only skips the call.
platform::Sequence SideRequestMover::processRawSideReq() {
    processFlag = true;
    isProcessing = true;
    isProcessed = false;
    const float processTime = CoffeeMakerController::processTimer;
    if (CoffeeMakerController* coffeeMaker = machine()) coffeeMaker->startBrewing();
    float t = 0.0f;
    do {
        t += time().deltaTime() / processTime;
        co_await platform::waitFrame();
    } while (t < 1.0f);
    // From here frame() lets manageSecondDrag() look for a press. The tag has to change too, as
    // that test asks for kPickableTag.
    isProcessed = true;
    isProcessing = false;
    // The name keeps its "-RAW" ending; only the tag says it is brewed.
    gameObject().tag = kPickableTag;
    if (CoffeeMakerController* coffeeMaker = machine()) coffeeMaker->brewed();
    if (kBrewedLook < beforeAfterMat.size()) setMaterial(beforeAfterMat[kBrewedLook]);
    target = nullptr;
}

// ---- the second drag ----

void SideRequestMover::manageSecondDrag() {
    const GameObject* hit = PointerInput::pressed(engine());
    // Dispensers carry this same tag, so the name must match as well: the press has to land on an
    // object named like this cup.
    if (!hit || hit->tag != kPickableTag || hit->name != gameObject().name) return;
    HandOverState::itemIsInHand = true;
    // returnToTheMachine() points target at the machine again, so each new pick-up has to clear it
    // for the carry loop.
    target = nullptr;
    startSequence(followInputTimeIndependent());
}

void SideRequestMover::freeTheMachine() {
    // emptied() opens the machine to the next raw cup, so this belongs only where the cup is about
    // to be destroyed.
    if (CoffeeMakerController* coffeeMaker = machine()) coffeeMaker->emptied();
    showReach(processorMachine.get(), false);
    SideRequestsController::canDeliverSideRequest = false;
}

// emptied() is not called here, so the machine stays occupied. Restoring the tag lets
// manageSecondDrag() accept the cup again.
void SideRequestMover::returnToTheMachine() {
    gameObject().tag = kPickableTag;
    SideRequestsController::canDeliverSideRequest = false;
    target = processorMachine;
    if (GameObject* machineObject = processorMachine.get()) {
        gameObject().setParent(machineObject);
        gameObject().setPosition(machineObject->position() + kWaitingSeat);
    }
}

platform::Sequence SideRequestMover::followInputTimeIndependent() {
    // target is null during the drag, so the loop goes on even if itemIsInHand is cleared on the
    // frame of the release, and that release is still handled below.
    while (HandOverState::itemIsInHand || !target) {
        gameObject().tag = kDeliverableTag;
        SideRequestsController::canDeliverSideRequest = true;
        tmpPos = PointerInput::carryPoint(engine());
        gameObject().setPosition(tmpPos);
        if (PointerInput::released(input())) {
            const std::vector<GameObject*> customers = findAllWithTag(kCustomerTag);
            // With no customer in the scene the cup is thrown away and the machine freed, whereas
            // a drop that none of the customers present takes sends it back.
            if (customers.empty()) {
                freeTheMachine();
                destroy(&gameObject());
                co_return;
            }
            if (HandOverTaker* customer =
                    HandOver::receiver(customers, HandOver::Item::SideRequest)) {
                customer->receiveSideRequest(sideReqID);
                freeTheMachine();
                destroy(&gameObject(), kHandOverSeconds);
                co_return;
            }
            // Back on the machine the drag is over, or the next press would carry the cup off.
            returnToTheMachine();
            co_return;
        }
        co_await platform::waitFrame();
    }
}

void SideRequestMover::changeTargetsColor(GameObject& machineObject) {
    if (!HandOverState::itemIsInHand) return;
    myDistance = platform::distance(machineObject.position(), gameObject().position());
    showReach(&machineObject, myDistance < minDeliveryDistance);
}

}  // namespace bunstack

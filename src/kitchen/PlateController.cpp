/*
 * Lets the player carry the loaded plate and settles what becomes of the stack when it is let go.
 * A press starts createDeliveryPackage, a sequence that moves the plate once a frame until the
 * release; then a receiving customer, if there is one, gets the order first, and resetPosition
 * afterwards deals with the bin, puts the plate back and locks it for a moment. The stack is held
 * twice, as IDs in MainGameController and as tagged objects in the scene, and emptyThePlate clears
 * both together.
 */
#include "kitchen/PlateController.h"

#include <string>

#include "effects/TextMeshController.h"
#include "game/HandOver.h"
#include "game/HandOverTaker.h"
#include "game/MainGameController.h"
#include "game/PointerInput.h"
#include "game/SceneTags.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/TrashBinController.h"
#include "kitchen/TrashCost.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace bunstack {

namespace {

constexpr const char* kPlateTag = scene_tags::kServerPlate;
constexpr const char* kBinTag = scene_tags::kTrashBin;
constexpr const char* kCustomerTag = scene_tags::kCustomer;
constexpr const char* kOnThePlateTag = scene_tags::kDeliveryQueueItem;
constexpr float kCarriedAlpha = 0.5f;
constexpr double kLockSeconds = 0.25;

}  // namespace

void PlateController::describe(platform::TypeBuilder<PlateController>& t) {
    using P = PlateController;
    t.name("PlateController")
        .field("initialPosition", &P::initialPosition)
        .field("trashbin", &P::trashbin)
        .required("trashSfx", &P::trashSfx)
        .required("money3dText", &P::money3dText)
        .field("_Pos", &P::dragPos)
        .check([](const P& p) {
            return TextMeshController::floatingTextTemplate(p.money3dText, "money3dText");
        });
}

void PlateController::create() {
    // The flag is shared static state, so a lock left over from an earlier plate is lifted here.
    canDeliverOrder = true;
    initialPosition = gameObject().position();
    trashbin = findWithTag(kBinTag);
}

void PlateController::frame() {
    manageDeliveryDrag();
}

void PlateController::manageDeliveryDrag() {
    const platform::GameObject* hit = PointerInput::pressed(engine());
    if (!hit || hit->tag != kPlateTag || hit->name != gameObject().name) return;
    if (IngredientsController::itemIsInHand) return;
    startSequence(createDeliveryPackage());
}

platform::Sequence PlateController::createDeliveryPackage() {
    // An empty plate never enters the loop, so it cannot be carried. After a release resetPosition
    // lowers canDeliverOrder, which is what ends the loop.
    while (canDeliverOrder && MainGameController::deliveryQueueItems > 0) {
        dragPos = PointerInput::carryPoint(engine());
        gameObject().setPosition(dragPos);
        setAlpha(kCarriedAlpha);
        if (PointerInput::released(input())) {
            HandOverTaker* receiver =
                HandOver::receiver(findAllWithTag(kCustomerTag), HandOver::Item::Plate);
            if (receiver) deliverTo(*receiver);
            resetPosition();
        }
        co_await platform::waitFrame();
    }
}

void PlateController::deliverTo(HandOverTaker& customer) {
    // A reference to the game's own list, not a copy: the customer must read it before
    // emptyThePlate runs.
    const auto& queue = MainGameController::deliveryQueueItemsContent;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        log().write("Delivery Items ID " + std::to_string(i) + " = " + std::to_string(queue[i]));
    }
    customer.receiveOrder(queue);
    emptyThePlate();
}

void PlateController::emptyThePlate() {
    MainGameController::emptyDeliveryQueue();
    // Ready ingredients get this tag when they are made and cooked ones when they land, so both
    // kinds are found.
    for (platform::GameObject* item : findAllWithTag(kOnThePlateTag))
        destroy(item);
}

bool PlateController::overTheBin() {
    if (!trashbin.get()) trashbin = findWithTag(kBinTag);
    const platform::GameObject* bin = trashbin.get();
    const auto* controller = bin ? bin->getBehaviour<TrashBinController>() : nullptr;
    return controller && controller->isCloseEnoughToTrashbin;
}

void PlateController::resetPosition() {
    // An empty plate over the bin throws nothing away and costs nothing.
    const bool holdsSomething = MainGameController::deliveryQueueItems > 0 ||
                                !MainGameController::deliveryQueueItemsContent.empty();
    if (holdsSomething && overTheBin()) throwStackAway();
    log().write("Back to where we belong");
    gameObject().setPosition(initialPosition);
    setAlpha(1.0f);
    canDeliverOrder = false;
    startSequence(reactivate());
}

// Call only after overTheBin has returned true: that makes sure trashbin points to an object,
// which is dereferenced here without a test.
void PlateController::throwStackAway() {
    playSfx(trashSfx);
    TrashCost::charge(*this, money3dText, *trashbin.get());
    emptyThePlate();
}

void PlateController::setAlpha(float alpha) {
    if (auto& r = gameObject().renderer) r->material.color.a = alpha;
}

platform::Sequence PlateController::reactivate() {
    co_await platform::waitSeconds(kLockSeconds);
    canDeliverOrder = true;
}

void PlateController::playSfx(const platform::SoundClip& _sfx) {
    if (auto& source = gameObject().sound) source->playUnlessPlaying(_sfx);
}

}  // namespace bunstack

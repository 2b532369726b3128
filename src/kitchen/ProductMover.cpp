/*
 * Carries one ingredient from the dispenser to its end: on the plate, in the bin, or destroyed
 * where it missed. A ready ingredient follows the pointer until the first release and is then
 * stacked or destroyed. A raw one must land on an empty grill, where processRawIngredient cooks it
 * and later burns it; frame meanwhile watches for a press that starts a second drag, to the plate
 * if cooked or to the bin if burnt. These later drags are sequences of their own beside the
 * cooking one, and they affect it through the tag and the shared itemIsInHand.
 */
#include "kitchen/ProductMover.h"

#include <charconv>
#include <string>

#include "effects/TextMeshController.h"
#include "game/MainGameController.h"
#include "game/PointerInput.h"
#include "game/ReachCue.h"
#include "game/SceneTags.h"
#include "kitchen/GrillController.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/TrashBinController.h"
#include "kitchen/TrashCost.h"
#include "platform/GameObject.h"
#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace bunstack {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr float kCatchRadius = 1.0f;
constexpr const char* kPlateTag = scene_tags::kServerPlate;
constexpr const char* kGrillTag = scene_tags::kGrill;
constexpr const char* kBinTag = scene_tags::kTrashBin;
constexpr const char* kOnThePlateTag = scene_tags::kDeliveryQueueItem;
constexpr const char* kCookedTag = scene_tags::kIngredient;
constexpr const char* kBurntTag = scene_tags::kOverburnedIngredient;
constexpr std::string_view kRawSuffix = "-RAW";
constexpr std::size_t kCookedLook = 1;
constexpr std::size_t kBurntLook = 2;
constexpr int kDoorOpen = 1;
constexpr int kDoorClosed = 0;

// Floats as the log shows them: the shortest text that reads back as the same value.
std::string decimal(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

void ProductMover::describe(platform::TypeBuilder<ProductMover>& t) {
    t.name("ProductMover")
        .field("factoryID", &ProductMover::factoryID)
        .field("needsProcess", &ProductMover::needsProcess)
        .field("processFlag", &ProductMover::processFlag)
        .field("isProcessed", &ProductMover::isProcessed)
        .field("isOverburned", &ProductMover::isOverburned)
        .field("isProcessing", &ProductMover::isProcessing)
        .field("processorTag", &ProductMover::processorTag)
        .field("beforeAfterMat", &ProductMover::beforeAfterMat)
        .field("target", &ProductMover::target)
        .field("canGetDragged", &ProductMover::canGetDragged)
        .field("serverPlate", &ProductMover::serverPlate)
        .field("grill", &ProductMover::grill)
        .field("trashBin", &ProductMover::trashBin)
        .field("isFinished", &ProductMover::isFinished)
        .field("minDeliveryDistance", &ProductMover::minDeliveryDistance)
        .field("tmpPos", &ProductMover::tmpPos)
        .field("money3dText", &ProductMover::money3dText)
        .field("myDistance", &ProductMover::myDistance)
        .field("_Pos", &ProductMover::firstDragPos)
        .check([](const ProductMover& m) {
            return TextMeshController::floatingTextTemplate(m.money3dText, "money3dText");
        });
}

// n is the number of ingredients already on the plate, so it has to be read before the new one is
// counted. The first (n = 0) lies at the plate's height and 0.1 lower in z; the third (n = 2) lies
// 0.7 higher and 0.5 lower in z.
Vec3 ProductMover::stackingPosition(const Vec3& plate, int n) {
    const float step = static_cast<float>(n);
    return {plate.x, plate.y + 0.35f * step, plate.z - (0.2f * step + 0.1f)};
}

Vec3 ProductMover::grillSeat(const Vec3& grill) {
    return {grill.x, grill.y + 0.75f, grill.z - 0.1f};
}

// ---- set-up and the frame ----

void ProductMover::firstFrame() {
    // State carried over from the template is reset, but needsProcess is kept: the dispenser sets
    // it on the copy, and it picks the target below.
    isFinished = false;
    processFlag = false;
    isProcessed = false;
    isOverburned = false;
    isProcessing = false;
    canGetDragged = true;
    minDeliveryDistance = kCatchRadius;
    serverPlate = findWithTag(kPlateTag);
    grill = findWithTag(kGrillTag);
    trashBin = findWithTag(kBinTag);
    target = needsProcess ? grill : serverPlate;
}

void ProductMover::frame() {
    const bool released = PointerInput::released(input());
    if (input().mouseButton() && canGetDragged) followInputPosition();
    // Only the first release after the ingredient is made counts here: isFinished shuts both
    // branches afterwards, and clearing canGetDragged stops it from following the pointer at later
    // presses.
    if (released && !isFinished && !needsProcess) {
        canGetDragged = false;
        checkCorrectPlacement();
    }
    if (released && !isFinished && needsProcess) {
        canGetDragged = false;
        checkCorrectPlacementOnProcessor();
    }
    const bool handFree =
        !MainGameController::deliveryQueueIsFull && !IngredientsController::itemIsInHand;
    if (needsProcess && isProcessed && handFree) {
        if (isOverburned) {
            manageDiscard();
        } else {
            manageSecondDrag();
        }
    }
    // Updates the target's cue on the way from the dispenser and again for a cooked ingredient
    // headed for the plate. Nothing is shown while it cooks, and a burnt one works the bin's door
    // instead.
    if (!processFlag || (isProcessed && targetIs(serverPlate))) changeTargetsColor(target);
}

bool ProductMover::targetIs(const platform::ObjectRef& object) const {
    // Two empty references do not count as a match, or a drag loop would go on for a target that
    // is not there.
    return target.get() != nullptr && target.get() == object.get();
}

void ProductMover::showReach(GameObject* object, bool withinReach) {
    if (object) ReachCue::show(*object, withinReach);
}

void ProductMover::wear(std::size_t look) {
    auto& r = gameObject().renderer;
    if (r && look < beforeAfterMat.size()) r->setMaterial(beforeAfterMat[look]);
}

GrillController* ProductMover::grillController() const {
    const GameObject* g = grill.get();
    return g ? g->getBehaviour<GrillController>() : nullptr;
}

// ---- first drag and the plate ----

void ProductMover::followInputPosition() {
    firstDragPos = PointerInput::carryPoint(engine());
    gameObject().setPosition(firstDragPos);
}

void ProductMover::checkCorrectPlacement() {
    GameObject* plate = serverPlate.get();
    if (plate &&
        platform::distance(plate->position(), gameObject().position()) < minDeliveryDistance) {
        gameObject().setParent(plate);
        gameObject().setPosition(
            stackingPosition(plate->position(), MainGameController::deliveryQueueItems));
        MainGameController::stackIngredient(factoryID);
        showReach(plate, false);
        enabled = false;
    } else {
        destroy(&gameObject());
    }
    isFinished = true;
}

void ProductMover::changeTargetsColor(const platform::ObjectRef& _target) {
    if (!IngredientsController::itemIsInHand) return;
    GameObject* aim = _target.get();
    if (!aim) return;
    myDistance = platform::distance(aim->position(), gameObject().position());
    showReach(aim, myDistance < minDeliveryDistance);
}

// ---- the grill ----

void ProductMover::checkCorrectPlacementOnProcessor() {
    GameObject* g = grill.get();
    GrillController* controller = grillController();
    // isEmpty stays false from take until freed, so a cooked or burnt ingredient still lying there
    // blocks the grill as well. The newcomer is destroyed, not sent back.
    if (!g || !controller || !controller->isEmpty) {
        // The grill takes one ingredient at a time.
        showReach(g, false);
        destroy(&gameObject());
        return;
    }
    if (platform::distance(g->position(), gameObject().position()) < minDeliveryDistance) {
        gameObject().setParent(g);
        gameObject().setPosition(grillSeat(g->position()));
        showReach(g, false);
        startSequence(processRawIngredient());
    } else {
        destroy(&gameObject());
    }
    isFinished = true;
}

platform::Sequence ProductMover::processRawIngredient() {
    processFlag = true;
    isProcessed = false;
    isProcessing = true;
    isOverburned = false;
    // Read once at the start, so a later change of the shared timers does not touch an ingredient
    // already on the grill.
    const float processTime = GrillController::grillTimer;
    const float keepWarmTime = GrillController::grillKeepWarmTimer;
    if (GrillController* g = grillController()) g->take();

    float t = 0.0f;
    // t is the cooked share, not seconds: with 3 seconds to cook and frames of 0.75 seconds it
    // goes 0.25, 0.5, 0.75, 1, and the loop ends after the fourth wait.
    do {
        t += time().deltaTime() / processTime;
        co_await platform::waitFrame();
    } while (t < 1.0f);
    cook();

    // Left on the grill it burns once the hand has been free long enough.
    float v = 0.0f;
    // v stands still while anything is in the hand, this ingredient included, so carrying it does
    // not bring it closer to burning. The log gives the share left, not seconds: after 2.5 of 5
    // seconds it reads about 0.5.
    do {
        if (!IngredientsController::itemIsInHand) v += time().deltaTime() / keepWarmTime;
        log().write("Time to OverBurn: " + decimal(1.0f - v));
        co_await platform::waitFrame();
    } while (v < 1.0f);
    // The tag tells this sequence that the ingredient has left the grill: landOnThePlate changes
    // it, and without the test a stacked ingredient would burn on the plate. The hand is tested
    // again because a pick-up can fall in the last wait.
    if (gameObject().tag != kOnThePlateTag && !IngredientsController::itemIsInHand) burn();
}

void ProductMover::cook() {
    isProcessing = false;
    isProcessed = true;
    isOverburned = false;
    if (GrillController* g = grillController()) g->cooked();
    gameObject().tag = kCookedTag;
    std::string& name = gameObject().name;
    if (name.ends_with(kRawSuffix)) name.resize(name.size() - kRawSuffix.size());
    wear(kCookedLook);
    target = serverPlate;
}

void ProductMover::burn() {
    isProcessing = false;
    isProcessed = true;
    isOverburned = true;
    wear(kBurntLook);
    if (GrillController* g = grillController()) g->burnt();
    // Moves the ingredient from one drag to the other: manageDiscard looks for this tag,
    // manageSecondDrag for the cooked one.
    gameObject().tag = kBurntTag;
    target = trashBin;
}

void ProductMover::manageSecondDrag() {
    const GameObject* hit = PointerInput::pressed(engine());

    if (!hit || hit->tag != kCookedTag || hit->name != gameObject().name) return;
    // Holds back the dispensers and the plate and stops the burning count. This class does not
    // lower it again; the dispensers do when the pointer is released.
    IngredientsController::itemIsInHand = true;
    target = serverPlate;
    startSequence(followInputTimeIndependent());
}

platform::Sequence ProductMover::followInputTimeIndependent() {
    // A dispenser may clear itemIsInHand on the release before this sequence has seen it. The
    // target test keeps the loop going through that frame, so the release still gets handled.
    while (IngredientsController::itemIsInHand || targetIs(serverPlate)) {
        tmpPos = PointerInput::carryPoint(engine());
        gameObject().setPosition(tmpPos);
        if (PointerInput::released(input())) {
            const GameObject* plate = serverPlate.get();
            // Here the edge of the catch radius still counts.
            if (plate && platform::distance(plate->position(), gameObject().position()) <=
                             minDeliveryDistance) {
                landOnThePlate();
                co_return;
            }
            // Back on its seat the drag is over, or the next press would carry the patty off.
            backOnTheGrill();
            co_return;
        }
        co_await platform::waitFrame();
    }
}

void ProductMover::landOnThePlate() {
    log().write("Landed on Plate in: " + decimal(time().time()));
    if (GrillController* g = grillController()) g->freed();
    gameObject().tag = kOnThePlateTag;
    if (gameObject().collider) gameObject().collider->enabled = false;
    // Not tested for null, since the caller has just measured the distance to it. The position is
    // worked out before stackIngredient, while the count still leaves this ingredient out.
    GameObject* plate = serverPlate.get();
    gameObject().setPosition(
        stackingPosition(plate->position(), MainGameController::deliveryQueueItems));
    gameObject().setParent(plate);
    MainGameController::stackIngredient(factoryID);
    showReach(plate, false);
    enabled = false;
}

void ProductMover::backOnTheGrill() {
    // With the plate no longer the target, frame stops updating its cue. The next accepted press
    // sets the target again, so the drag can be repeated.
    target = grill;
    GameObject* g = grill.get();
    if (!g) return;
    gameObject().setParent(g);
    gameObject().setPosition(grillSeat(g->position()));
}

// ---- the bin ----

void ProductMover::manageDiscard() {
    const GameObject* hit = PointerInput::pressed(engine());
    if (!hit || hit->tag != kBurntTag || hit->name != gameObject().name) return;
    IngredientsController::itemIsInHand = true;
    target = trashBin;
    startSequence(discardIngredient());
}

platform::Sequence ProductMover::discardIngredient() {
    while (IngredientsController::itemIsInHand || targetIs(trashBin)) {
        tmpPos = PointerInput::carryPoint(engine());
        gameObject().setPosition(tmpPos);
        GameObject* bin = trashBin.get();
        auto* door = bin ? bin->getBehaviour<TrashBinController>() : nullptr;
        const bool overTheBin =
            bin &&
            platform::distance(bin->position(), gameObject().position()) <= minDeliveryDistance;
        // Runs before the release is handled, so letting go away from the bin also closes the
        // door.
        if (door) door->updateDoorState(overTheBin ? kDoorOpen : kDoorClosed);
        if (PointerInput::released(input())) {
            if (overTheBin) {
                throwAway();
                co_return;
            }
            backOnTheGrill();
            co_return;
        }
        co_await platform::waitFrame();
    }
}

void ProductMover::throwAway() {
    GameObject* bin = trashBin.get();
    if (auto* door = bin->getBehaviour<TrashBinController>()) door->playSfx(door->deleteSfx);
    TrashCost::charge(*this, money3dText, *bin);
    // The burnt ingredient kept the grill taken all through its drag; from here a raw one can be
    // laid on it.
    if (GrillController* g = grillController()) g->freed();
    destroy(&gameObject());
}

}  // namespace bunstack

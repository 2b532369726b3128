/*
 * Hands out side requests when its own object is pressed. Each frame runs managePlayerDrag(),
 * which checks the hit and that the hand is empty, then takes the ready or the raw path. Both get
 * their copy from handOut(), set it up for SideRequestMover and end in finishHandOut(), which
 * marks the hand full and starts the cool-down. The checks registered in describe() test the scene
 * data these paths rely on. canCreate belongs to one dispenser, while itemIsInHand and
 * canDeliverSideRequest are shared.
 */
#include "side_requests/SideRequestsController.h"

#include <optional>

#include "game/HandOverState.h"
#include "game/MainGameController.h"
#include "game/PointerInput.h"
#include "game/SceneTags.h"
#include "platform/GameObject.h"
#include "side_requests/SideRequestMover.h"

namespace bunstack {

using platform::FieldProblem;
using platform::GameObject;

namespace {

constexpr float kCoolDownSeconds = 1.0f;
// Hand-outs appear in front of the dispenser, turned to face the room.
const platform::Vec3 kInFrontOfDispenser{0.0f, 0.0f, -1.0f};
const platform::Vec3 kFacingRoom{0.0f, 180.0f, 0.0f};
constexpr const char* kDispenserTag = scene_tags::kSideRequest;
constexpr const char* kDeliverableTag = scene_tags::kDeliverySideRequest;
constexpr const char* kRawTag = scene_tags::kRawSideRequest;
constexpr const char* kRawEnding = "-RAW";

// The template this dispenser hands out, when its ID names one.
const GameObject* chosenTemplate(const SideRequestsController& d) {
    // IDs count from 1 and the array from 0: with 3 templates, ID 3 reads entry 2, while IDs 0 and
    // 4 give null. An entry in range can still be null.
    if (d.sideReqID < 1 || static_cast<std::size_t>(d.sideReqID) > d.sideRequestsArray.size()) {
        return nullptr;
    }
    return d.sideRequestsArray[static_cast<std::size_t>(d.sideReqID - 1)].get();
}

std::optional<FieldProblem> idNamesATemplate(const SideRequestsController& d) {
    // The range is tested first, so that a null from chosenTemplate() below can only mean an empty
    // entry.
    if (d.sideReqID < 1 || static_cast<std::size_t>(d.sideReqID) > d.sideRequestsArray.size()) {
        return FieldProblem{"sideReqID", std::to_string(d.sideReqID) + " is not between 1 and " +
                                             std::to_string(d.sideRequestsArray.size()) +
                                             ", the length of sideRequestsArray"};
    }
    const GameObject* side = chosenTemplate(d);
    if (!side) {
        return FieldProblem{"sideRequestsArray",
                            "entry " + std::to_string(d.sideReqID - 1) + " is empty"};
    }
    if (!side->getBehaviour<SideRequestMover>()) {
        return FieldProblem{"sideRequestsArray", "entry " + std::to_string(d.sideReqID - 1) +
                                                     " (\"" + side->name +
                                                     "\") has no SideRequestMover"};
    }
    return std::nullopt;
}

std::optional<FieldProblem> rawDispenserHasItsLooks(const SideRequestsController& d) {
    // The dispenser itself wears look 0, so one entry is enough for it, but its template's mover
    // needs two, since the cup takes look 1 after brewing.
    if (!d.needsProcess) return std::nullopt;
    if (d.beforeAfterMat.empty()) {
        return FieldProblem{"beforeAfterMat", "a dispenser with needsProcess needs its look"};
    }
    const GameObject* side = chosenTemplate(d);
    // A missing template or mover is passed over here, because idNamesATemplate() reports it.
    const auto* mover = side ? side->getBehaviour<SideRequestMover>() : nullptr;
    if (mover && mover->beforeAfterMat.size() < 2) {
        return FieldProblem{"sideRequestsArray", "\"" + side->name +
                                                     "\" is brewed but has no brewed look "
                                                     "(beforeAfterMat needs 2 entries)"};
    }
    return std::nullopt;
}

}  // namespace

void SideRequestsController::describe(platform::TypeBuilder<SideRequestsController>& t) {
    using S = SideRequestsController;
    t.name("SideRequestsController")
        .field("needsProcess", &S::needsProcess)
        .field("processorTag", &S::processorTag)
        .field("beforeAfterMat", &S::beforeAfterMat)
        .required("sideRequestsArray", &S::sideRequestsArray)
        .required("sideReqID", &S::sideReqID)
        .field("delayTime", &S::delayTime)
        .field("canCreate", &S::canCreate)
        .required("itemPick", &S::itemPick)
        .check(idNamesATemplate)
        .check(rawDispenserHasItsLooks);
}

void SideRequestsController::create() {
    delayTime = kCoolDownSeconds;
    canDeliverSideRequest = false;
    if (needsProcess && !beforeAfterMat.empty()) {
        if (auto& renderer = gameObject().renderer) renderer->setMaterial(beforeAfterMat[0]);
    }
}

void SideRequestsController::frame() {
    startSequence(managePlayerDrag());
}

platform::Sequence SideRequestsController::managePlayerDrag() {
    const GameObject* hit = PointerInput::pressed(engine());
    // Brewed cups waiting on the coffee maker carry this tag too, so the object hit must also be
    // named like this dispenser.
    if (!hit || hit->tag != kDispenserTag || hit->name != gameObject().name) co_return;
    if (HandOverState::itemIsInHand) co_return;
    if (needsProcess) {
        createRawSideRequest();
    } else {
        createSideRequest();
    }
}

GameObject* SideRequestsController::handOut() {
    // A refusal changes nothing: the callers return before finishHandOut(), so no sound plays and
    // no cool-down starts.
    if (!canCreate || MainGameController::gameIsFinished) return nullptr;
    const GameObject* side = chosenTemplate(*this);
    if (!side) return nullptr;
    // A dispenser at (3, 1, 0) puts the copy at (3, 1, -1).
    return instantiate(side, gameObject().position() + kInFrontOfDispenser, kFacingRoom);
}

void SideRequestsController::finishHandOut() {
    playSfx(itemPick);
    // This must come before reactivate() starts, as that sequence is what sets canCreate again.
    canCreate = false;
    HandOverState::itemIsInHand = true;
    startSequence(reactivate());
}

void SideRequestsController::createSideRequest() {
    GameObject* copy = handOut();
    if (!copy) return;
    // Getting a copy from handOut() means the template lookup succeeded, so its result is used
    // here without a null test.
    copy->name = chosenTemplate(*this)->name;
    copy->tag = kDeliverableTag;
    // A ready drink can be delivered at once; for a raw cup the flag is raised only when it is
    // picked up after brewing.
    canDeliverSideRequest = true;
    // Later presses go through it to the dispensers behind.
    if (copy->collider) copy->collider->enabled = false;
    if (auto* mover = copy->getBehaviour<SideRequestMover>()) mover->sideReqID = sideReqID;
    finishHandOut();
}

void SideRequestsController::createRawSideRequest() {
    GameObject* copy = handOut();
    if (!copy) return;
    copy->name = chosenTemplate(*this)->name + kRawEnding;
    copy->tag = kRawTag;
    // The collider stays on: the brewed cup is picked up from the coffee maker by a press.
    if (auto* mover = copy->getBehaviour<SideRequestMover>()) {
        mover->sideReqID = sideReqID;
        // This sends the cup's first release to the coffee maker instead of the customers and
        // enables the second drag.
        mover->needsProcess = true;
        mover->processorTag = processorTag;
    }
    finishHandOut();
}

platform::Sequence SideRequestsController::reactivate() {
    // handOut() returns null until this wait, one second as set in create(), is over.
    co_await platform::waitSeconds(delayTime);
    canCreate = true;
}

void SideRequestsController::playSfx(const platform::SoundClip& clip) {
    if (auto& source = gameObject().sound) source->playUnlessPlaying(clip);
}

}  // namespace bunstack

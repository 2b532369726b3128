/*
 * Shows one of two door textures on the bin according to how far the server plate is, and keeps
 * the distance and the in-reach flag in fields. frame() measures only while
 * PlateController::canDeliverOrder is set; in other frames it leaves door, distance and flag at
 * their last values.
 */
#include "kitchen/TrashBinController.h"

#include <optional>
#include <string>

#include "game/SceneTags.h"
#include "kitchen/PlateController.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {

// The plate counts as over the bin from this far.
constexpr float kPlateReach = 2.0f;
constexpr int kDoorOpen = 1;
constexpr std::size_t kDoorLooks = 2;

std::optional<platform::FieldProblem> doorHasBothLooks(const TrashBinController& b) {
    if (b.state.size() < kDoorLooks) {
        return platform::FieldProblem{
            "state", "needs 2 door looks (closed, open), has " + std::to_string(b.state.size())};
    }
    return std::nullopt;
}

}  // namespace

void TrashBinController::describe(platform::TypeBuilder<TrashBinController>& t) {
    using B = TrashBinController;
    t.name("TrashBinController")
        .required("deleteSfx", &B::deleteSfx)
        .field("canDelete", &B::canDelete)
        .field("deliveryPlate", &B::deliveryPlate)
        .required("state", &B::state)
        .field("isCloseEnoughToTrashbin", &B::isCloseEnoughToTrashbin)
        .field("myDistance", &B::myDistance)
        .check(doorHasBothLooks);
}

void TrashBinController::create() {
    deliveryPlate = findWithTag(scene_tags::kServerPlate);
    isCloseEnoughToTrashbin = false;
    updateDoorState(0);
}

void TrashBinController::frame() {
    if (PlateController::canDeliverOrder) checkDistanceToDelivery();
}

void TrashBinController::checkDistanceToDelivery() {
    // The reference found in create() may be empty by now, so the tag is searched again before
    // giving up. With no plate, the last distance, flag and door look stay.
    if (!deliveryPlate.get()) deliveryPlate = findWithTag(scene_tags::kServerPlate);
    const platform::GameObject* plate = deliveryPlate.get();
    if (!plate) return;
    myDistance = platform::distance(gameObject().position(), plate->position());
    // The limit itself is outside: 1.9 opens the door, exactly 2.0 shows it at rest.
    isCloseEnoughToTrashbin = myDistance < kPlateReach;
    updateDoorState(isCloseEnoughToTrashbin ? kDoorOpen : 0);
}

void TrashBinController::updateDoorState(int _state) {
    const std::size_t look = _state == kDoorOpen ? 1 : 0;
    auto& body = gameObject().renderer;
    // A bin without a renderer, or a look missing from state, leaves the texture untouched.
    if (!body || look >= state.size()) return;
    body->material.mainTexture = state[look];
}

void TrashBinController::playSfx(const platform::SoundClip& _sfx) {
    if (auto& source = gameObject().sound) source->playUnlessPlaying(_sfx);
}

platform::Sequence TrashBinController::reactivate() {
    // Only turns the flag back on; clearing canDelete is left to other code.
    co_await platform::waitSeconds(0.25);
    canDelete = true;
}

}  // namespace bunstack

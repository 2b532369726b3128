/*
 * Makes one ingredient for each accepted press on the dispenser and leaves the dragging to the
 * ProductMover on the copy. A press goes through managePlayerDrag to createIngredient or
 * createRawIngredient; both copy the template in makeOne and then give the copy the name, tag and
 * mover settings that later code tells it by. Two locks limit this: canCreate belongs to one
 * dispenser and comes back after a rest, while itemIsInHand is shared with the other dispensers,
 * the plate and the moving ingredients, and is cleared when the pointer is released.
 */
#include "kitchen/IngredientsController.h"

#include <optional>

#include "game/MainGameController.h"
#include "game/PointerInput.h"
#include "game/SceneTags.h"
#include "kitchen/ProductMover.h"
#include "platform/GameObject.h"

namespace bunstack {

using platform::FieldProblem;
using platform::GameObject;

namespace {

constexpr const char* kDispenserTag = scene_tags::kIngredient;
constexpr const char* kOnThePlateTag = scene_tags::kDeliveryQueueItem;
constexpr const char* kRawTag = scene_tags::kRawIngredient;
constexpr const char* kRawSuffix = "-RAW";
constexpr float kRestSeconds = 1.0f;
// New ingredients appear just in front of the dispenser, turned to face the room.
const platform::Vec3 kInFront{0.0f, 0.0f, -1.0f};
const platform::Vec3 kFacingRoom{90.0f, 180.0f, 0.0f};
const platform::Vec3 kIngredientScale{0.17f, 0.01f, 0.135f};
constexpr std::size_t kRawLooks = 3;

// IDs count from 1 and entries from 0: with five templates an ID of 3 is looked up at index 2, and
// a problem there is reported as entry 2. The default ID of 0 fails the range test before it can
// be used as an index.
std::optional<FieldProblem> makesAnIngredientItHas(const IngredientsController& d) {
    const auto count = d.ingredientsArray.size();
    if (d.factoryID < 1 || static_cast<std::size_t>(d.factoryID) > count) {
        return FieldProblem{"factoryID", std::to_string(d.factoryID) +
                                             " is not an ingredient ID of ingredientsArray (1 to " +
                                             std::to_string(count) + ")"};
    }
    const GameObject* t = d.ingredientsArray[static_cast<std::size_t>(d.factoryID - 1)].get();
    const std::string entry = "entry " + std::to_string(d.factoryID - 1);
    if (!t) return FieldProblem{"ingredientsArray", entry + " is empty"};
    const auto* mover = t->getBehaviour<ProductMover>();
    if (!mover) {
        return FieldProblem{"ingredientsArray",
                            entry + " (\"" + t->name + "\") has no ProductMover"};
    }
    // ProductMover puts on looks 1 and 2 when the ingredient is cooked and burnt. It skips a look
    // that is not there, so a short list would show up in play only as an ingredient that does not
    // change.
    if (d.needsProcess && mover->beforeAfterMat.size() < kRawLooks) {
        return FieldProblem{"ingredientsArray", entry + " (\"" + t->name +
                                                    "\") is cooked here but has " +
                                                    std::to_string(mover->beforeAfterMat.size()) +
                                                    " of its 3 looks (raw, cooked, burnt)"};
    }
    return std::nullopt;
}

}  // namespace

void IngredientsController::describe(platform::TypeBuilder<IngredientsController>& t) {
    using I = IngredientsController;
    t.name("IngredientsController")
        .required("ingredientsArray", &I::ingredientsArray)
        .required("factoryID", &I::factoryID)
        .field("needsProcess", &I::needsProcess)
        .field("processorTag", &I::processorTag)
        .field("delayTime", &I::delayTime)
        .field("canCreate", &I::canCreate)
        .required("itemPick", &I::itemPick)
        .check(makesAnIngredientItHas);
}

void IngredientsController::create() {
    delayTime = kRestSeconds;
    itemIsInHand = false;
}

void IngredientsController::frame() {
    managePlayerDrag();
    // Comes after the press is handled, so a press and a release seen in the same frame leave the
    // hand free.
    if (PointerInput::released(input())) itemIsInHand = false;
}

void IngredientsController::managePlayerDrag() {
    const GameObject* hit = PointerInput::pressed(engine());
    // Cooked ingredients on the grill carry the same tag as dispensers, so the name must match
    // too.
    if (!hit || hit->tag != kDispenserTag || hit->name != gameObject().name) return;
    if (itemIsInHand) return;
    if (needsProcess) {
        createRawIngredient();
    } else {
        createIngredient();
    }
}

const GameObject* IngredientsController::ingredientTemplate() const {
    if (factoryID < 1 || static_cast<std::size_t>(factoryID) > ingredientsArray.size()) {
        return nullptr;
    }
    return ingredientsArray[static_cast<std::size_t>(factoryID - 1)].get();
}

// The steps both kinds share: the rest, the hand, the copy in front of the dispenser.
GameObject* IngredientsController::makeOne(const GameObject& original) {
    canCreate = false;
    itemIsInHand = true;
    GameObject* made = instantiate(original.ref(), gameObject().position() + kInFront, kFacingRoom);
    if (made) made->localScale = kIngredientScale;
    playSfx(itemPick);
    // Started even if the copy could not be made, or canCreate would stay false.
    startSequence(reactivate());
    return made;
}

void IngredientsController::createIngredient() {
    if (!canCreate || MainGameController::gameIsFinished ||
        MainGameController::deliveryQueueIsFull) {
        return;
    }
    const GameObject* original = ingredientTemplate();
    if (!original) return;
    GameObject* made = makeOne(*original);
    if (!made) return;
    made->name = original->name;
    made->tag = kOnThePlateTag;
    // Picks pass through it from now on.
    if (made->collider) made->collider->enabled = false;
    if (auto* mover = made->getBehaviour<ProductMover>()) {
        mover->factoryID = factoryID;
        mover->needsProcess = false;
    }
}

void IngredientsController::createRawIngredient() {
    // A full plate does not matter here, since a raw ingredient goes to the grill first.
    if (!canCreate || MainGameController::gameIsFinished) return;
    const GameObject* original = ingredientTemplate();
    if (!original) return;
    GameObject* made = makeOne(*original);
    if (!made) return;
    // ProductMover::cook takes this suffix off again, which gives the template's name back. The
    // collider is not switched off as on a ready ingredient, because the cooked one is picked up
    // by a press on it.
    made->name = original->name + kRawSuffix;
    made->tag = kRawTag;
    if (auto* mover = made->getBehaviour<ProductMover>()) {
        mover->factoryID = factoryID;
        mover->needsProcess = true;
        mover->processorTag = processorTag;
    }
}

platform::Sequence IngredientsController::reactivate() {
    co_await platform::waitSeconds(delayTime);
    canCreate = true;
}

void IngredientsController::playSfx(const platform::SoundClip& _sfx) {
    if (auto& source = gameObject().sound) source->playUnlessPlaying(_sfx);
}

}  // namespace bunstack

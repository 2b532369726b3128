/*
 * Takes the trash loss off the player's money and, if a text template is set, spawns a floating
 * text at the bin showing the same amount.
 */
#include "kitchen/TrashCost.h"

#include <string>

#include "effects/TextMeshController.h"
#include "game/MainGameController.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {

const platform::Vec3 kInFrontOfTheBin{0.0f, 0.0f, -0.8f};

}  // namespace

void TrashCost::charge(const platform::Behaviour& thrower, const platform::ObjectRef& moneyText,
                       const platform::GameObject& bin) {
    const int loss = MainGameController::globalTrashLoss;
    MainGameController::spendMoney(loss);
    // The money is already spent here, so a missing template loses only the text.
    if (!moneyText.get()) return;
    platform::GameObject* text =
        thrower.instantiate(moneyText, bin.position() + kInFrontOfTheBin, {});
    auto* floating = text ? text->getBehaviour<TextMeshController>() : nullptr;
    if (floating) floating->myText = "- $" + std::to_string(loss);
}

}  // namespace bunstack

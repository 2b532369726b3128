/*
 * Labels one coin-pack card and tests its scene data. The check in describe() compares the card's
 * itemValue with MoneyController::packGrant(), which finds the amount by the object's name, and
 * firstFrame() writes that value and a caption into the two texts. Nothing here grants money:
 * itemValue is only what the card says, so it has to be kept equal to the grant.
 */
#include "menus/CoinpackProperties.h"

#include <string>

#include "game/TextKeys.h"
#include "menus/MoneyController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

void CoinpackProperties::describe(platform::TypeBuilder<CoinpackProperties>& t) {
    t.name("CoinpackProperties")
        .required("itemIndex", &CoinpackProperties::itemIndex)
        .required("itemPrice", &CoinpackProperties::itemPrice)
        .required("itemValue", &CoinpackProperties::itemValue)
        .required("nameGo", &CoinpackProperties::nameGo)
        .required("priceGo", &CoinpackProperties::priceGo)
        .check([](const CoinpackProperties& c) -> std::optional<platform::FieldProblem> {
            // The first failed test returns, so a card with several problems reports them one at a
            // time.
            if (!c.nameGo || !c.nameGo->text)
                return platform::FieldProblem{"nameGo", "needs an object with a text"};
            if (!c.priceGo || !c.priceGo->text)
                return platform::FieldProblem{"priceGo", "needs an object with a text"};
            // The label must say what the tap grants, and only a known card grants anything.
            const std::string& name = c.gameObject().name;
            const auto grant = MoneyController::packGrant(name);
            if (!grant) {
                return platform::FieldProblem{
                    "itemValue", "\"" + name +
                                     "\" grants nothing when tapped; the cards are coinPack-1, "
                                     "coinPack-2 and coinPack-3"};
            }
            // A card named coinPack-2 with itemValue 300 passes; with 250 it is reported as saying
            // 250 while a tap grants 300.
            if (c.itemValue != *grant) {
                return platform::FieldProblem{
                    "itemValue", "says " + std::to_string(c.itemValue) + " but a tap on \"" + name +
                                     "\" grants " + std::to_string(*grant)};
            }
            return std::nullopt;
        });
}

void CoinpackProperties::firstFrame() {
    if (nameGo && nameGo->text)
        texts().show(*nameGo->text, text_keys::kPackAmount, {std::to_string(itemValue)});
    if (priceGo && priceGo->text) texts().show(*priceGo->text, text_keys::kPackCaption);
}

}  // namespace bunstack

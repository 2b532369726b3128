#include "menus/CoinpackProperties.h"

#include <string>

#include "platform/GameObject.h"

namespace bunstack {

void CoinpackProperties::describe(platform::TypeBuilder<CoinpackProperties>& t) {
    t.name("CoinpackProperties")
        .field("itemIndex", &CoinpackProperties::itemIndex)
        .field("itemPrice", &CoinpackProperties::itemPrice)
        .field("itemValue", &CoinpackProperties::itemValue)
        .field("nameGo", &CoinpackProperties::nameGo)
        .field("priceGo", &CoinpackProperties::priceGo)
        .check([](const CoinpackProperties& c) -> std::optional<platform::FieldProblem> {
            if (!c.nameGo || !c.nameGo->text)
                return platform::FieldProblem{"nameGo", "needs an object with a text"};
            if (!c.priceGo || !c.priceGo->text)
                return platform::FieldProblem{"priceGo", "needs an object with a text"};
            return std::nullopt;
        });
}

void CoinpackProperties::firstFrame() {
    if (nameGo && nameGo->text) nameGo->text->text = std::to_string(itemValue) + " 金钱";
    if (priceGo && priceGo->text) priceGo->text->text = "获取金钱";
}

}  // namespace bunstack

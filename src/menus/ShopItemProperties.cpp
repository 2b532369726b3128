#include "menus/ShopItemProperties.h"

#include <string>

#include "game/PrefsKeys.h"
#include "game/TextKeys.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"

namespace bunstack {

void ShopItemProperties::describe(platform::TypeBuilder<ShopItemProperties>& t) {
    t.name("ShopItemProperties")
        .field("itemIndex", &ShopItemProperties::itemIndex)
        .field("itemPrice", &ShopItemProperties::itemPrice)
        .field("priceTag", &ShopItemProperties::priceTag)
        .check([](const ShopItemProperties& p) -> std::optional<platform::FieldProblem> {
            // The game knows three upgrades; any other number would be stored but never shown.
            if (p.itemIndex < 1 || p.itemIndex > 3)
                return platform::FieldProblem{"itemIndex", "must be 1, 2 or 3"};
            if (p.itemPrice < 0) return platform::FieldProblem{"itemPrice", "must not be below 0"};
            if (!p.priceTag || !p.priceTag->text)
                return platform::FieldProblem{"priceTag", "needs an object with a text"};
            return std::nullopt;
        });
}

void ShopItemProperties::create() {
    if (!priceTag || !priceTag->text) return;
    // A bought upgrade is not for sale again: its plate says so instead of a price.
    if (prefs().getInt(prefs_keys::shopItemKey(itemIndex)) == 1) {
        texts().show(*priceTag->text, text_keys::kOwned);
        return;
    }
    // Appended: GCC 12 at -O3 sees an overlap in "text" + string that is not there.
    priceTag->text->text = std::string("$").append(std::to_string(itemPrice));
}

}  // namespace bunstack

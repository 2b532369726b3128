/*
 * Fills a shop card's two texts from the upgrade template it refers to. The tip is written once at
 * creation, while the price plate can be written again later, as the shop does for cards whose
 * upgrade is owned.
 */
#include "menus/ShopItemProperties.h"

#include <string>

#include "game/ShopUpgrade.h"
#include "game/TextKeys.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"

namespace bunstack {

namespace {
// The holder is tested before its text, so an unset reference gives false instead of being
// followed.
bool hasText(const platform::ObjectRef& holder) {
    return holder && holder->text;
}
}  // namespace

void ShopItemProperties::describe(platform::TypeBuilder<ShopItemProperties>& t) {
    t.name("ShopItemProperties")
        .required("upgrade", &ShopItemProperties::upgrade)
        .required("priceTag", &ShopItemProperties::priceTag)
        .required("tipTag", &ShopItemProperties::tipTag)
        .check([](const ShopItemProperties& p) -> std::optional<platform::FieldProblem> {
            // Checked through the same lookup as forSale(), so data that passes here gives the
            // card something to sell.
            if (!ShopUpgrade::of(p.upgrade))
                return platform::FieldProblem{"upgrade", "needs a template with a ShopUpgrade"};
            if (!hasText(p.priceTag))
                return platform::FieldProblem{"priceTag", "needs an object with a text"};
            if (!hasText(p.tipTag))
                return platform::FieldProblem{"tipTag", "needs an object with a text"};
            return std::nullopt;
        });
}

const ShopUpgrade* ShopItemProperties::forSale() const {
    return ShopUpgrade::of(upgrade);
}

void ShopItemProperties::create() {
    const ShopUpgrade* sold = forSale();
    // With no upgrade there are no numbers to show, and both texts stay as the scene has them.
    if (!sold) return;
    if (hasText(tipTag))
        texts().show(*tipTag->text, text_keys::kShopTip,
                     {std::string("+").append(std::to_string(sold->tip))});
    showPrice();
}

// Asks the store at each call, so calling it again after a purchase replaces the price with the
// owned text. An upgrade not yet owned, priced at 50, reads "$50".
void ShopItemProperties::showPrice() {
    const ShopUpgrade* sold = forSale();
    if (!sold || !hasText(priceTag)) return;
    // A bought upgrade is not for sale again: its plate says so instead of a price.
    if (sold->ownedIn(prefs())) {
        // The owned wording comes from the language tables; the price below is written directly,
        // as it holds no words.
        texts().show(*priceTag->text, text_keys::kOwned);
        return;
    }
    // Appended: GCC 12 at -O3 sees an overlap in "text" + string that is not there.
    priceTag->text->text = std::string("$").append(std::to_string(sold->itemPrice));
}

}  // namespace bunstack

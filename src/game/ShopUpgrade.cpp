/*
 * Describes an upgrade's template fields, sells it against the store and checks a game's list of
 * upgrades. Ownership is a stored 1 under the item's key: sell() writes it and ownedIn() reads it
 * back. checkList() finds each entry's upgrade through of() and stops at the first problem.
 */
#include "game/ShopUpgrade.h"

#include <set>

#include "game/PrefsKeys.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"

namespace bunstack {

void ShopUpgrade::describe(platform::TypeBuilder<ShopUpgrade>& t) {
    t.name("ShopUpgrade")
        .required("itemIndex", &ShopUpgrade::itemIndex)
        .required("itemPrice", &ShopUpgrade::itemPrice)
        .required("tip", &ShopUpgrade::tip)
        .check([](const ShopUpgrade& u) -> std::optional<platform::FieldProblem> {
            if (u.itemIndex < 1) return platform::FieldProblem{"itemIndex", "must be 1 or more"};
            if (u.itemPrice < 0) return platform::FieldProblem{"itemPrice", "must not be below 0"};
            if (u.tip < 0) return platform::FieldProblem{"tip", "must not be below 0"};
            return std::nullopt;
        });
}

// Null both for a reference that leads to no object and for an object without a ShopUpgrade.
const ShopUpgrade* ShopUpgrade::of(const platform::ObjectRef& upgrade) {
    const platform::GameObject* o = upgrade.get();
    return o ? o->getBehaviour<ShopUpgrade>() : nullptr;
}

bool ShopUpgrade::ownedIn(const platform::PrefsStore& prefs) const {
    return prefs.getInt(prefs_keys::shopItemKey(itemIndex)) == 1;
}

bool ShopUpgrade::sell(platform::PrefsStore& store, int itemIndex, int price) {
    const std::string owned = prefs_keys::shopItemKey(itemIndex);
    // Ownership is tested before the money is touched, so buying an item again costs nothing.
    if (store.getInt(owned) == 1) return false;
    // The payment is the last step that can refuse, so the item is marked owned only once it is
    // paid for.
    if (!store.spendInt(prefs_keys::kPlayerMoney, price)) return false;
    store.setInt(owned, 1);
    return true;
}

std::optional<platform::FieldProblem> ShopUpgrade::checkList(
    const std::string& field, const std::vector<platform::ObjectRef>& upgrades,
    std::size_t places) {
    std::set<int> seen;
    for (std::size_t i = 0; i < upgrades.size(); ++i) {
        const std::string at = "entry " + std::to_string(i) + " ";
        const ShopUpgrade* u = of(upgrades[i]);
        if (!u) return platform::FieldProblem{field, at + "needs a template with a ShopUpgrade"};
        // Item numbers start at 1, so the last place is allowed: with 3 places item 3 fits and
        // item 4 is refused. A negative number turns huge in the cast and is refused too.
        if (static_cast<std::size_t>(u->itemIndex) > places) {
            return platform::FieldProblem{field, at + "is shop item " +
                                                     std::to_string(u->itemIndex) +
                                                     ", which has no place in additionalItems"};
        }
        if (!seen.insert(u->itemIndex).second) {
            return platform::FieldProblem{
                field, at + "names shop item " + std::to_string(u->itemIndex) + " again"};
        }
    }
    return std::nullopt;
}

}  // namespace bunstack

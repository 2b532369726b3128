#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace platform {
class PrefsStore;
}

namespace bunstack {

// One restaurant upgrade, described once in the upgrades template file: the shop sells it at its
// price and every payment in a game adds its tip while it is owned. The shop's cards and the game
// controller name these templates; neither repeats what is in them.
class ShopUpgrade : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<ShopUpgrade>& t);

    // The shop item's number, 1 or more: it is stored as bought under "shopItem-" and this
    // number, and the game shows its upgrade object at this place of `additionalItems`.
    int itemIndex = 0;
    int itemPrice = 0;
    int tip = 0;

    // The upgrade a template carries, or none.
    static const ShopUpgrade* of(const platform::ObjectRef& upgrade);
    bool ownedIn(const platform::PrefsStore& prefs) const;
    // The whole purchase of shop item `itemIndex` at `price`, decided on what `store` holds: not
    // owned yet and the money covers it, then the money is taken and the item owned. False when
    // the store says no; then it writes nothing. For PrefsStore::change(), which makes it all in
    // one transaction, so a second game buying the same item at once is refused, not charged.
    static bool sell(platform::PrefsStore& store, int itemIndex, int price);
    // For the game's check(): an entry that is not an upgrade template, a shop item named twice,
    // or one beyond the `places` the game has to show upgrades in.
    static std::optional<platform::FieldProblem> checkList(
        const std::string& field, const std::vector<platform::ObjectRef>& upgrades,
        std::size_t places);
};

}  // namespace bunstack

#pragma once

namespace platform {
class Behaviour;
class GameObject;
class ObjectRef;
class PrefsStore;
}  // namespace platform

namespace bunstack {

class MainGameController;
class ProductManager;

// When a served customer pays, what and how it shows: once its whole order is in (looked at in
// its late update), at most once, and one who wants a drink only for a whole order that was right
// and came in time. The money floats up from above its head, broken down into its parts.
class CustomerSettlement {
public:
    struct Payment {
        int price = 0;
        int tips = 0;
        int bonus = 0;
        int total = 0;
    };

    // Both parts of the order are in and nothing was paid yet.
    static bool isDue(bool mainOrderIn, bool sideRequestIn, bool hasPaid);
    // A customer without a drink walking out unpaid (out of patience, or served wrong first)
    // still pays for a right burger. One who wants a drink pays nothing once either part was
    // wrong, or once its patience ran out before the last part came; in the very frame it ran
    // out still counts. The frames are -1 until they happen.
    static bool earned(bool wantsADrink, bool partWasWrong, long wholeOrderFrame,
                       long patienceEndFrame);
    // The recipe's price, the tips of the game's shop upgrades owned now and the bonus for the
    // patience left after `waited` seconds: at the relaxed pace it counts on the normal patience.
    static Payment reckon(const ProductManager* recipe, const MainGameController* game,
                          const platform::PrefsStore& prefs, float patience, float normalPatience,
                          float waited);
    // Everything in the bubble has arrived: an empty bubble would only say nothing until it pops
    // away. Its place is kept, as the reach to what is held is measured from there.
    static void hideBubble(platform::GameObject* bubble);
    // The amount floats up from a copy of `moneyText`; the host hears of the payment.
    static void show(const platform::Behaviour& customer, const platform::ObjectRef& moneyText,
                     const Payment& paid);
};

}  // namespace bunstack

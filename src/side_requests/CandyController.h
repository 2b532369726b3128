#pragma once

#include "game/HandOverState.h"
#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"

namespace bunstack {

// The candy counter: a stock of candies for this game, handed out one at a time by a press on the
// jar. A candy given to a customer refills its patience. An empty stock shows a button that buys
// five more with the money made in this game. Switched off for the game when candy is not
// allowed.
class CandyController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<CandyController>& t);

    void create() override;
    void firstFrame() override;
    void frame() override;

    void managePlayerDrag();
    void updateAvailableCandies();
    void createCandy();
    platform::Sequence reactivate();
    void playSfx(const platform::SoundClip& clip);

    // How many candies one purchase brings, and the money this game must have made first.
    static constexpr int kCandiesPerPurchase = 5;
    static constexpr int kMoneyMadeBeforeBuying = 100;

    // Statics outlive the scene; the counter's creation resets both for each game.
    // A candy is being carried: raised by a new candy, lowered when it is let go.
    inline static bool& canDeliverCandy = HandOverState::canDeliverCandy;
    // The stock of this game: a purchase adds five, a candy given to a customer takes one.
    inline static int availableCandy = 0;
    static void candyGiven();

    // Scene data.
    int candyPrice = 20;
    platform::ObjectRef candyGO;
    platform::ObjectRef ingameCandyIcon;
    platform::ObjectRef availableCandyText;
    platform::ObjectRef buyMoreCandyBtn;
    platform::ObjectRef moneyText;
    platform::SoundClip itemPick;
    platform::SoundClip checkout;

private:
    void buyCandy();
    void showAvailability();
    int purchasePrice() const;
    bool canAfford() const;

    float delayTime = 0.25f;
    bool canCreate = true;
    bool canBuyCandy = false;
};

}  // namespace bunstack

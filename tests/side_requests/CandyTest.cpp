// The candy counter: its stock, the icon and buy button that show it, the purchase, and candy
// switched off for a game.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "SideWorld.h"

using namespace bunstack;
using namespace bunstack::testing;

namespace {

// The three readers below go through `w.counter`, so the counter must be placed before they are
// called.
float iconAlpha(SideWorld& w) {
    return w.counter->ingameCandyIcon->renderer->material.color.a;
}
std::string stockText(SideWorld& w) {
    return w.counter->availableCandyText->text->text;
}
bool buttonShown(SideWorld& w) {
    return w.counter->buyMoreCandyBtn->activeSelf();
}
// Where the finger presses to buy. The last test presses here too, to show that a switched-off
// counter sells nothing.
const Vec3 kBuyAt{7.6f, -2.35f, -0.15f};

}  // namespace

TEST(Candy, StockShowsInTextIconAndTheButtonOneFrameLate) {
    SideWorld w;
    w.openCorner();
    EXPECT_EQ(CandyController::availableCandy, 5);
    EXPECT_EQ(stockText(w), "x5");
    EXPECT_EQ(iconAlpha(w), 1.0f);
    EXPECT_FALSE(buttonShown(w));

    // The stock is a static number written directly here; text, icon and button catch up in the
    // frames that follow.
    CandyController::availableCandy = 0;
    w.step();
    EXPECT_EQ(stockText(w), "x0");
    EXPECT_EQ(iconAlpha(w), 0.5f);
    // Only the alpha is halved for an empty stock.
    EXPECT_EQ(w.counter->ingameCandyIcon->renderer->material.color.r, 0.9f) << "colour kept";
    EXPECT_FALSE(buttonShown(w)) << "one frame behind";
    w.step();
    EXPECT_TRUE(buttonShown(w));

    CandyController::availableCandy = 2;
    w.step();
    EXPECT_EQ(iconAlpha(w), 1.0f);
    // The lag holds in the other direction too: the button is still up in the first frame with
    // stock, and gone in the next.
    EXPECT_TRUE(buttonShown(w));
    w.step();
    EXPECT_FALSE(buttonShown(w));
}

TEST(Candy, PurchaseNeedsAHundredMadeAndFiveTimesThePrice) {
    struct Case {
        int price;
        int moneyMade;
        bool bought;
    };
    // A purchase charges five times the price. At 20 that is 100, so both conditions meet. At 30
    // it is 150, so 120 is enough for the first but not for the charge. At 10 it is 50, which 99
    // covers, yet 99 is still under the hundred.
    const Case cases[] = {
        {20, 99, false},
        {20, 100, true},
        {20, 250, true},
        // At another price both hold: 100 made, and at least what is charged.
        {30, 120, false},
        {30, 150, true},
        {10, 50, false},
        {10, 99, false},
        {10, 100, true},
        // A price too large to charge is never met.
        {INT_MAX / 2, INT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " a candy, " + std::to_string(c.moneyMade) +
                     " made");
        SideWorld w;
        // The price is set on the draft and again on the placed counter, so the two agree.
        w.counterDraft().candyPrice = c.price;
        w.counter = &w.place(w.counterDraft(), w.kCounterAt);
        w.counter->candyPrice = c.price;
        w.step();
        CandyController::availableCandy = 0;
        // Two frames: the first shows the empty stock, the second brings up the button.
        w.step(2);
        ASSERT_TRUE(buttonShown(w));
        MainGameController::totalMoneyMade = c.moneyMade;
        w.finger.press(kBuyAt);
        w.step();
        w.letGo();
        EXPECT_EQ(CandyController::availableCandy, c.bought ? 5 : 0);
        // With 250 made at a price of 20, 150 is left. A refusal takes nothing.
        EXPECT_EQ(MainGameController::totalMoneyMade,
                  c.bought ? c.moneyMade - 5 * c.price : c.moneyMade);
        EXPECT_EQ(w.linesContaining("Bought 5 candy!"), c.bought ? 1 : 0);
        EXPECT_EQ(w.counter->gameObject().sound->isPlaying(), c.bought);
        GameObject* price = w.named("PriceText");
        // The floating price appears only with a purchase, and the assert keeps a null pointer out
        // of the checks below.
        ASSERT_EQ(price != nullptr, c.bought);
        if (price) {
            EXPECT_EQ(price->getBehaviour<TextMeshController>()->myText,
                      "-$" + std::to_string(5 * c.price));
            // By the jar, where it can be read; it used to float up off the screen's edge.
            const Vec3 at = price->position();
            EXPECT_LT(std::abs(at.x - w.kCounterAt.x), 2.0f);
            EXPECT_LT(std::abs(at.y - w.kCounterAt.y), 1.0f);
            EXPECT_LT(at.z, w.kCounterAt.z) << "in front of the counter";
        }
        // The refilled stock takes the button away again; after a refusal the stock is still 0 and
        // the button stays.
        w.step();
        EXPECT_EQ(buttonShown(w), !c.bought);
    }
}

TEST(Candy, JarHandsOutOneCandyAtATimeWhileStockLasts) {
    SideWorld w;
    w.openCorner();
    w.finger.press(w.kCounterAt);
    w.step();
    GameObject* candy = w.named("DeliveryCandy");
    ASSERT_NE(candy, nullptr);
    EXPECT_EQ(candy->tag, "deliveryCandy");
    EXPECT_FALSE(candy->collider->enabled);
    EXPECT_EQ(candy->localScale, (Vec3{1.3f, 1.3f, 0.001f}));
    EXPECT_TRUE(CandyController::canDeliverCandy);
    // The candy counts as the item in hand, a flag kept by the ingredients' code.
    EXPECT_TRUE(IngredientsController::itemIsInHand);

    // Let go on no one: lost, and free.
    w.letGo();
    EXPECT_EQ(w.named("DeliveryCandy"), nullptr);
    EXPECT_FALSE(CandyController::canDeliverCandy);
    // Taking a candy from the jar does not lower the stock, so losing one costs nothing.
    EXPECT_EQ(CandyController::availableCandy, 5);

    // The second press comes well after the first, and now with nothing in stock.
    w.step(15);
    CandyController::availableCandy = 0;
    w.finger.press(w.kCounterAt);
    w.step();
    EXPECT_EQ(w.named("DeliveryCandy"), nullptr) << "empty stock";
}

TEST(Candy, SwitchedOffForTheGameTheCounterIsGoneFromItsFirstFrame) {
    SideWorld w;
    // Set before the counter is placed, so that it already holds in the counter's first frame.
    MainGameController::canUseCandy = false;
    w.openCorner();
    EXPECT_FALSE(w.counter->gameObject().activeInHierarchy());
    w.finger.press(w.kCounterAt);
    w.step();
    w.letGo();
    // Empty stock, 500 made and two frames to wait are what would bring up the button and allow a
    // purchase if the counter were there.
    CandyController::availableCandy = 0;
    MainGameController::totalMoneyMade = 500;
    w.step(2);
    w.finger.press(kBuyAt);
    w.step();
    EXPECT_EQ(w.named("DeliveryCandy"), nullptr);
    EXPECT_EQ(MainGameController::totalMoneyMade, 500);
    EXPECT_EQ(w.linesContaining("Bought"), 0);
}

// What a customer does with what it is handed: the recipe check, the payment, the wait for the
// drink, the reach tints and paying at most once.
#include <gtest/gtest.h>

#include "customers/CustomerPayment.h"
#include "customers/RecipeCheck.h"
#include "effects/TextMeshController.h"
#include "game/PrefsKeys.h"
#include "game/TextKeys.h"
#include "kitchen/PlateController.h"
#include "platform/TextCatalogue.h"
#include "side_requests/CandyController.h"
#include "side_requests/SideRequestsController.h"
#include "support/GameWorld.h"
#include "support/HostFakes.h"
#include "support/ShippedGame.h"
#include "support/ShippedTexts.h"

using namespace bunstack;
using namespace bunstack::testing;

namespace {

// A seated customer with a known order, a host that writes down its calls and a money text.
class Counter : public ::testing::Test {
protected:
    // The delivery flags and the money total are static, so values left by an earlier test in the
    // same process would leak into this one. Each test therefore starts with nothing deliverable
    // and a total of 0.
    void SetUp() override {
        PlateController::canDeliverOrder = false;
        CandyController::canDeliverCandy = false;
        SideRequestsController::canDeliverSideRequest = false;
        world.engine.setHost(&host);
        GameObject& text = world.engine.createTemplate("MoneyText");
        // The money text and its child line both need a text part of their own. Payments fill in
        // both, and breakdownText() reaches the child through the breakdownLine pointer set here.
        text.text.emplace();
        GameObject& line = world.engine.createTemplate("Breakdown", &text);
        line.text.emplace();
        text.addBehaviour<TextMeshController>().breakdownLine = &line;
        world.guestDraft().money3dText = &text;
        MainGameController::totalMoneyMade = 0;
        world.step();
    }

    // A seated customer that drew "Product-Plain" (price 100, recipe 1 2 1), with the drink
    // `sideRequest` (an index) or none for -1. Customers that drew otherwise are sent away.
    CustomerController& seated(int sideRequest = -1, float seatX = -5.0f) {
        // What a customer wants differs from one to the next, so this keeps letting customers in
        // until one fits. A misfit is destroyed at once so that it can't sit down, pay or count in
        // the test.
        for (int tries = 0; tries < 200; ++tries) {
            CustomerController& c = world.walkIn(seatX);
            const bool wantsDrink = field(c, "customerSideReq").get<int>() != -1;
            if (field(c, "customerNeeds") != 0 || field(c, "isOnlyAskingForDrink").get<bool>() ||
                wantsDrink != (sideRequest != -1)) {
                world.engine.destroy(&c.gameObject());
                continue;
            }
            // The loop only matched whether a drink is wanted, not which one. The index is fixed
            // here, so seated(1) gives drink 1 whatever was drawn; for -1 this changes nothing.
            setField(c, "customerSideReq", sideRequest);
            // Held items count as within reach only once the customer sits, so tests get it after
            // its walk to the seat.
            world.stepUntil([&] { return field(c, "isOnSeat").get<bool>(); }, 1000);
            return c;
        }
        // The method returns a reference and has nothing to return here, so it throws, which ends
        // the test with a message.
        throw std::runtime_error("no such customer came");
    }

    int money() const { return MainGameController::totalMoneyMade; }
    // Counts the calls written down since the fixture was built. The count is never reset, so a
    // test with several customers has to compare it with an earlier reading.
    int popCalls() const {
        int n = 0;
        for (const auto& call : host.calls)
            n += call.method == "ADShowPop" ? 1 : 0;
        return n;
    }
    // Gives the first money text found and an empty string when there is none. With two payments
    // on screen it can't tell them apart, so tests with several customers search the live objects
    // themselves.
    std::string floatingText() {
        for (GameObject* o : world.engine.liveObjects()) {
            if (auto* t = o->getBehaviour<TextMeshController>()) return t->myText;
        }
        return "";
    }
    std::string breakdownText() {
        for (GameObject* o : world.engine.liveObjects()) {
            auto* t = o->getBehaviour<TextMeshController>();
            // The pointer is checked first because a controller without a breakdown line would
            // otherwise be dereferenced.
            if (t && t->breakdownLine) return t->breakdownLine->text->text;
        }
        return "";
    }

    GameWorld world;
    // Must stay below world: members are built in the order they are declared, and this one takes
    // the log from world.
    RecordingHost host{world.engine.log()};
};

}  // namespace

// The rows cover the same ids in another order, a plate one id short, one with an extra id at the
// end and an empty plate. A check that compared only sorted ids, or only the first ids, would fail
// one of them.
TEST(RecipeCheck, OnlyTheSameIdsInTheSameOrderMatch) {
    const std::vector<int> recipe{1, 3, 2};
    const struct {
        std::vector<int> plate;
        bool right;
    } cases[] = {
        {{1, 3, 2}, true}, {{1, 2, 3}, false}, {{1, 3}, false}, {{1, 3, 2, 2}, false}, {{}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.plate));
        EXPECT_EQ(RecipeCheck::matches(c.plate, recipe), c.right);
    }
}

TEST(CustomerPayment, SpeedBonusRoundsHalvesToEvenAndMayBeNegative) {
    const struct {
        float patience, waited;
        int bonus;
    } cases[] = {{30, 12.5f, 18}, {30, 13.5f, 16}, {30, 32.5f, -2},    {30, 40, -10},
                 {30, 12.4f, 18}, {30, 12.6f, 17}, {3e9f, 0, INT_MAX}, {30, 3e9f, INT_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.patience) + " - " + std::to_string(c.waited));
        EXPECT_EQ(CustomerPayment::speedBonus(c.patience, c.waited), c.bonus);
    }
    // Adding 15 and 18 to INT_MAX would overflow a signed int, so the sum has to stop at the
    // limit.
    EXPECT_EQ(CustomerPayment::total(INT_MAX, 15, 18), INT_MAX) << "sums saturate";
    // 10 + 10 - 30: a total below zero is kept and not raised to 0.
    EXPECT_EQ(CustomerPayment::total(10, 10, -30), -10);
}

// The tips are the shipped upgrades' own: 2, 5 and 8 for shop items 1, 2 and 3.
TEST(CustomerPayment, TipsComeFromTheUpgradesOwnedNow) {
    testsupport::ShippedGame game;
    ASSERT_TRUE(game.open("Game-c#"));
    const auto& upgrades =
        game.engine.findWithTag("GameController")->getBehaviour<MainGameController>()->shopUpgrades;
    platform::PrefsStore& store = game.engine.prefs();
    EXPECT_EQ(CustomerPayment::tips(store, upgrades), 0);
    store.setInt(prefs_keys::shopItemKey(1), 1);
    store.setInt(prefs_keys::shopItemKey(3), 1);
    // Items 1 and 3 are owned, so the tips are 2 + 8.
    EXPECT_EQ(CustomerPayment::tips(store, upgrades), 10);
    store.setInt(prefs_keys::shopItemKey(2), 1);
    store.setInt(prefs_keys::shopItemKey(3), 2);  // only 1 means owned
    // Items 1 and 2 give 2 + 5. Item 3 now holds 2, which doesn't count as owned, so its 8 drops
    // out.
    EXPECT_EQ(CustomerPayment::tips(store, upgrades), 7);
    EXPECT_EQ(CustomerPayment::tips(store, {}), 0) << "a game that sells nothing tips nothing";
}

TEST_F(Counter, RightPlatePaysPriceTipsAndBonusOnce) {
    // The breakdown is checked word for word in two languages, which needs the shipped texts.
    testsupport::useShippedTexts(world.engine);
    // Shop items 1 and 3 are owned, which makes the tips 2 + 8 = 10 in the sums below.
    world.engine.prefs().setInt(prefs_keys::shopItemKey(1), 1);
    world.engine.prefs().setInt(prefs_keys::shopItemKey(3), 1);
    // The customer learns the upgrades from the game; a game without seats lets no one else in.
    world.controllerDraft().availableSeatForCustomers.clear();
    world.openGame();
    CustomerController& c = seated();
    // Served 12.5 s after it came in, with 30 s of patience: bonus 18.
    setField(c, "creationTime", world.engine.time().time() - 12.5f);
    // Payments are measured as a difference from here, so the test doesn't depend on what the
    // total held before the plate was handed over.
    const int before = money();
    c.receiveOrder({1, 2, 1});
    // Read straight after the call, without a step: a customer who wants no drink pays inside
    // receiveOrder itself.
    EXPECT_EQ(money() - before, 100 + 10 + 18);
    EXPECT_EQ(world.linesContaining("Order is correct."), 1);
    EXPECT_EQ(world.engine.log().lines().back(), "FinalMoney: 128");
    EXPECT_EQ(floatingText(), "$128");
    EXPECT_EQ(breakdownText(), "价格 100 + 小费 10 + 速度奖励 18")
        << "the parts beneath the amount";
    // The text is already on screen when the language changes, and it has to follow. It therefore
    // needs to keep its parts (100, 10, 18) and not just the finished sentence.
    world.engine.setLanguage("en");
    EXPECT_EQ(breakdownText(), "price 100 + tips 10 + speed 18");
    EXPECT_EQ(popCalls(), 1);
    // In these tests mood 2 goes with a paid order and mood 3 with a wrong one.
    EXPECT_EQ(field(c, "moodIndex"), 2);
    EXPECT_TRUE(field(c, "isLeaving").get<bool>());

    // Having paid, it takes another right plate on its way out but pays nothing more.
    c.receiveOrder({1, 2, 1});
    // A few frames pass so that a second payment made in a later update would show up too.
    world.step(5);
    EXPECT_EQ(money() - before, 128);
    EXPECT_EQ(popCalls(), 1);
    EXPECT_EQ(world.linesContaining("FinalMoney: "), 1);
}

namespace {

// Hands things over from inside a frame's updates, as the plate and the drinks do.
class Waiter : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<Waiter>& t) { t.name("Waiter"); }
    void frame() override {
        if (!act) return;
        // The action is taken out and the member cleared before the call, so it runs in one frame
        // only, and an action that sets a new one doesn't have it wiped afterwards. The explicit
        // nullptr is needed because a moved-from std::function is left in an unspecified state.
        auto now = std::move(act);
        act = nullptr;
        now();
    }
    std::function<void()> act;
};

}  // namespace

// What a customer walking out gets for what reaches it after it stopped waiting. Mended: one
// who wants a drink was paid for a right burger and drink that came after a wrong part or after
// its patience ran out (seed 8: a wrong cola, then the classic and the coffee, paid $154).
TEST_F(Counter, ALeavingCustomerIsPaidOnlyAsItsOrderDeserves) {
    using Hand = std::function<void(CustomerController&)>;
    // For rows where nothing is handed over before the patience is changed.
    const Hand nothing = [](CustomerController&) {};
    const Hand rightPlate = [](CustomerController& c) { c.receiveOrder({1, 2, 1}); };
    // The same three ids as the right plate in another order, so only the order makes it wrong.
    const Hand wrongPlate = [](CustomerController& c) { c.receiveOrder({1, 1, 2}); };
    // receiveSideRequest takes the drink's index plus one. The customers here want index 1, so 2
    // is the right drink and 1, meaning index 0, is a wrong one.
    const Hand rightDrink = [](CustomerController& c) { c.receiveSideRequest(2); };
    const Hand wrongDrink = [](CustomerController& c) { c.receiveSideRequest(1); };
    const Hand wholeOrder = [](CustomerController& c) {
        c.receiveOrder({1, 2, 1});
        c.receiveSideRequest(2);
    };
    enum class Order { Burger, BurgerAndDrink, DrinkOnly };
    // When the patience runs out: not at all, in the frame the last part comes, or a frame
    // before it.
    enum class Patience { Lasts, EndsThatFrame, EndedBefore };
    // Each row runs as follows: hand over first, let the patience end or not, hand over last, then
    // check the payment. The burger rows are paid even after a wrong plate or lost patience; the
    // rows with a drink are paid only if no part was wrong and the last one came no later than the
    // frame the walk out starts.
    const struct {
        const char* what;
        Order order;
        Hand first;
        Patience patience;
        Hand last;
        bool paid;
    } cases[] = {
        {"burger: a wrong plate, then the right one", Order::Burger, wrongPlate, Patience::Lasts,
         rightPlate, true},
        {"burger: out of patience, then the right plate", Order::Burger, nothing,
         Patience::EndedBefore, rightPlate, true},
        {"burger: the right plate as the patience ends", Order::Burger, nothing,
         Patience::EndsThatFrame, rightPlate, true},
        {"drink: a wrong drink, then the burger and the drink", Order::BurgerAndDrink, wrongDrink,
         Patience::Lasts, wholeOrder, false},
        {"drink: a wrong plate, then the burger and the drink", Order::BurgerAndDrink, wrongPlate,
         Patience::Lasts, wholeOrder, false},
        {"drink: the burger, a wrong drink, the right drink", Order::BurgerAndDrink,
         [](CustomerController& c) {
             // The right burger leaves the drink open, and the wrong drink then spoils the order,
             // so the right drink handed over later must not pay.
             c.receiveOrder({1, 2, 1});
             c.receiveSideRequest(1);
         },
         Patience::Lasts, rightDrink, false},
        {"drink only: a wrong drink, then the right one", Order::DrinkOnly, wrongDrink,
         Patience::Lasts, rightDrink, false},
        {"drink: out of patience, then the burger and the drink", Order::BurgerAndDrink, nothing,
         Patience::EndedBefore, wholeOrder, false},
        {"drink: the burger in time, the drink after the patience ran out", Order::BurgerAndDrink,
         rightPlate, Patience::EndedBefore, rightDrink, false},
        {"drink only: out of patience, then the drink", Order::DrinkOnly, nothing,
         Patience::EndedBefore, rightDrink, false},
        {"drink: the burger in time, the drink as the patience ends", Order::BurgerAndDrink,
         rightPlate, Patience::EndsThatFrame, rightDrink, true},
        {"drink: the drink in time, the burger as the patience ends", Order::BurgerAndDrink,
         rightDrink, Patience::EndsThatFrame, rightPlate, true},
        {"drink only: the drink as the patience ends", Order::DrinkOnly, nothing,
         Patience::EndsThatFrame, rightDrink, true},
    };
    // One waiter serves all the rows; it does nothing in frames where no action is set.
    Waiter& waiter = world.engine.createObject("Waiter").addBehaviour<Waiter>();
    // Compared at the end with the payment lines in the log, which catches a payment made outside
    // the moments the rows look at.
    int paidRows = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CustomerController& c = seated(k.order == Order::Burger ? -1 : 1);
        if (k.order == Order::DrinkOnly) {
            // seated() turns away customers who want only a drink, so one is made from a customer
            // wanting both. The burger is marked as fulfilled so that the drink alone completes
            // the order.
            setField(c, "isOnlyAskingForDrink", true);
            setField(c, "mainOrderIsFulfilled", true);
        }
        const int before = money();
        const int pops = popCalls();
        k.first(c);
        // Orders with a drink pay in the late update, so a frame has to pass before a payment made
        // too early could be seen.
        world.step();
        ASSERT_EQ(money(), before) << "nothing is paid before the last part";
        if (k.patience != Patience::Lasts) {
            // The drain empties it in one frame; the walk out starts in the next frame's steps,
            // after that frame's updates have handed things over.
            setField(c, "currentCustomerPatience", 0.0001f);
            world.step();
            ASSERT_FALSE(field(c, "isLeaving").get<bool>());
            // One more frame and the walk out has begun before the last part arrives. Without it,
            // the last part arrives in the updates of the very frame whose steps start the walk
            // out, which still counts as in time.
            if (k.patience == Patience::EndedBefore) world.step();
        }
        // Only set here; it runs during the next step. The captured references stay valid because
        // the action is used up within this round of the loop.
        waiter.act = [&] { k.last(c); };
        world.step();
        if (k.patience != Patience::Lasts) {
            // With the patience gone the customer leaves whether it was paid or not, which shows
            // that the row really met the moment it describes.
            ASSERT_TRUE(field(c, "isLeaving").get<bool>());
        }
        world.step(2);
        EXPECT_EQ(popCalls(), pops + (k.paid ? 1 : 0));
        if (k.paid) {
            // Only a lower bound, because the speed bonus depends on how long the customer took to
            // get here.
            EXPECT_GT(money(), before + 50);
            EXPECT_EQ(field(c, "moodIndex"), 2);
            ++paidRows;
        } else {
            EXPECT_EQ(money(), before);
        }
        // The same last part once more: it must neither pay a second time nor rescue an order that
        // was refused.
        waiter.act = [&] { k.last(c); };
        world.step(2);
        EXPECT_EQ(popCalls(), pops + (k.paid ? 1 : 0)) << "paid once at most";
        // The next row seats its customer at the same place, so this one has to be gone first.
        world.step(400);  // out of the door
    }
    EXPECT_EQ(world.linesContaining("FinalMoney: "), paidRows);
}

TEST_F(Counter, TwoServedCustomersBothPayAndANegativeBonusShowsAfterTheDollar) {
    CustomerController& first = seated(-1, -5.0f);
    CustomerController& second = seated(-1, -2.0f);
    // With 30 s of patience, 20 s of waiting gives a bonus of 10 and 140 s gives -110. No upgrades
    // are owned, so there are no tips.
    setField(first, "creationTime", world.engine.time().time() - 20.0f);
    setField(second, "creationTime", world.engine.time().time() - 140.0f);
    first.receiveOrder({1, 2, 1});
    second.receiveOrder({1, 2, 1});
    // The first pays 110 and the second -10, so the total ends at 100: a slow customer takes money
    // back out.
    EXPECT_EQ(money(), (100 + 10) + (100 - 110));
    EXPECT_EQ(popCalls(), 2);
    EXPECT_EQ(world.linesContaining("FinalMoney: -10"), 1);
    bool minusAfterDollar = false;
    // Two money texts are on screen and their order isn't fixed, so all of them are searched for
    // the negative one.
    for (GameObject* o : world.engine.liveObjects()) {
        if (auto* t = o->getBehaviour<TextMeshController>())
            minusAfterDollar |= t->myText == "$-10";
    }
    EXPECT_TRUE(minusAfterDollar);
    bool slowParts = false;
    for (GameObject* o : world.engine.liveObjects()) {
        auto* t = o->getBehaviour<TextMeshController>();
        // Only the slow customer's text is looked at; its parts are price, tips and bonus, kept as
        // separate strings.
        if (t && t->myText == "$-10")
            slowParts =
                t->breakdownLine->text->values == std::vector<std::string>{"100", "0", "-110"};
    }
    EXPECT_TRUE(slowParts) << "a slow customer's bonus shows its minus sign";
}

TEST_F(Counter, WrongDeliveriesSendItAwayUnpaid) {
    const struct {
        const char* what;
        int sideRequest;
        std::function<void(CustomerController&)> hand;
    } cases[] = {
        {"wrong plate", -1,
         [](CustomerController& c) {
             // The right ids in the wrong order.
             c.receiveOrder({1, 1, 2});
         }},
        {"wrong drink after a right plate", 0,
         [](CustomerController& c) {
             c.receiveOrder({1, 2, 1});
             // This customer wants drink index 0, which would be handed over as 1, so 2 is wrong
             // even though the plate was right.
             c.receiveSideRequest(2);
         }},
        {"right drink, then a wrong plate", 1,
         [](CustomerController& c) {
             c.receiveSideRequest(2);
             // The plate is one id short. The right drink handed over before it doesn't save the
             // order.
             c.receiveOrder({1, 2});
         }},
    };
    // The cross over the bubble, as the shipped customers have it.
    GameObject& cross = world.engine.createTemplate("WrongOrderCross");
    cross.renderer.emplace();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CustomerController& c = seated(k.sideRequest);
        const int before = money();
        // No cross may be there before the delivery, or finding one afterwards would prove
        // nothing.
        EXPECT_EQ(c.requestBubble->findChild("WrongOrderCross"), nullptr);
        k.hand(c);
        world.step(3);
        EXPECT_EQ(money(), before);
        EXPECT_EQ(field(c, "moodIndex"), 3);
        EXPECT_TRUE(field(c, "isLeaving").get<bool>());
        const GameObject* shown = c.requestBubble->findChild("WrongOrderCross");
        // Has to stop the test on failure, since the next line dereferences the pointer.
        ASSERT_NE(shown, nullptr) << "a wrong order is crossed out, not only shown by the face";
        EXPECT_TRUE(shown->activeInHierarchy());
        world.step(400);  // out of the door
    }
    // One line for each row: a wrong drink is logged with the same words as a wrong plate.
    EXPECT_EQ(world.linesContaining("Order is not correct."), 3);
    EXPECT_EQ(popCalls(), 0);
}

TEST_F(Counter, WithADrinkItPaysInTheLateUpdateAfterBothParts) {
    GameObject& plate = world.engine.createObject("Plate");
    plate.tag = "serverPlate";
    // Far below the counter, so the plate is out of reach until the test moves it.
    plate.setPosition({0, -40, 0});
    CustomerController& c = seated(1);
    c.receiveOrder({1, 2, 1});
    int drinks = 0;
    for (GameObject* picture : c.requestBubble->children()) {
        // The drink's picture is the one that carries a SideRequestMover. After the right plate
        // the other pictures are switched off and this one stays.
        const bool drink = picture->getBehaviour<SideRequestMover>() != nullptr;
        drinks += drink ? 1 : 0;
        if (picture->renderer) {
            EXPECT_EQ(picture->renderer->enabled, drink) << picture->name;
        }
    }
    EXPECT_EQ(drinks, 1) << "the bubble shows the drink only";
    world.step(3);
    EXPECT_EQ(money(), 0) << "no payment before the drink";

    // A frame's own updates call the receipt; the payment follows in that frame's late update.
    c.receiveSideRequest(2);
    // The call passes 2 while the log shows 1, because the log gives the index. Both ids agree, so
    // the drink is the right one.
    EXPECT_EQ(world.engine.log().lines().back(),
              c.gameObject().name + " received a side-request, ID: 1 - Original request ID was: 1");
    // The receipt only marks the drink as delivered; the money comes with the step below.
    EXPECT_EQ(money(), 0);
    for (GameObject* picture : c.requestBubble->children()) {
        if (picture->renderer) {
            EXPECT_FALSE(picture->renderer->enabled) << picture->name;
        }
    }
    EXPECT_TRUE(c.requestBubble->activeSelf()) << "shown until it pays";
    world.step();
    EXPECT_GT(money(), 100);
    EXPECT_EQ(popCalls(), 1);
    EXPECT_FALSE(c.requestBubble->activeSelf()) << "nothing is left to show in the bubble";
    world.step(3);
    // The late update runs again in each of these frames, and a finished order must not pay again.
    EXPECT_EQ(popCalls(), 1);

    // On its way out it still takes a plate held near where its bubble was.
    plate.setPosition(c.requestBubble->position() + Vec3{0, 0.9f, 0});
    // Reach to the plate is measured only while this flag is set.
    PlateController::canDeliverOrder = true;
    world.step();
    EXPECT_TRUE(c.isCloseEnoughToDelivery);
}

TEST_F(Counter, ACandyRefillsPatienceAndPaysNothing) {
    CustomerController& c = seated();
    world.step(500);
    // Makes sure patience has really drained; with a full bar the refill check below would pass
    // without a refill.
    ASSERT_LT(field(c, "currentCustomerPatience").get<float>(), 30.0f);
    c.receiveCandy();
    EXPECT_EQ(world.engine.log().lines().back(), c.gameObject().name + " received a candy!");
    EXPECT_EQ(field(c, "currentCustomerPatience").get<float>(), 30.0f);
    EXPECT_EQ(money(), 0);
}

TEST_F(Counter, HeldItemsDarkenTheCustomerWithinReach) {
    GameObject& plate = world.engine.createObject("Plate");
    plate.tag = "serverPlate";
    plate.setPosition({0, -40, 0});
    CustomerController& c = seated();
    GameObject& candy = world.engine.createObject("Candy");
    candy.tag = "deliveryCandy";
    const Vec3 body = c.gameObject().position();
    const Vec3 bubble = c.requestBubble->position();
    // The red channel stands for the whole tint: 1.0 is untinted and 0.5 is darkened.
    auto tint = [&] { return c.gameObject().renderer->material.color.r; };
    // Kept well away so that only the plate can decide the tint in the rows below.
    candy.setPosition(body + Vec3{50, 0, 0});

    // The plate's reach ends just before 1.0: 0.99 from the body is close, while exactly 1.0 is
    // not. The bubble counts as well as the body, so 0.9 from the bubble is enough.
    const struct {
        const char* what;
        bool plateFree;
        Vec3 platePos;
        bool close;
    } cases[] = {
        {"plate near the body", true, body + Vec3{0.99f, 0, 0}, true},
        {"plate near the bubble", true, bubble + Vec3{0, 0.9f, 0}, true},
        {"plate just out of reach", true, body + Vec3{0, -1.0f, 0}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        PlateController::canDeliverOrder = k.plateFree;
        plate.setPosition(k.platePos);
        world.step();
        EXPECT_EQ(c.isCloseEnoughToDelivery, k.close);
        EXPECT_FLOAT_EQ(tint(), k.close ? 0.5f : 1.0f);
    }
    // While the plate is locked the flag stays as last measured.
    plate.setPosition(body);
    world.step();
    // Sets the flag while the plate is still free, so that the check after locking it has a true
    // value to keep.
    ASSERT_TRUE(c.isCloseEnoughToDelivery);
    PlateController::canDeliverOrder = false;
    plate.setPosition(body + Vec3{30, 0, 0});
    world.step();
    EXPECT_TRUE(c.isCloseEnoughToDelivery);

    // A candy reaches from 2.0; its test runs after the plate's and sets the tint last.
    CandyController::canDeliverCandy = true;
    candy.setPosition(body + Vec3{1.9f, 0, 0});
    world.step();
    // The limit itself is outside: 1.9 is within reach and 2.0 is not.
    EXPECT_TRUE(c.isCloseEnoughToCandy);
    candy.setPosition(body + Vec3{2.0f, 0, 0});
    world.step();
    EXPECT_FALSE(c.isCloseEnoughToCandy);
    // The plate's flag is still true from before, yet the tint is back to 1.0 because the candy's
    // test has the last word.
    EXPECT_FLOAT_EQ(tint(), 1.0f);
}

// Mended: a customer still walking in across a seat took a drink or candy meant for the one
// sitting there. Until it sits it takes nothing and stays untinted; once seated it keeps the
// rules, also on its way out.
TEST_F(Counter, OnlySeatedCustomersAreWithinReach) {
    GameObject& plate = world.engine.createObject("Plate");
    plate.tag = "serverPlate";
    GameObject& candy = world.engine.createObject("Candy");
    candy.tag = "deliveryCandy";
    GameObject& drink = world.engine.createObject("Drink");
    drink.tag = "deliverySideRequest";
    PlateController::canDeliverOrder = true;
    CandyController::canDeliverCandy = true;
    SideRequestsController::canDeliverSideRequest = true;
    CustomerController& c = world.walkIn(5.0f);
    // The customer needs an open drink request, or a held drink would have nothing to match.
    setField(c, "customerSideReq", 0);
    // The customer moves between frames, so the three things have to be put on it again before
    // each step. Left where they were, they could be out of reach simply because it walked on.
    auto holdAllAtTheCustomer = [&] {
        for (GameObject* held : {&plate, &candy, &drink})
            held->setPosition(c.gameObject().position());
    };
    auto reached = [&] {
        return c.isCloseEnoughToDelivery || c.isCloseEnoughToCandy || c.isCloseEnoughToSideRequest;
    };
    for (int frame = 0; frame < 60; ++frame) {
        holdAllAtTheCustomer();
        world.step();
        // Guards the loop: if the customer sat down within these 60 frames, the checks below would
        // be testing the wrong state.
        ASSERT_FALSE(field(c, "isOnSeat").get<bool>());
        EXPECT_FALSE(reached()) << frame;
        EXPECT_FLOAT_EQ(c.gameObject().renderer->material.color.r, 1.0f) << frame;
    }
    world.stepUntil([&] { return field(c, "isOnSeat").get<bool>(); }, 1000);
    // The customer has walked on since the loop, so the things are brought to it once more.
    holdAllAtTheCustomer();
    world.step();
    EXPECT_TRUE(c.isCloseEnoughToDelivery && c.isCloseEnoughToCandy &&
                c.isCloseEnoughToSideRequest);
    EXPECT_FLOAT_EQ(c.gameObject().renderer->material.color.r, 0.5f);
    // A wrong plate is the quickest way to send it off; it is still near enough to the seat for
    // the walk out to be under way 30 steps later.
    c.receiveOrder({3, 3, 3});
    world.step(30);
    ASSERT_TRUE(field(c, "isLeaving").get<bool>());
    holdAllAtTheCustomer();
    world.step();
    EXPECT_TRUE(reached()) << "walking out, it still takes what it is handed";
}

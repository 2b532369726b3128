// Drinks and candy reaching customers: who takes a drink or a candy let go among several, what
// happens to a brewed cup handed over, and what a customer that wants no drink does.
#include <gtest/gtest.h>

#include <vector>

#include "SideWorld.h"

using namespace bunstack;
using namespace bunstack::testing;

namespace {

constexpr int kNoDrink = -1;
constexpr int kCola = 0;    // side-request ID 1
constexpr int kCoffee = 1;  // side-request ID 2

// A customer seated at x on the counter that wants the given side request (or none).
CustomerController& seated(SideWorld& w, float x, int wants) {
    CustomerController& c = w.walkIn(x);
    setField(c, "customerSideReq", wants);
    c.gameObject().setPosition({x, 0.8f, 0.2f});
    return c;
}

int receipts(SideWorld& w, const CustomerController& c, const std::string& what) {
    return w.linesContaining(c.gameObject().name + " received a " + what);
}

// Carries a brewed cup from the machine to `to`.
void brewAndCarry(SideWorld& w, const Vec3& to) {
    w.drag(w.kCoffeeAt, w.kMachineAt);
    w.step(260);
    w.drag(w.kMachineAt + SideRequestMover::kBrewingSeat, to);
}

}  // namespace

TEST(Delivery, DrinkGoesToTheNewestCloseCustomerThatWantsOne) {
    struct Case {
        const char* what;
        std::vector<int> wants;  // oldest first, all close to the drop
        int receiver;            // index, or -1 for none
    };
    const Case cases[] = {
        {"two that want one", {kCola, kCola}, 1},
        {"the newer wants none", {kCola, kNoDrink}, 0},
        {"none wants one", {kNoDrink, kNoDrink}, -1},
        {"one that wants another drink", {kCoffee}, 0},
    };
    const Vec3 drop{-4.5f, 0.5f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SideWorld w;
        w.openCorner();
        std::vector<CustomerController*> customers;
        for (std::size_t i = 0; i < c.wants.size(); ++i)
            customers.push_back(&seated(w, -5.0f + static_cast<float>(i), c.wants[i]));
        w.step();
        w.drag(w.kColaAt, drop);
        for (std::size_t i = 0; i < customers.size(); ++i) {
            EXPECT_EQ(receipts(w, *customers[i], "side-request"),
                      static_cast<int>(i) == c.receiver ? 1 : 0)
                << i;
        }
        EXPECT_EQ(w.named("SideRequest-Cola"), nullptr) << "gone in every case";
        EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    }
}

TEST(Delivery, BrewedCupHandedOverLingersAMomentAndFreesTheMachine) {
    SideWorld w;
    w.openCorner();
    CustomerController& c = seated(w, -5.0f, kCoffee);
    brewAndCarry(w, {-5.0f, 0.5f, 0.0f});
    EXPECT_EQ(receipts(w, c, "side-request"), 1);
    EXPECT_EQ(w.linesContaining("Order is not correct."), 0);
    EXPECT_TRUE(field(c, "sideRequestIsFulfilled").get<bool>());
    EXPECT_TRUE(w.machine->isEmpty);
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    ASSERT_NE(w.cup(), nullptr) << "still there for 0.05 s";
    w.step(3);
    EXPECT_EQ(w.cup(), nullptr);
    EXPECT_EQ(receipts(w, c, "side-request"), 1) << "handed over once";
}

TEST(Delivery, BrewedCupLetGoOnACustomerThatWantsNoDrinkGoesBack) {
    SideWorld w;
    w.openCorner();
    CustomerController& c = seated(w, -5.0f, kNoDrink);
    brewAndCarry(w, {-5.0f, 0.5f, 0.0f});
    w.step();
    EXPECT_EQ(receipts(w, c, "side-request"), 0);
    ASSERT_NE(w.cup(), nullptr);
    EXPECT_EQ(w.cup()->gameObject().position().x,
              w.kMachineAt.x + SideRequestMover::kWaitingSeat.x);
    EXPECT_FALSE(w.machine->isEmpty);
}

TEST(Delivery, CandyGoesToTheNewestCloseCustomerAndRefillsItsPatience) {
    SideWorld w;
    w.openCorner();
    CustomerController& older = seated(w, -5.0f, kNoDrink);
    CustomerController& newer = seated(w, -4.0f, kNoDrink);
    w.step(400);  // both have waited a while
    const float full = newer.customerPatience;
    ASSERT_LT(field(newer, "currentCustomerPatience").get<float>(), full);
    w.drag(w.kCounterAt, {-4.5f, 0.5f, 0.0f});
    EXPECT_EQ(receipts(w, older, "candy!"), 0);
    EXPECT_EQ(receipts(w, newer, "candy!"), 1);
    EXPECT_NEAR(field(newer, "currentCustomerPatience").get<float>(), full, 0.05f);
    EXPECT_EQ(CandyController::availableCandy, 4);
    EXPECT_EQ(w.named("DeliveryCandy"), nullptr);

    // Three given, one dropped on no one.
    for (int i = 0; i < 2; ++i) {
        w.step(15);
        w.drag(w.kCounterAt, {-4.5f, 0.5f, 0.0f});
    }
    w.step(15);
    w.drag(w.kCounterAt, {0.0f, 3.5f, 0.0f});
    EXPECT_EQ(CandyController::availableCandy, 2);
}

// The plate: dragged loaded onto a customer or over the bin, what each release does, the short
// lock after each return and the bin's door.
#include "Kitchen.h"

using namespace bunstack;
using namespace bunstack::testing;

namespace {

// Fixture for the plate tests. loadTwoBuns fills the plate, seated supplies a customer to deliver
// to, and judged tells whether that customer took the delivery.
class Plate : public Kitchen {
protected:
    // Steps 60 before each bun and again after the second, so the caller starts with a settled
    // plate. The ASSERT ends only this helper when it fails; the calling test runs on.
    void loadTwoBuns() {
        for (int i = 0; i < 2; ++i) {
            step(60);
            dragAndDrop(kBunBoxAt, kPlateAt);
        }
        ASSERT_EQ(queue().size(), 2u);
        step(60);
    }
    // Steps the world until the customer's own isOnSeat field turns true, with 1000 as the bound
    // so a customer who never sits cannot hang the test.
    CustomerController& seated(float x) {
        CustomerController& c = world.walkIn(x);
        world.stepUntil([&] { return field(c, "isOnSeat").get<bool>(); }, 1000);
        return c;
    }
    // Reads isLeaving, which the tests take as the sign that a delivery reached this customer.
    bool judged(const CustomerController& c) { return field(c, "isLeaving").get<bool>(); }
};

}  // namespace

TEST_F(Plate, AnEmptyPlateDoesNotMove) {
    press(kPlateAt);
    dragTo(kPlateAt + Vec3{2, 2, 0});
    EXPECT_EQ(plate->position(), kPlateAt);
    lift();
    EXPECT_EQ(world.linesContaining("Back to where we belong"), 0);
}

// Each row places customer, bin and release point, then checks the moment of release, the step
// after it and the log. Customer and bin in reach together must give the customer's result, with
// no $15 charge.
TEST_F(Plate, EachReleaseEndsAsTheTableSays) {
    const struct {
        const char* what;
        bool customer, bin;
        bool served, emptied;
        int money;
    } cases[] = {
        {"at a customer", true, false, true, true, 0},
        // Mended: the delivery empties the plate; an empty plate costs nothing at the bin.
        {"at a customer beside the bin", true, true, true, true, 0},
        {"over the bin", false, true, false, true, -15},
        {"anywhere else", false, false, false, false, 0},
    };
    // Rows seat their customers at x = -6, -3.5, -1 and 1.5.
    float seatX = -6.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The total is static and outlives a row, so the bin row's -15 would otherwise carry over.
        MainGameController::totalMoneyMade = 0;
        CustomerController& customer = seated(seatX);
        seatX += 2.5f;
        const Vec3 atCustomer = customer.gameObject().position() + Vec3{0.3f, 0, 0};
        const Vec3 away{2.0f, 1.0f, 0.0f};
        // For the shared row the bin sits 1.5 below the release point, inside its 2.0 reach; for
        // the bin row it lies exactly under it.
        bin->setPosition(c.bin ? (c.customer ? atCustomer + Vec3{0, -1.5f, 0} : away) : kBinAt);
        loadTwoBuns();
        // Remembers where this row's log begins, so earlier rows' lines are not compared.
        const int lines = static_cast<int>(world.engine.log().lines().size());

        press(kPlateAt);
        dragTo(c.customer ? atCustomer : away);
        EXPECT_FLOAT_EQ(plate->renderer->material.color.a, 0.5f);
        EXPECT_EQ(tagged("deliveryQueueItem").front()->parent(), plate);
        step();  // the reach flags follow the plate
        lift();
        // The customer's verdict and the queue must change within the release itself; the item
        // objects are counted one step later.
        EXPECT_EQ(judged(customer), c.served);
        EXPECT_EQ(queue().empty(), c.emptied);
        step();
        EXPECT_EQ(tagged("deliveryQueueItem").size(), c.emptied ? 0u : 2u);
        EXPECT_EQ(MainGameController::totalMoneyMade, c.money);
        EXPECT_EQ(floatingText() == "- $15", c.money != 0);
        EXPECT_EQ(plate->position(), kPlateAt);
        EXPECT_FLOAT_EQ(plate->renderer->material.color.a, 1.0f);

        std::vector<std::string> said(world.engine.log().lines().begin() + lines,
                                      world.engine.log().lines().end());
        std::erase_if(said, [](const std::string& l) {
            return l.find("Delivery Items") == std::string::npos &&
                   l.find("Back to") == std::string::npos;
        });
        // Order matters: the items are reported before the plate returns. Emptying into the bin
        // reports no items.
        const std::vector<std::string> expected =
            c.served
                ? std::vector<std::string>{"Delivery Items ID 0 = 1", "Delivery Items ID 1 = 1",
                                           "Back to where we belong"}
                : std::vector<std::string>{"Back to where we belong"};
        EXPECT_EQ(said, expected);

        // Clear the plate and the customer for the next row.
        if (!c.emptied) {
            // Only a row that kept its load needs this: loadTwoBuns demands exactly two entries in
            // the static queue.
            MainGameController::deliveryQueueItems = 0;
            MainGameController::deliveryQueueItemsContent.clear();
            for (GameObject* item : tagged("deliveryQueueItem"))
                world.engine.destroy(item);
        }
        world.engine.destroy(&customer.gameObject());
        step(20);
    }
}

TEST_F(Plate, TheLastCustomerListedWithinReachTakesThePlate) {
    CustomerController& first = seated(-2.0f);
    CustomerController& second = seated(-1.2f);
    loadTwoBuns();
    press(kPlateAt);
    // With customers at -2.0 and -1.2 the plate hangs at -1.6, 0.4 from each, so distance cannot
    // decide who is served.
    dragTo(second.gameObject().position() + Vec3{-0.4f, 0, 0});
    step();
    ASSERT_TRUE(first.isCloseEnoughToDelivery);
    ASSERT_TRUE(second.isCloseEnoughToDelivery);
    lift();
    EXPECT_FALSE(judged(first));
    EXPECT_TRUE(judged(second));
}

TEST_F(Plate, AfterAReturnThePlateIsLockedForAQuarterSecondAndTheBinKeepsItsDoor) {
    loadTwoBuns();
    press(kPlateAt);
    // The bin measures before the drag moves the plate: its door shows the frame before.
    dragTo(kBinAt + Vec3{1.5f, 0, 0});
    step();
    EXPECT_EQ(door(), "trash_open") << "the plate within 2.0 of the bin";
    // Exactly 2.0 away already counts as out of reach.
    dragTo(kBinAt + Vec3{2.0f, 0, 0});
    step();
    EXPECT_EQ(door(), "trash_closed");
    dragTo(kPlateAt + Vec3{0, 3, 0});
    lift();
    ASSERT_FALSE(PlateController::canDeliverOrder);

    // Locked: the bin keeps the door it showed, presses do not move the plate.
    plate->setPosition(kBinAt);
    step();
    EXPECT_EQ(door(), "trash_closed");
    plate->setPosition(kPlateAt);
    press(kPlateAt);
    dragTo(kPlateAt + Vec3{1, 1, 0});
    EXPECT_EQ(plate->position(), kPlateAt);
    lift();
    // More than 5 proves the lock lasts a while, and the limit of 30 bounds the wait.
    EXPECT_GT(world.stepUntil([] { return PlateController::canDeliverOrder; }, 30), 5);
    press(kPlateAt);
    dragTo(kPlateAt + Vec3{1, 1, 0});
    EXPECT_NE(plate->position(), kPlateAt);
    lift();
    EXPECT_EQ(queue().size(), 2u) << "let go nowhere, it comes back loaded";
}

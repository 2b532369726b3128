// Handing a carried thing over: who is within reach, and who takes it when it is let go.
#include <gtest/gtest.h>

#include <vector>

#include "game/HandOver.h"
#include "game/HandOverTaker.h"
#include "platform/Engine.h"

using bunstack::HandOver;
using bunstack::HandOverTaker;
using Item = HandOver::Item;

namespace {

// A taker whose reach is set by the test, one flag per kind of item.
class Taker : public HandOverTaker {
public:
    static void describe(platform::TypeBuilder<Taker>& t) { t.name("HandOverTestTaker"); }
    // Anything that is neither a plate nor a side request falls through to the candy flag.
    bool withinReachOf(Item item) const override {
        return item == Item::Plate ? plate : item == Item::SideRequest ? drink : candy;
    }
    // The receiving methods do nothing: these tests only ask who would take the item and never
    // hand one over.
    void receiveOrder(const std::vector<int>&) override {}
    void receiveSideRequest(int) override {}
    void receiveCandy() override {}
    // All flags start false, so a taker is out of reach until a test says otherwise.
    bool plate = false;
    bool drink = false;
    bool candy = false;
};

// Something else on a customer's object, before its taker.
class Bystander : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<Bystander>& t) { t.name("HandOverTestBystander"); }
};

}  // namespace

TEST(HandOver, ReachIsStrictlyNearerAndTheCandyIgnoresTheBubble) {
    struct Case {
        Item item;
        float fromBody;
        float fromBubble;
        bool within;
    };
    const Case cases[] = {
        {Item::Plate, 0.99f, 5.0f, true},       {Item::Plate, 1.0f, 5.0f, false},
        {Item::Plate, 5.0f, 0.99f, true},       {Item::Plate, 5.0f, 1.0f, false},
        {Item::SideRequest, 1.99f, 5.0f, true}, {Item::SideRequest, 2.0f, 2.0f, false},
        {Item::SideRequest, 5.0f, 1.99f, true}, {Item::Candy, 1.99f, 5.0f, true},
        {Item::Candy, 2.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HandOver::withinReach(c.item, c.fromBody, c.fromBubble), c.within)
            << static_cast<int>(c.item) << " at " << c.fromBody << " / " << c.fromBubble;
    }
}

TEST(HandOver, TheLastTakerWithinReachOfThatItemTakesIt) {
    platform::Engine engine;
    platform::GameObject& plain = engine.createObject("no taker");
    platform::GameObject& first = engine.createObject("first");
    Taker& a = first.addBehaviour<Taker>();
    platform::GameObject& second = engine.createObject("second");
    // Added before the taker, so a search that looked only at the first behaviour would miss b.
    second.addBehaviour<Bystander>();
    Taker& b = second.addBehaviour<Taker>();
    platform::GameObject& third = engine.createObject("third");
    Taker& c = third.addBehaviour<Taker>();
    // Holds an empty slot and an object without a taker, both of which must be passed over.
    const std::vector<platform::GameObject*> customers{&first, nullptr, &plain, &second, &third};

    // For the plate both a and b are in reach and b stands later, so b takes it. The third object
    // comes last of all but has no plate flag, so position alone does not win.
    a.plate = b.plate = true;
    b.candy = true;
    c.drink = true;
    EXPECT_EQ(HandOver::receiver(customers, Item::Plate), &b) << "the later of two in reach";
    EXPECT_EQ(HandOver::receiver(customers, Item::Candy), &b) << "found past another behaviour";
    EXPECT_EQ(HandOver::receiver(customers, Item::SideRequest), &c);
    // Reach is asked afresh on each call, so clearing the flag leaves nobody for the same list.
    c.drink = false;
    EXPECT_EQ(HandOver::receiver(customers, Item::SideRequest), nullptr) << "nobody in reach";
    EXPECT_EQ(HandOver::receiver({}, Item::Plate), nullptr);
}

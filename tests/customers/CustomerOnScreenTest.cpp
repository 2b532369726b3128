// How customers and their money look on the shipped counter: who is drawn over whom, and where a
// payment's amount floats.
#include <gtest/gtest.h>

#include <optional>

#include "customers/CustomerController.h"
#include "effects/OnStage.h"
#include "effects/TextMeshController.h"
#include "game/MainGameController.h"
#include "platform/DrawList.h"
#include "support/GameWorld.h"
#include "support/ShippedGame.h"

using namespace bunstack;
using namespace bunstack::testing;

namespace {

const GameObject* customerOf(const GameObject* o) {
    for (; o; o = o->parent()) {
        if (o->getBehaviour<CustomerController>()) return o;
    }
    return nullptr;
}

bool underHud(const GameObject* o) {
    for (; o; o = o->parent()) {
        if (o->name == "Hud") return true;
    }
    return false;
}

}  // namespace

// A minute of freeplay, in which customers walk in past seated ones and walk out past them: every
// frame, whatever a walking customer shows is drawn before any seated customer and the HUD.
TEST(CustomersOnScreen, WalkingCustomersAreDrawnBehindTheSeatedOnesAndTheHud) {
    testsupport::ShippedGame game(6);
    ASSERT_TRUE(game.open("Game-c#"));
    platform::DrawList list;
    int framesWithBoth = 0;
    int framesLeavingPastSeated = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        game.step();
        list.build(game.engine);
        std::optional<std::size_t> lastWalking;
        std::optional<std::size_t> firstSeatedOrHud;
        bool leaving = false;
        for (std::size_t i = 0; i < list.items().size(); ++i) {
            const GameObject* item = list.items()[i].object;
            const GameObject* customer = customerOf(item);
            const auto* c = customer ? customer->getBehaviour<CustomerController>() : nullptr;
            // Seated: arrived, and not yet walked on past its seat on the way out.
            const bool seated = c && field(*c, "isOnSeat").get<bool>() &&
                                customer->position().x < c->destination.x + 0.1f;
            const bool walking = c && !seated;
            const bool hud = underHud(item);
            if (walking) {
                lastWalking = i;
                leaving |= field(*c, "isLeaving").get<bool>();
            }
            if ((seated || hud) && !firstSeatedOrHud) firstSeatedOrHud = i;
        }
        if (!lastWalking || !firstSeatedOrHud) continue;
        ++framesWithBoth;
        framesLeavingPastSeated += leaving ? 1 : 0;
        ASSERT_LT(*lastWalking, *firstSeatedOrHud)
            << "frame " << frame << ": " << list.items()[*lastWalking].object->path() << " over "
            << list.items()[*firstSeatedOrHud].object->path();
    }
    EXPECT_GT(framesWithBoth - framesLeavingPastSeated, 100) << "walking in past the seated";
    EXPECT_GT(framesLeavingPastSeated, 50) << "walking out past the seated";
}

// Paid at the leftmost and the rightmost seat, the amount and the line of its parts float up
// from above the customer's head, never over its face, and never leave the stage.
TEST(CustomersOnScreen, APaymentFloatsAboveTheFaceAndOnTheStage) {
    for (const int seat : {0, 3}) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        testsupport::ShippedGame game(6);
        ASSERT_TRUE(game.open("Game-c#"));
        auto& controller =
            *game.engine.findWithTag("GameController")->getBehaviour<MainGameController>();
        controller.createCustomer(seat);
        CustomerController* c = nullptr;
        for (GameObject* o : game.engine.findAllWithTag("customer")) {
            if (o->getBehaviour<CustomerController>()->mySeat == seat)
                c = o->getBehaviour<CustomerController>();
        }
        ASSERT_NE(c, nullptr);
        for (int i = 0; i < 1000 && !field(*c, "isOnSeat").get<bool>(); ++i)
            game.step();
        ASSERT_TRUE(field(*c, "isOnSeat").get<bool>());

        if (!field(*c, "isOnlyAskingForDrink").get<bool>())
            c->receiveOrder(field(*c, "productIngredientsIDs").get<std::vector<int>>());
        const int drink = field(*c, "customerSideReq").get<int>();
        if (drink != -1) c->receiveSideRequest(drink + 1);
        game.step();
        ASSERT_EQ(field(*c, "moodIndex"), 2) << "paid";

        GameObject* text = nullptr;
        for (GameObject* o : game.engine.liveObjects()) {
            if (o->getBehaviour<TextMeshController>()) text = o;
        }
        ASSERT_NE(text, nullptr);
        const platform::ObjectRef money = text->ref();
        const OnStage::Box stage = OnStage::stage(game.engine.camera());
        // The top of the head in the customers' art, above their middle.
        const float headTop = c->gameObject().position().y + 0.55f;
        int frames = 0;
        for (; money; ++frames) {
            const OnStage::Box box = OnStage::textBox(*money);
            ASSERT_FALSE(box.empty());
            EXPECT_GE(box.bottom, headTop) << "frame " << frames;
            EXPECT_GE(box.left, stage.left) << "frame " << frames;
            EXPECT_LE(box.right, stage.right) << "frame " << frames;
            EXPECT_LE(box.top, stage.top) << "frame " << frames;
            game.step();
        }
        EXPECT_GT(frames, 100) << "it floated for its time";
    }
}

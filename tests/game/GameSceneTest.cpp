// The game scene as shipped: its data makes a playable first level, and a seeded run repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/PrefsKeys.h"
#include "side_requests/CandyController.h"
#include "support/GameWorld.h"
#include "support/ShippedGame.h"

using namespace bunstack;
using namespace bunstack::testing;
using Game = MainGameController;

namespace {

// Opens the scene the game ships with and checks that its data fits the rules the code relies on,
// then plays a minute of it twice. The lookup helper fetches a behaviour from an object reference
// and throws when it is missing, so broken data fails the test at that point. The area helpers
// turn texts, colliders and upgrades into flat rectangles, so that covering can be tested as
// overlap. The log is the record of a run: customers' names are read from it, and two runs are
// compared line by line.
template <class T>
const T& on(const platform::ObjectRef& ref) {
    const T* b = ref ? ref->getBehaviour<T>() : nullptr;
    if (!b) throw std::runtime_error("missing behaviour");
    return *b;
}

// Takes the text in front of either order phrase as the customer's name, so it relies on such
// lines starting with the name. Names come out in order of arrival because the log is read from
// top to bottom.
std::vector<std::string> arrivalNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const auto& line : lines) {
        for (const char* said : {" would like a ", " only wants a drink!"}) {
            const auto at = line.find(said);
            if (at != std::string::npos) names.push_back(line.substr(0, at));
        }
    }
    return names;
}

// What an object shows or takes a press on, as a rectangle on the counter's plane.
struct Area {
    float left, right, bottom, top;
    bool overlaps(const Area& o) const {
        // The comparisons are strict, so areas that merely touch do not overlap: with one ending
        // at x = 2 and the next starting there, 2 < 2 is false.
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// Depth is left out: z plays no part, so two things at different depths still count as covering
// each other.
Area around(const Vec3& centre, float width, float height) {
    return {centre.x - width / 2, centre.x + width / 2, centre.y - height / 2,
            centre.y + height / 2};
}

// A line of text, a generous guess at its width: each character as wide as the line is high.
Area textArea(const GameObject& o) {
    const float height = o.text->characterSize * o.lossyScale().y;
    // A text of four characters, each 0.5 high, is taken to be 2 wide. Guessing too wide is the
    // careful side here, since it can report a cover that is not there but hardly miss a real one.
    const float width = height * static_cast<float>(o.text->text.size());
    Vec3 centre = o.position();
    // A left-anchored text starts at its position, so its middle lies half a width to the right; a
    // right-anchored one is the mirror of that. Any other anchor is taken as centred across.
    if (o.text->anchor == platform::TextAnchor::Left) centre.x += width / 2;
    if (o.text->anchor == platform::TextAnchor::Right) centre.x -= width / 2;
    return around(centre, width, height);
}

// The object must have a collider, which the caller checks. Its centre is an offset in the
// object's own units, so it is scaled before it is added: 0.5 at a scale of 2 moves the area by 1.
// Rotation is not taken into account.
Area colliderArea(const GameObject& o) {
    const Vec3 scale = o.lossyScale();
    const Vec3 centre =
        o.position() + Vec3{o.collider->center->x * scale.x, o.collider->center->y * scale.y, 0.0f};
    return around(centre, o.collider->size->x * scale.x, o.collider->size->y * scale.y);
}

}  // namespace

TEST(ShippedGameScene, NoBoughtUpgradeStandsOverATextOrSomethingToPress) {
    testsupport::ShippedGame game;
    // The purchases are stored before the scene opens, because a new game decides while it is set
    // up which upgrades to show.
    for (int item = 1; item <= 3; ++item)
        game.engine.prefs().setInt(bunstack::prefs_keys::shopItemKey(item), 1);
    ASSERT_TRUE(game.open("Game-c#"));
    game.step(5);
    // An empty jar brings out its buy button.
    CandyController::availableCandy = 0;
    game.step(3);
    const Game& c = *game.engine.findWithTag("GameController")->getBehaviour<Game>();
    ASSERT_EQ(c.additionalItems.size(), 3u);
    for (const auto& upgrade : c.additionalItems) {
        SCOPED_TRACE(upgrade->name);
        ASSERT_TRUE(upgrade->activeInHierarchy());
        const Vec3 scale = upgrade->lossyScale();
        // The scale is used directly as width and height, which takes the upgrade's picture to be
        // one unit wide and high before scaling.
        const Area shown = around(upgrade->position(), scale.x, scale.y);
        int looked = 0;
        for (GameObject* o : game.engine.liveObjects()) {
            // Hidden objects cannot be covered, and the upgrade itself would overlap its own area
            // if it had a text or a collider.
            if (!o->activeInHierarchy() || o == upgrade.get()) continue;
            if (o->text) {
                ++looked;
                EXPECT_FALSE(shown.overlaps(textArea(*o))) << "covers the text of " << o->path();
            }
            if (o->collider && o->collider->enabled) {
                ++looked;
                EXPECT_FALSE(shown.overlaps(colliderArea(*o))) << "covers " << o->path();
            }
        }
        // Guards against an empty pass: without enough texts and colliders to compare, the checks
        // above would hold without testing anything. An object with both counts twice.
        EXPECT_GT(looked, 10);
    }
}

TEST(ShippedGameScene, IsAFirstLevelWithEverythingTheGameNeeds) {
    testsupport::ShippedGame game;
    ASSERT_TRUE(game.open("Game-c#"));
    Game& c = *game.engine.findWithTag("GameController")->getBehaviour<Game>();
    ASSERT_TRUE(c.gameObject().sound.has_value());

    // Four seats in a row to the right of the door, far enough apart for their bubbles.
    ASSERT_EQ(c.availableSeatForCustomers.size(), 4u);
    ASSERT_GE(c.customers.size(), 4u);
    // The bubble of the first look stands for all of them when the seats are measured.
    const float bubbleWidth = on<CustomerController>(c.customers[0]).requestBubble->lossyScale().x;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_GT(c.seatPositions[i].x, -11.0f);
        if (i > 0) {
            // Asking for a gap of at least one bubble also fixes the order, since the places must
            // then rise from left to right.
            EXPECT_GE(c.seatPositions[i].x - c.seatPositions[i - 1].x, bubbleWidth);
        }
    }

    // Names are gathered over all looks first, because the check against the live objects further
    // down needs the full set.
    std::set<std::string> ingredientNames;
    for (const auto& look : c.customers) {
        SCOPED_TRACE(look->name);
        const auto& customer = on<CustomerController>(look);
        EXPECT_EQ(look->tag, "customer");
        EXPECT_GE(customer.availableProducts.size(), 6u);
        EXPECT_GE(customer.availableSideReqs.size(), 3u);
        for (const auto& product : customer.availableProducts) {
            const auto& recipe = on<ProductManager>(product);
            EXPECT_GE(recipe.totalIngredients, 2) << product->name;
            EXPECT_LE(recipe.totalIngredients, 6) << product->name;
        }
        bool grilled = false;
        for (const auto& ingredient : customer.availableIngredients) {
            const auto& mover = on<ProductMover>(ingredient);
            // One ingredient per look is enough: it must need processing and carry at least three
            // materials. The coffee side request below is held to at least two.
            grilled = grilled || (mover.needsProcess && mover.beforeAfterMat.size() >= 3);
            ingredientNames.insert(ingredient->name);
        }
        EXPECT_TRUE(grilled) << "one ingredient goes on the grill";
        bool brewed = false;
        for (const auto& side : customer.availableSideReqs) {
            const auto& mover = on<SideRequestMover>(side);
            brewed = brewed || (mover.needsProcess && mover.beforeAfterMat.size() >= 2);
        }
        EXPECT_TRUE(brewed) << "one side request goes on the coffee maker";
    }

    // The texts read below are compared after one frame has run, so that the game has had the
    // chance to fill them in.
    game.engine.step(kStep);
    for (const char* tag : {"serverPlate", "grill", "trashbin", "coffeeMaker", "candy"})
        EXPECT_NE(game.engine.findWithTag(tag), nullptr) << tag;
    for (const GameObject* o : game.engine.liveObjects()) {
        EXPECT_FALSE(ingredientNames.contains(o->name)) << o->path() << " is named like an "
                                                        << "ingredient";
    }
    for (const auto& upgrade : c.additionalItems)
        EXPECT_FALSE(upgrade->activeSelf()) << upgrade->name << " shown though not bought";
    EXPECT_FALSE(c.endGamePlane->activeInHierarchy());
    EXPECT_EQ(c.moneyText->text->text, "$0");
    EXPECT_EQ(c.missionText->text->text, "$" + std::to_string(c.freeplayGoalBallance));
}

TEST(ShippedGameScene, SeededMinuteBringsCustomersWhoLeaveAndRepeatsExactly) {
    std::vector<std::string> firstRun;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        testsupport::ShippedGame game;
        ASSERT_TRUE(game.open("Game-c#"));
        // 3000 frames of 0.02 s make 60 s. Arrivals start at 2 s and come 11 s apart, so the sixth
        // is at 57 s and a seventh would come at 68 s, after the end.
        for (int frame = 0; frame < 3000; ++frame)
            game.engine.step(kStep);
        const auto& lines = game.engine.log().lines();
        const auto names = arrivalNames(lines);
        // At 2, 13, 24, 35, 46 and 57 s, with seats given back in time.
        EXPECT_EQ(names.size(), 6u);
        for (std::size_t i = 0; i < 2 && i < names.size(); ++i) {
            EXPECT_EQ(game.engine.findByName(names[i]), nullptr)
                << names[i] << " ran out of patience and walked out";
        }
        // The last customer came at about 57 s and has waited only some 3 s, so they must still be
        // there.
        EXPECT_NE(game.engine.findByName(names.back()), nullptr);
        if (firstRun.empty()) {
            // The log belongs to this run's game, which is gone at the end of the loop body, so
            // the lines are copied for the second run to compare with.
            firstRun = lines;
        } else {
            EXPECT_EQ(lines, firstRun);
        }
    }
}

// What a customer orders, what it says about it, and how its bubble shows the order.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/PrefsKeys.h"
#include "platform/Random.h"
#include "support/GameWorld.h"

using namespace bunstack;
using namespace bunstack::testing;
namespace keys = bunstack::prefs_keys;

namespace {

// The customer's draws, in the order the game makes them.
struct Draws {
    int name = 0;
    // Stays -1 when the product is preset and no draw is made for it.
    int product = -1;
    // -1 means no drink is asked for.
    int side = -1;
    bool drinkOnly = false;
    float walkPhase = 0.0f;
};

// Repeats the customer's draws on a separate generator with the same seed. It holds only while the
// order, the ranges and the number of draws match the game's: one draw more or fewer shifts all
// those after it.
Draws predict(std::uint64_t seed, int products, int sides, bool drawsProduct = true) {
    platform::Random r(seed);
    Draws d;
    d.name = r.range(100, 10000);
    if (drawsProduct) d.product = r.range(0, products);
    // Whether there is a drink and which one are separate draws, and the second is made only when
    // the first passes 0.3, about seven times in ten.
    if (r.range(0.0f, 1.0f) > 0.3f) d.side = r.range(0, sides);
    if (r.range(0.0f, 1.0f) > 0.75f) {
        d.drinkOnly = true;
        // The drink is drawn again and replaces the earlier result, so a drink-only customer has
        // one even if the first roll gave none. Rolls of 0.9, drink 0, 0.8, drink 1 end with drink
        // 1.
        d.side = r.range(0, sides);
    }
    d.walkPhase = r.range(0.0f, 1.0f);
    return d;
}

// The first seed whose draws satisfy `wanted`.
std::uint64_t seedWhere(const std::function<bool(const Draws&)>& wanted, int products = 3,
                        int sides = 2) {
    // The search predicts with the given menu sizes, which must be those of the world the seed is
    // used in; the defaults are three products and two drinks.
    for (std::uint64_t seed = 1; seed < 10000; ++seed) {
        if (wanted(predict(seed, products, sides))) return seed;
    }
    // ADD_FAILURE marks the test failed without returning, which the fatal macros cannot do in a
    // function that returns a value. The caller then goes on with seed 1.
    ADD_FAILURE() << "no such seed";
    return 1;
}

CustomerController& customerWithSeed(GameWorld& world, std::uint64_t seed) {
    // Clearing the log first lets a test count or compare this customer's lines alone. The seed is
    // set right before the customer walks in, so that its draws are the first of the sequence.
    world.engine.log().clearLines();
    world.engine.random().setSeed(seed);
    return world.walkIn();
}

GameObject* bubbleChild(CustomerController& c, const std::string& name) {
    return c.requestBubble->findChild(name);
}

void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

void expectFacing(const GameObject& o, const Vec3& euler) {
    const platform::Quat a = o.rotation();
    const platform::Quat b = platform::Quat::fromEuler(euler);
    // The dot product of two unit quaternions is 1 or -1 when they stand for the same rotation, as
    // q and -q turn an object alike; hence the absolute value.
    EXPECT_NEAR(std::abs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z), 1.0f, 1e-4f);
}

}  // namespace

TEST(CustomerOrder, DrawsInAFixedOrderAndSaysWhatItWants) {
    GameWorld world;
    std::set<std::string> kinds;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const Draws d = predict(seed, 3, 2);
        CustomerController& c = customerWithSeed(world, seed);
        const std::string name = "Customer_" + std::to_string(d.name);

        EXPECT_EQ(field(c, "customerName"), name);
        EXPECT_EQ(c.gameObject().name, name);
        EXPECT_EQ(c.customerNeeds, d.product) << "the product is drawn for a drink-only one too";
        EXPECT_EQ(field(c, "customerSideReq"), d.side);
        EXPECT_EQ(field(c, "isOnlyAskingForDrink"), d.drinkOnly);
        // With no main order to wait for, a drink-only customer starts with that part already
        // fulfilled.
        EXPECT_EQ(field(c, "mainOrderIsFulfilled"), d.drinkOnly);
        EXPECT_EQ(field(c, "timeVariance"), d.walkPhase);

        // The lines are built in the order they must be logged. The whole log is compared, so an
        // extra line, such as a drink line for a drink-only customer, fails too.
        std::vector<std::string> said;
        if (d.drinkOnly) {
            said.push_back(name + " only wants a drink! (no main order)");
            kinds.insert("drink only");
        } else {
            said.push_back(name + " would like a " + world.products[d.product]->name +
                           " and can wait for 30 seconds");
            if (d.side != -1) said.push_back(name + " also likes a " + world.sides[d.side]->name);
            kinds.insert(d.side == -1 ? "product only" : "product and drink");
        }
        EXPECT_EQ(world.engine.log().lines(), said);
        world.engine.destroy(&c.gameObject());
    }
    // Without this check the loop could pass while one of the branches above was never taken.
    EXPECT_EQ(kinds.size(), 3u) << "the seeds cover every kind of order";
}

TEST(CustomerOrder, PresetProductIsKeptAndNotDrawn) {
    GameWorld world;
    world.guestDraft().customerNeeds = 2;
    world.guestDraft().customerPatience = 22.5f;
    const std::uint64_t seed = seedWhere([](const Draws& d) { return !d.drinkOnly; });
    // The preset product takes no draw, so the prediction leaves it out as well. The name is drawn
    // before it and is unaffected; the drink draws come after it and move up by one.
    const Draws d = predict(seed, 3, 2, false);
    CustomerController& c = customerWithSeed(world, seed);
    EXPECT_EQ(c.customerNeeds, 2);
    EXPECT_EQ(field(c, "customerSideReq"), d.side);
    EXPECT_EQ(world.engine.log().lines().front(),
              "Customer_" + std::to_string(d.name) +
                  " would like a Product-Green and can wait for 22.5 seconds");
}

TEST(CustomerOrder, CareerOrdersOnlyTheLevelsProducts) {
    struct Case {
        const char* name;
        std::function<void(platform::PrefsStore&)> store;
        std::set<int> ordered;
    };
    // Saved product numbers count from 1 while customerNeeds counts from 0, so numbers 3 and 1
    // stand for products 2 and 0. The first key says how many numbers to read.
    auto level = [](platform::PrefsStore& s) {
        s.setInt(keys::kAvailableProducts, 2);
        s.setInt(keys::careerProductKey(0), 3);
        s.setInt(keys::careerProductKey(1), 1);
    };
    const Case cases[] = {
        {"career level with products 3 and 1",
         [&](auto& s) {
             level(s);
             s.setString(keys::kGameMode, keys::kModeCareer);
         },
         {2, 0}},
        {"freeplay ignores the level's keys",
         [&](auto& s) {
             level(s);
             s.setString(keys::kGameMode, keys::kModeFreeplay);
         },
         {0, 1, 2}},
        {"no mode saved yet", [&](auto& s) { level(s); }, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        // The store is filled before any customer walks in, so every order in the loop is made
        // under this case's keys.
        c.store(world.engine.prefs());
        std::set<int> ordered;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            CustomerController& customer = customerWithSeed(world, seed);
            ordered.insert(customer.customerNeeds);
            world.engine.destroy(&customer.gameObject());
        }
        // Comparing whole sets checks both directions: no product outside the case was ordered,
        // and each product inside it turned up at least once in the sixty fixed seeds.
        EXPECT_EQ(ordered, c.ordered);
    }
}

// A stale or hand-edited level must not send a customer past the end of its menu.
TEST(CustomerOrder, UnusableCareerProductFallsBackToTheWholeMenu) {
    struct Case {
        int count;
        int number;
    };
    // Number 9 lies beyond the three products, 0 and -4 would give the indexes -1 and -5, and the
    // last two pair a usable number with a count that offers nothing to choose from.
    const Case cases[] = {{1, 9}, {1, 0}, {1, -4}, {0, 1}, {-2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("availableProducts " + std::to_string(c.count) + ", product number " +
                     std::to_string(c.number));
        GameWorld world;
        auto& s = world.engine.prefs();
        s.setString(keys::kGameMode, keys::kModeCareer);
        s.setInt(keys::kAvailableProducts, c.count);
        s.setInt(keys::careerProductKey(0), c.number);
        std::set<int> ordered;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            CustomerController& customer = customerWithSeed(world, seed);
            ordered.insert(customer.customerNeeds);
            // The log is cleared for each customer, so this means one warning per order and not
            // one per game.
            EXPECT_EQ(world.linesContaining("ordering from the whole menu"), 1);
            // The warning names its customer, followed by a colon. The ordinary order lines have a
            // space after the name and are not counted.
            EXPECT_EQ(
                world.linesContaining(field(customer, "customerName").get<std::string>() + ": "),
                1);
            world.engine.destroy(&customer.gameObject());
        }
        EXPECT_EQ(ordered, (std::set<int>{0, 1, 2}));
    }
}

TEST(CustomerOrder, BubbleShowsProductAboveDrinkBelowAndTheRecipe) {
    for (bool helpers : {true, false}) {
        SCOPED_TRACE(helpers ? "icons shown" : "icons hidden");
        GameWorld world;
        // Set on the draft before the customer walks in, since the icons are checked on the
        // finished bubble. The flag decides only whether they are drawn: they exist, in place, in
        // both cases.
        world.guestDraft().showProductIngredientHelpers = helpers;
        // Product 1 with the coffee: four icons and a drink that has a look after brewing.
        const std::uint64_t seed =
            seedWhere([](const Draws& d) { return !d.drinkOnly && d.product == 1 && d.side == 1; });
        CustomerController& c = customerWithSeed(world, seed);
        const Vec3 anchor = c.positionDummy->position();

        EXPECT_FALSE(c.requestBubble->activeSelf()) << "hidden until the customer sits down";
        GameObject* product = bubbleChild(c, "customerNeeds");
        ASSERT_NE(product, nullptr);
        expectNear(product->position(), anchor + Vec3{0, 0.4f, 0});
        expectNear(product->lossyScale(), {0.18f, 0.1f, 0.13f});
        expectFacing(*product, {90, 180, 0});
        // activeSelf is the object's own flag, so the product counts as active although the bubble
        // around it is still hidden.
        EXPECT_TRUE(product->activeSelf());

        GameObject* drink = bubbleChild(c, "SideRequest-Coffee");
        ASSERT_NE(drink, nullptr);
        expectNear(drink->position(), anchor + Vec3{0, -0.65f, 0});
        expectNear(drink->lossyScale(), {0.7f, 0.7f, 0.001f});
        expectFacing(*drink, {0, 180, 0});
        EXPECT_EQ(drink->renderer->material.mainTexture.name, "coffee_full");
        // The pictures in the bubble carry the mover behaviours of the real items, switched off,
        // here for the drink and below for the icons.
        EXPECT_FALSE(drink->getBehaviour<SideRequestMover>()->enabled);

        EXPECT_EQ(field(c, "productIngredients"), 4);
        // The recipe is a list with repeats: ingredient 1 comes first and last and gets an icon
        // each time, #0 and #3.
        EXPECT_EQ(field(c, "productIngredientsIDs"), nlohmann::json({1, 2, 3, 1}));
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(j);
            GameObject* icon = bubbleChild(c, "helperIngredient #" + std::to_string(j));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->tag, "ingIcon");
            expectNear(icon->position(), c.helperIngredientDummies[j]->position());
            expectFacing(*icon, {90, 180, 0});
            EXPECT_FALSE(icon->getBehaviour<ProductMover>()->enabled);
            EXPECT_EQ(icon->renderer->enabled, helpers);
        }
        EXPECT_EQ(bubbleChild(c, "helperIngredient #4"), nullptr);
    }
}

TEST(CustomerOrder, DrinkWithoutLaterLookAndDrinkOnlyAtTheAnchor) {
    GameWorld world;
    const std::uint64_t colaSeed =
        seedWhere([](const Draws& d) { return !d.drinkOnly && d.side == 0; });
    CustomerController& withCola = customerWithSeed(world, colaSeed);
    GameObject* cola = bubbleChild(withCola, "SideRequest-Cola");
    ASSERT_NE(cola, nullptr);
    EXPECT_EQ(cola->renderer->material.mainTexture.name, "") << "a ready drink keeps its look";

    const std::uint64_t drinkSeed = seedWhere([](const Draws& d) { return d.drinkOnly; });
    CustomerController& c = customerWithSeed(world, drinkSeed);
    const Draws d = predict(drinkSeed, 3, 2);
    GameObject* drink = bubbleChild(c, world.sides[d.side]->name);
    ASSERT_NE(drink, nullptr);
    // A drink on its own takes the anchor itself, not the place 0.65 below it that it has under a
    // product.
    expectNear(drink->position(), c.positionDummy->position());
    GameObject* product = bubbleChild(c, "customerNeeds");
    // The product object is still made for a drink-only customer and only switched off, so a
    // lookup by name finds it.
    ASSERT_NE(product, nullptr);
    EXPECT_FALSE(product->activeSelf());
    // Mended: the icons are made all the same, but a bubble with the drink alone shows no
    // ingredient column, which read as a burger picture gone missing.
    int icons = 0;
    for (GameObject* o : c.requestBubble->children()) {
        if (o->tag != "ingIcon") continue;
        ++icons;
        EXPECT_FALSE(o->renderer->enabled) << o->name;
    }
    // Matching the count to the recipe proves that the loop above really met the icons; with none
    // made, its checks would pass unseen.
    EXPECT_EQ(icons, static_cast<int>(field(c, "productIngredientsIDs").size()));
}

// Order data that does not fit is left out of the bubble, never read past its end.
TEST(CustomerOrder, OrderDataThatDoesNotFitIsLeftOut) {
    struct Case {
        const char* name;
        std::vector<int> ids;
        int total;
        std::size_t places;
        std::vector<int> recipe;
        // For each icon number, whether the bubble should have it. A null warning means the log is
        // not checked.
        std::vector<bool> icons;
        const char* warning;
    };
    // An unknown ingredient stays in the recipe and leaves a gap, so icons #0 and #2 exist without
    // #1. A count of 2 for three IDs cuts the recipe to the first two, while a count of 5 still
    // gives three.
    const Case cases[] = {
        {"unknown ingredient",
         {1, 9, 1},
         3,
         6,
         {1, 9, 1},
         {true, false, true},
         "no icon template for ingredient ID 9"},
        {"too few icon places",
         {1, 2, 1},
         3,
         2,
         {1, 2, 1},
         {true, true, false},
         "no place in the bubble for icon 2"},
        {"count below the list", {1, 2, 1}, 2, 6, {1, 2}, {true, true}, nullptr},
        {"count beyond the list", {1, 2, 1}, 5, 6, {1, 2, 1}, {true, true, true}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        // This changes the world's own product, which is why each case builds a new world.
        auto& recipe = *world.products[0]->getBehaviour<ProductManager>();
        recipe.ingredientsIDs = c.ids;
        recipe.totalIngredients = c.total;
        auto& draft = world.guestDraft();
        // With a single product on the menu the draw can only give index 0, so the customer orders
        // the edited recipe whatever the seed.
        draft.availableProducts = {world.products[0]};
        draft.helperIngredientDummies.resize(c.places);

        CustomerController& customer = customerWithSeed(world, 3);
        EXPECT_EQ(field(customer, "productIngredientsIDs"), nlohmann::json(c.recipe));
        for (std::size_t j = 0; j < c.icons.size(); ++j) {
            EXPECT_EQ(bubbleChild(customer, "helperIngredient #" + std::to_string(j)) != nullptr,
                      c.icons[j])
                << "icon " << j;
        }
        if (c.warning) {
            EXPECT_EQ(world.linesContaining(c.warning), 1);
        }
    }
}

TEST(CustomerOrder, WithoutSideRequestsNobodyAsksForOne) {
    GameWorld world;
    // An empty list must rule out both ways to a drink, the extra one and the drink-only order.
    // Forty seeds make it all but certain that some rolls would otherwise have asked for each.
    world.guestDraft().availableSideReqs.clear();
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        CustomerController& c = customerWithSeed(world, seed);
        EXPECT_EQ(field(c, "customerSideReq"), -1);
        EXPECT_EQ(field(c, "isOnlyAskingForDrink"), false);
        EXPECT_NE(bubbleChild(c, "customerNeeds"), nullptr);
        world.engine.destroy(&c.gameObject());
    }
}

// Customer and product data that a game cannot work with is refused when the scene loads, with
// one line naming the file, the object and the field.
#include <gtest/gtest.h>

#include "support/GameWorld.h"

using namespace bunstack;
using namespace bunstack::testing;
using nlohmann::json;

TEST(CustomerSceneData, SmallSceneLoadsAndACustomerComes) {
    GameWorld world;
    SceneFolder assets;
    // loadGame returns the error text, so an empty string means the scene was accepted. This is
    // the control for the refusals below: the unedited scene must load, or their errors would
    // prove nothing.
    ASSERT_EQ(assets.loadGame(world.engine, smallGameScene()), "");
    world.step(150);
    EXPECT_EQ(world.linesContaining(" would like a Plain and can wait for 30 seconds"), 1);
}

TEST(CustomerSceneData, UnusableCustomerOrProductIsRefused) {
    // The pointer is a JSON pointer relative to the edited object's fields. The object and field
    // are those the message must blame, which need not be where the edit was made.
    struct Case {
        const char* what;
        const char* pointer;
        json value;
        const char* object;
        const char* field;
    };
    // Kept as std::string so that a case's pointer, a plain C string, can be appended with +.
    const std::string guest = kGuestFields;
    const std::string plain = kPlainFields;
    // Each case spoils one field of a scene that otherwise loads, so the refusal can come only
    // from that field. The two bad icon lists cover a list that is too short and one of the right
    // length with a null entry.
    const Case cases[] = {
        {"no patience", "/customerPatience", 0, "Guest", "CustomerController.customerPatience"},
        {"patience below zero", "/customerPatience", -3, "Guest",
         "CustomerController.customerPatience"},
        {"standing still", "/speed", 0, "Guest", "CustomerController.speed"},
        {"walking backwards", "/speed", -1.5, "Guest", "CustomerController.speed"},
        {"three moods", "/customerMoods",
         json::array({json::object(), json::object(), json::object()}), "Guest",
         "CustomerController.customerMoods"},
        {"preset product past the menu", "/customerNeeds", 1, "Guest",
         "CustomerController.customerNeeds"},
        {"empty menu", "/availableProducts", json::array(), "Guest",
         "CustomerController.availableProducts"},
        {"a menu entry that is no product", "/availableProducts",
         json::array({{{"template", "Bun"}}}), "Guest", "CustomerController.availableProducts"},
        {"no bubble", "/requestBubble", nullptr, "Guest", "CustomerController.requestBubble"},
        {"one icon place for two ingredients", "/helperIngredientDummies",
         json::array({{{"ref", "Guest/Bubble/Place-1"}}}), "Guest",
         "CustomerController.helperIngredientDummies"},
        {"an empty icon place", "/helperIngredientDummies",
         json::array({{{"ref", "Guest/Bubble/Place-1"}}, nullptr}), "Guest",
         "CustomerController.helperIngredientDummies"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld world;
        SceneFolder assets;
        // Built anew for each case so that edits do not add up.
        json scene = smallGameScene();
        // Assigning through a JSON pointer creates a missing key instead of failing. A misspelt
        // pointer would therefore leave the real field intact, and the case would show up as a
        // scene that loads without an error.
        scene[json::json_pointer(guest + c.pointer)] = c.value;
        const std::string error = assets.loadGame(world.engine, scene);
        EXPECT_NE(error.find("scenes/game.json"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("object \"") + c.object + "\""), std::string::npos)
            << error;
        EXPECT_NE(error.find(std::string("field \"") + c.field + "\""), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }

    // These edits all go to the product. The last one still blames the customer: a recipe of 1 and
    // 2 is valid in itself, but the guest has no icon for ingredient 2.
    const Case recipes[] = {
        {"more ingredients counted than listed", "/totalIngredients", 3, "Plain",
         "ProductManager.totalIngredients"},
        {"ingredient ID 0", "/ingredientsIDs", json::array({1, 0}), "Plain",
         "ProductManager.ingredientsIDs"},
        {"an ingredient the customer has no icon for", "/ingredientsIDs", json::array({1, 2}),
         "Guest", "CustomerController.availableIngredients"},
    };
    // Only the object and field are checked here; the file name and the single line are covered by
    // the loop above.
    for (const auto& c : recipes) {
        SCOPED_TRACE(c.what);
        GameWorld world;
        SceneFolder assets;
        json scene = smallGameScene();
        scene[json::json_pointer(plain + c.pointer)] = c.value;
        const std::string error = assets.loadGame(world.engine, scene);
        EXPECT_NE(error.find(std::string("object \"") + c.object + "\""), std::string::npos)
            << error;
        EXPECT_NE(error.find(std::string("field \"") + c.field + "\""), std::string::npos) << error;
    }
}

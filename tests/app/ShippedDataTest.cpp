// The shipped data with one value changed to something that loads but then misbehaves: the
// program refuses it before the first frame, in one line naming the file, the object and the
// field, and exits non-zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One change to the shipped data and the refusal it must cause. The pointer is a JSON pointer,
// whose numbers count from 0: "/templates/1" is the second template.
struct Edit {
    const char* what;
    const char* file;     // under assets/
    const char* pointer;  // the value changed
    json value;
    // Written without the leading "bunstack: ", which the test adds before comparing.
    const char* expected;  // the error line, from its start
};

// A missing or malformed file makes the parser throw, which fails the test at once.
json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

}  // namespace

TEST(ShippedData, ValuesThatLoadButMisbehaveAreRefusedAtBoot) {
    SKIP_WITHOUT_PROCESSES();
    // Each value has a valid JSON form and breaks a rule on its meaning. The file named in the
    // error need not be the one edited: item number 4 is written into upgrades.json but reported
    // for game.json, where the list of upgrades meets the places to show them. In the case of the
    // tip paid twice, entry 2 is replaced by the plant, so shop item 1 is listed two times.
    const Edit edits[] = {
        {"a coin pack card that says more than its tap grants", "scenes/coins.json",
         "/objects/6/children/0/behaviours/0/fields/itemValue", 500,
         "scenes/coins.json: object \"Pack-1/coinPack-1\", field "
         "\"CoinpackProperties.itemValue\": says 500 but a tap on \"coinPack-1\" grants 250"},
        {"a negative product price", "templates/products.json",
         "/templates/0/behaviours/0/fields/price", -100,
         "templates/products.json: object \"Product-Slider\", field \"ProductManager.price\": "
         "must not be negative"},
        {"a negative freeplay goal", "scenes/game.json",
         "/objects/0/behaviours/0/fields/freeplayGoalBallance", -1,
         "scenes/game.json: object \"GameController\", field "
         "\"MainGameController.freeplayGoalBallance\": must not be negative"},
        {"a negative shop price, which a purchase would add to the money",
         "templates/upgrades.json", "/templates/0/behaviours/0/fields/itemPrice", -300,
         "templates/upgrades.json: object \"ShopUpgrade-Plant\", field "
         "\"ShopUpgrade.itemPrice\": must not be below 0"},
        {"a negative tip, which every payment would take from the money", "templates/upgrades.json",
         "/templates/2/behaviours/0/fields/tip", -8,
         "templates/upgrades.json: object \"ShopUpgrade-Jukebox\", field \"ShopUpgrade.tip\": "
         "must not be below 0"},
        {"an upgrade with no shop item number", "templates/upgrades.json",
         "/templates/1/behaviours/0/fields/itemIndex", 0,
         "templates/upgrades.json: object \"ShopUpgrade-Lamp\", field "
         "\"ShopUpgrade.itemIndex\": must be 1 or more"},
        {"an upgrade the game has no place to show", "templates/upgrades.json",
         "/templates/1/behaviours/0/fields/itemIndex", 4,
         "scenes/game.json: object \"GameController\", field "
         "\"MainGameController.shopUpgrades\": entry 1 is shop item 4, which has no place in "
         "additionalItems"},
        {"a shop card that sells something other than an upgrade",
         "scenes/shop.json",
         "/objects/7/children/2/behaviours/0/fields/upgrade",
         {{"template", "Product-Slider"}},
         "scenes/shop.json: object \"Card-1/shopItem-1\", field \"ShopItemProperties.upgrade\": "
         "needs a template with a ShopUpgrade"},
        {"a game that would pay one upgrade's tip twice",
         "scenes/game.json",
         "/objects/0/behaviours/0/fields/shopUpgrades/2",
         {{"template", "ShopUpgrade-Plant"}},
         "scenes/game.json: object \"GameController\", field "
         "\"MainGameController.shopUpgrades\": entry 2 names shop item 1 again"},
        {"a negative level goal", "scenes/career_map.json",
         "/objects/3/children/0/children/0/behaviours/0/fields/careerGoalBallance", -300,
         "scenes/career_map.json: object \"Pages/Page-1/Level-1\", field "
         "\"CareerLevelSetup.careerGoalBallance\": must not be negative"},
        {"a negative level prize", "scenes/career_map.json",
         "/objects/3/children/0/children/0/behaviours/0/fields/levelPrize", -50,
         "scenes/career_map.json: object \"Pages/Page-1/Level-1\", field "
         "\"CareerLevelSetup.levelPrize\": must not be negative"},
        {"a negative candy price, which buying candy would add to the money", "scenes/game.json",
         "/objects/18/behaviours/0/fields/candyPrice", -20,
         "scenes/game.json: object \"CandyCounter\", field \"CandyController.candyPrice\": -20 "
         "is below 0"},
        {"a level card outside the career", "scenes/career_map.json",
         "/objects/3/children/0/children/0/behaviours/0/fields/levelID", 25,
         "scenes/career_map.json: object \"Pages/Page-1/Level-1\", field "
         "\"CareerLevelSetup.levelID\": must be a career level, 1 to 24"},
        {"a customer where the floating money belongs",
         "scenes/game.json",
         "/objects/8/behaviours/0/fields/money3dText",
         {{"template", "Customer-A"}},
         "scenes/game.json: object \"ServingPlate\", field \"PlateController.money3dText\": "
         "\"Customer-A\" is no floating text"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        // Made anew for each edit, so changes do not add up and an error can come from this one
        // alone. The folder has to outlive the run below, which reads its assets and keeps its
        // store there.
        testsupport::TempDir dir("shipped-data");
        const fs::path assets = dir.dir() / "assets";
        // Without the recursive option the copy would leave out subfolders such as scenes and
        // templates.
        fs::copy(BUNSTACK_ASSETS_DIR, assets, fs::copy_options::recursive);
        json doc = readJson(assets / e.file);
        // Writing through a pointer to a key that does not exist would add the key. The test would
        // then change a field that the data does not have, so a pointer that no longer fits must
        // stop it here.
        ASSERT_TRUE(doc.contains(json::json_pointer(e.pointer))) << "the shipped file moved on";
        doc[json::json_pointer(e.pointer)] = e.value;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the program starts and reads the file.
        std::ofstream(assets / e.file, std::ios::trunc) << doc.dump(2);

        // One frame is enough, because the refusal has to come before the first.
        const auto r =
            testsupport::runProgram("--headless --frames 1 --assets '" + assets.string() +
                                    "' --prefs '" + dir.file("prefs.sqlite") + "'");
        EXPECT_NE(r.code, 0);
        // Finding the text at position 0 means that the output starts with it. What follows on the
        // line is left open.
        EXPECT_EQ(r.out.rfind(std::string("bunstack: ") + e.expected, 0), 0u) << r.out;
        // The first line break is also the last character, so there is exactly one line and it is
        // complete.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
    }
}

TEST(ShippedData, ABuildListWithoutASceneTheGameLoadsByNameIsRefused) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("shipped-data");
    const fs::path assets = dir.dir() / "assets";
    fs::copy(BUNSTACK_ASSETS_DIR, assets, fs::copy_options::recursive);
    json build = readJson(assets / "build.json");
    // A reference into the document, so erasing from it changes what is written back below.
    auto& scenes = build["scenes"];
    // remove_if moves the scenes to keep to the front and returns where they end, and erase then
    // cuts off the rest. The list stays valid JSON and lacks just the entry "Setting".
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(),
                                [](const json& s) { return s["name"] == "Setting"; }),
                 scenes.end());
    std::ofstream(assets / "build.json", std::ios::trunc) << build.dump(2);

    // The scene file itself is still in the folder, so it is the list in build.json that has to be
    // checked, and at boot, not when a player first opens that screen.
    const auto r = testsupport::runProgram("--headless --frames 1 --assets '" + assets.string() +
                                           "' --prefs '" + dir.file("prefs.sqlite") + "'");
    EXPECT_EQ(r.code, 2);
    // Compared in full, unlike the cases above, so the wording and the single line are both fixed
    // here.
    EXPECT_EQ(r.out,
              "bunstack: build.json: field \"scenes\": the game loads the scene \"Setting\" by "
              "name, and the list has no scene of that name\n");
}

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

// One change to the shipped data and the refusal it must cause. expectRefused applies it to a
// fresh copy, so edits do not add up.
struct Edit {
    const char* what;
    const char* file;      // under assets/
    // A JSON pointer. Its numbers are positions in arrays counted from 0, so reordering objects or
    // templates in the shipped files makes it point at something else.
    const char* pointer;   // the value changed
    json value;            // kLeftOut: the value is taken out
    // Without the "bunstack: " that expectRefused puts in front. The rest of the line may go on
    // after it.
    const char* expected;  // the error line, from its start
};

// A discarded value is not something JSON text can hold, so it cannot be confused with a value an
// edit wants to write, as null could be.
const json kLeftOut(json::value_t::discarded);

// A file that cannot be opened reads as empty, and json::parse throws on that as it does on
// malformed text, so the test fails there.
json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Boots the program on a copy of the shipped assets with the edit made; checks that it stops
// with the expected line alone and a non-zero exit.
void expectRefused(const Edit& e) {
    // Made anew for each call and holding the store as well as the assets, so neither an earlier
    // edit nor an earlier run has a part in the result.
    testsupport::TempDir dir("shipped-data");
    const fs::path assets = dir.dir() / "assets";
    // The whole folder is copied because the files refer to one another: a change in a template
    // can be refused where a scene uses it.
    fs::copy(BUNSTACK_ASSETS_DIR, assets, fs::copy_options::recursive);
    json doc = readJson(assets / e.file);
    const json::json_pointer at(e.pointer);
    // Writing through a pointer to an absent member would add it, and the test would then check a
    // field of its own making. The ASSERT leaves only this function, so the caller goes on with
    // its next edit.
    ASSERT_TRUE(doc.contains(at)) << "the shipped file moved on";
    if (e.value.is_discarded()) {
        // Taking a value out goes through its parent, with the last part of the pointer as the
        // key. Erasing by key works on objects, so kLeftOut suits members of an object, not
        // entries of an array.
        doc[at.parent_pointer()].erase(at.back());
    } else {
        doc[at] = e.value;
    }
    // The stream closes at the end of the statement, so the program started below reads the
    // complete new file.
    std::ofstream(assets / e.file, std::ios::trunc) << doc.dump(2);

    // One frame is enough: the refusal has to come first, and if the data were accepted the run
    // would end quickly with code 0 and fail the check.
    const auto r = testsupport::runProgram("--headless --frames 1 --assets '" + assets.string() +
                                           "' --prefs '" + dir.file("prefs.sqlite") + "'");
    EXPECT_NE(r.code, 0);
    // Must stand at the very start of the output, so nothing may be printed ahead of it.
    EXPECT_EQ(r.out.rfind(std::string("bunstack: ") + e.expected, 0), 0u) << r.out;
    // The first newline is also the last character, which allows one line and no more.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
}

}  // namespace

TEST(ShippedData, ValuesThatLoadButMisbehaveAreRefusedAtBoot) {
    SKIP_WITHOUT_PROCESSES();
    // Values out of range or at odds with other data. The file named in the message need not be
    // the one edited: item number 4 is written to templates/upgrades.json, but scenes/game.json is
    // blamed, as its list has no place for it. Entries in messages count from 0, so "entry 1" is
    // the second. A level of 25 is one past the last. The doubled braces with "template" become a
    // JSON object with that one member, the form in which the data refers to a template.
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
        // Adds the edit's description to a failure, since the checks themselves sit in
        // expectRefused and look the same for each edit.
        SCOPED_TRACE(e.what);
        expectRefused(e);
    }
}

TEST(ShippedData, DataOnceTakenWithoutAWordIsRefusedAtBoot) {
    SKIP_WITHOUT_PROCESSES();
    // Three kinds of edit meet here: values at or past a limit, values left out, and names of
    // files or pictures that do not exist. A scale must be above 0, so both 0 and -6.4 are
    // refused; a collider's size fails at -1.4 and at 150. A product's price of 0 is refused
    // through the customer who may order it, so the message names templates/customers.json, while
    // the price of -100 in the test above is refused at the product itself. json::array keeps a
    // list of numbers a JSON array.
    const Edit edits[] = {
        {"two buttons of one name, of which a tap or a script finds only the first",
         "scenes/menu.json", "/objects/5/name", "Button-01",
         "scenes/menu.json: object \"Button-01\", field \"name\": another object at the top of "
         "the scene is named \"Button-01\" too, and objects are found by name: give each its "
         "own"},
        {"a texture with no picture, magenta in the window", "scenes/menu.json",
         "/objects/2/renderer/texture", "logo_old",
         "scenes/menu.json: object \"Logo\", field \"renderer.texture\": no picture "
         "\"logo_old\" in the art folder"},
        {"a customer whose order picture is the customer again, copied without end",
         "templates/customers.json",
         "/templates/0/behaviours/0/fields/availableProducts/0",
         {{"template", "Customer-A"}},
         "templates/customers.json: object \"Customer-A\", field "
         "\"CustomerController.availableProducts\": its template's copies would create copies "
         "without end (\"Customer-A\", which copies \"Customer-A\")"},
        {"a colour past full", "scenes/menu.json", "/objects/4/children/0/text/color",
         json::array({1.5, 0.96, 0.88, 1}),
         "scenes/menu.json: object \"Button-01/Label\", field \"text.color\": each component "
         "must lie between 0 and 1 (1.5 does not)"},
        {"a picture scaled to nothing", "scenes/menu.json", "/objects/2/scale",
         json::array({0, 3.2, 1}),
         "scenes/menu.json: object \"Logo\", field \"scale\": each axis must be above 0"},
        {"a picture turned inside out", "scenes/menu.json", "/objects/2/scale",
         json::array({-6.4, 3.2, 1}),
         "scenes/menu.json: object \"Logo\", field \"scale\": each axis must be above 0"},
        {"a dispenser's collider of negative size", "scenes/game.json", "/objects/9/collider/size",
         json::array({1, -1.4, 1}),
         "scenes/game.json: object \"Dispenser-BunBottom\", field \"collider.size\": each "
         "axis must lie between 0 and 100"},
        {"a dispenser's collider over the whole room", "scenes/game.json",
         "/objects/9/collider/size", json::array({1, 1.4, 150}),
         "scenes/game.json: object \"Dispenser-BunBottom\", field \"collider.size\": each "
         "axis must lie between 0 and 100"},
        {"a lamp without its price, sold for $0", "templates/upgrades.json",
         "/templates/1/behaviours/0/fields/itemPrice", kLeftOut,
         "templates/upgrades.json: object \"ShopUpgrade-Lamp\", field \"ShopUpgrade.itemPrice\": "
         "not given, and ShopUpgrade has no value of its own for it: the data must set it"},
        {"a grill without its burnt sound", "scenes/game.json",
         "/objects/16/behaviours/0/fields/overburnSfx", kLeftOut,
         "scenes/game.json: object \"Grill\", field \"GrillController.overburnSfx\": not "
         "given"},
        {"a product on the menu for $0", "templates/products.json",
         "/templates/0/behaviours/0/fields/price", 0,
         "templates/customers.json: object \"Customer-A\", field "
         "\"CustomerController.availableProducts\": entry 0 (\"Product-Slider\") costs 0: a "
         "product customers may order needs a price of 1 or more"},
        {"a product on the menu made of nothing", "templates/products.json",
         "/templates/0/behaviours/0/fields/totalIngredients", 0,
         "templates/customers.json: object \"Customer-A\", field "
         "\"CustomerController.availableProducts\": entry 0 (\"Product-Slider\") has no "
         "ingredients: a product customers may order is made of at least one"},
        {"a career level with nothing to order", "scenes/career_map.json",
         "/objects/3/children/0/children/0/behaviours/0/fields/availableProducts", json::array(),
         "scenes/career_map.json: object \"Pages/Page-1/Level-1\", field "
         "\"CareerLevelSetup.availableProducts\": lists no product: the level's customers would "
         "have nothing to order"},
        {"a template file that is not there", "build.json", "/templates/6",
         "templates/upgrade.json",
         "build.json: field \"templates[6]\": cannot read \"templates/upgrade.json\""},
        {"a scene file that is not there", "build.json", "/scenes/6/file", "scenes/settings.json",
         "build.json: field \"scenes[6].file\": cannot read \"scenes/settings.json\""},
        {"a text table that is not there", "build.json", "/languages/1/file", "texts/english.json",
         "build.json: field \"languages[1].file\": cannot read \"texts/english.json\""},
        {"a sound catalogue that is not there", "build.json", "/sounds", "sound/clip.json",
         "build.json: field \"sounds\": cannot read \"sound/clip.json\""},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        // A fatal failure in one edit ends only that call, so the remaining edits are still tried.
        expectRefused(e);
    }
}

// Does its own copying and editing, as expectRefused changes a single value at a fixed position,
// while here an entry is looked up by its name and so may stand anywhere in the list.
TEST(ShippedData, ABuildListWithoutASceneTheGameLoadsByNameIsRefused) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("shipped-data");
    const fs::path assets = dir.dir() / "assets";
    fs::copy(BUNSTACK_ASSETS_DIR, assets, fs::copy_options::recursive);
    json build = readJson(assets / "build.json");
    // A reference, so that the erase below changes build itself; a copy would leave the file
    // written afterwards with its full list.
    auto& scenes = build["scenes"];
    // remove_if moves the scenes to keep to the front, in their old order, and erase drops what is
    // left behind them. The other scenes and the rest of build.json stay as shipped, so the lost
    // name is the one cause of a refusal.
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(),
                                [](const json& s) { return s["name"] == "Setting"; }),
                 scenes.end());
    std::ofstream(assets / "build.json", std::ios::trunc) << build.dump(2);

    const auto r = testsupport::runProgram("--headless --frames 1 --assets '" + assets.string() +
                                           "' --prefs '" + dir.file("prefs.sqlite") + "'");
    EXPECT_EQ(r.code, 2);
    // Compares the output as a whole, where expectRefused checks only how it starts and that it is
    // one line.
    EXPECT_EQ(r.out,
              "bunstack: build.json: field \"scenes\": the game loads the scene \"Setting\" by "
              "name, and the list has no scene of that name\n");
}

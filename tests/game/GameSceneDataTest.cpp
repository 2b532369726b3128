// The game controller's scene data: what the loader refuses, and a new game when the scene is
// loaded again.
#include <gtest/gtest.h>

#include "game/PrefsKeys.h"
#include "support/GameWorld.h"

using namespace bunstack;
using namespace bunstack::testing;
namespace keys = bunstack::prefs_keys;
using nlohmann::json;
using Game = MainGameController;

// Loads the game from JSON scene data and checks two things: which controller data the loader
// turns down, and that loading the scene again leaves nothing of the last game behind. The first
// test breaks one field of a working scene at a time and reads the loader's error text, where an
// empty text means success. The second plays a career game to its end, dirties the shared statics,
// then loads the scene again in freeplay mode.
TEST(GameSceneData, ControllerThatCannotRunAGameIsRefused) {
    struct Case {
        const char* what;
        const char* pointer;
        json value;
        const char* field;
        const char* problem;
    };
    // The small scene has two seats, so a single place is one too few. In the rows for bad places
    // just one x is out of range, -12 on the left or 10 on the right, and the message must name
    // that seat by its index from 0.
    const Case cases[] = {
        {"no customer looks", "/customers", json::array(), "customers", "at least one"},
        {"a look that is no customer", "/customers", json::array({{{"template", "Plain"}}}),
         "customers", "has no CustomerController"},
        {"no seats", "/availableSeatForCustomers", json::array(), "availableSeatForCustomers",
         "at least one seat"},
        {"a seat without a place", "/seatPositions", json::array({{-4, 0.8, 0.2}}), "seatPositions",
         "places for 1 of 2 seats"},
        {"a seat behind the door", "/seatPositions", json::array({{-12, 0.8, 0.2}, {2, 0.8, 0.2}}),
         "seatPositions", "seat 0"},
        {"a seat past the way out", "/seatPositions", json::array({{-4, 0.8, 0.2}, {10, 0.8, 0.2}}),
         "seatPositions", "seat 1"},
        {"only the won picture", "/endGameTextures", json::array({"won"}), "endGameTextures",
         "lost picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld world;
        SceneFolder assets;
        json scene = smallGameScene();
        // The pointer is counted from the controller's fields. Each case starts from a fresh scene
        // and replaces one value, so the refusal can be put down to that value.
        scene[json::json_pointer(std::string(kControllerFields) + c.pointer)] = c.value;
        const std::string error = assets.loadGame(world.engine, scene);
        // The message has to lead to the spot: the scene file, the object and the field by name,
        // with the reason checked separately below.
        EXPECT_NE(error.find("scenes/game.json: object \"GameController\", field "
                             "\"MainGameController." +
                             std::string(c.field) + "\""),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_TRUE(world.engine.liveObjects().empty()) << "nothing of a refused scene is left";
    }
}

TEST(GameSceneData, LoadingTheGameAgainStartsANewGame) {
    GameWorld world;
    SceneFolder assets;
    auto& store = world.engine.prefs();
    store.setString(keys::kGameMode, keys::kModeCareer);
    store.setInt(keys::kCareerGoalBalance, 100);
    store.setInt(keys::kCareerAvailableTime, 3);
    ASSERT_EQ(assets.loadGame(world.engine, smallGameScene()), "");
    // With a limit of 3 s the game is lost once more than 2 s are gone, about frame 101, far
    // inside the cap of 500.
    ASSERT_GT(world.stepUntil([] { return Game::gameIsFinished; }, 500), 0);
    // What the plate and the till held when the game ended.
    Game::deliveryQueueItems = 6;
    Game::deliveryQueueItemsContent = {1, 1, 1, 1, 1, 1};
    Game::totalMoneyMade = 60;
    world.step();
    ASSERT_TRUE(Game::deliveryQueueIsFull) << "the plate is watched after the end too";

    // The mode is changed so that the new game's goal of 10000 cannot be mistaken for the career
    // goal of 100 left from before.
    store.setString(keys::kGameMode, keys::kModeFreeplay);
    ASSERT_TRUE(world.engine.loadScene("Game"));
    world.step();  // the new scene is set up at the end of this frame

    EXPECT_FALSE(Game::gameIsFinished);
    EXPECT_EQ(Game::deliveryQueueItems, 0);
    EXPECT_TRUE(Game::deliveryQueueItemsContent.empty());
    EXPECT_FALSE(Game::deliveryQueueIsFull);
    EXPECT_EQ(Game::totalMoneyMade, 0);
    EXPECT_EQ(Game::gameMode, "FREEPLAY");
    EXPECT_EQ(Game::requiredBalance, 10000);
    world.step(50);
    // The controller is looked up again because the reload replaced the old scene's objects. Fifty
    // frames are 1 s, shown as 00 : 01; counted from the first scene's start, more than 3 s would
    // have passed.
    GameObject* clock = world.engine.findByName("GameController")->findChild("Clock");
    EXPECT_EQ(clock->text->text, "00 : 01") << "the clock runs again, from the new scene's start";
}

// One whole career round played by the program from an input script, headless: loading screen,
// menu, career map, level 1 won in the kitchen, the end panel's next button, and the map again
// with level 2 open and level 1's stars. The store shows what the win saved.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

const std::string kScript =
    std::string(BUNSTACK_ASSETS_DIR) + "/../tests/menus/scripts/career_round.txt";

const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o.value("path", "") == path) return &o;
    return nullptr;
}

// The fields of the behaviour `type` on the object, or null.
nlohmann::json behaviour(const nlohmann::json& object, const std::string& type) {
    for (const auto& b : object["behaviours"])
        if (b.value("type", "") == type) return b;
    return nullptr;
}

std::string storeValue(const std::string& prefs, const std::string& key) {
    const auto r = testsupport::runProgram("prefs --prefs '" + prefs + "' get " + key);
    EXPECT_EQ(r.code, 0) << r.out;
    return r.out.substr(0, r.out.find('\n'));
}

}  // namespace

TEST(CareerRound, WinningLevelOneOpensLevelTwoAndShowsTheStars) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("career-round");
    const std::string prefs = dir.file("prefs.sqlite");
    const std::string dumpFile = dir.file("dump.json");
    const auto run =
        testsupport::runProgram("--headless --seed 6 --frames 1800 --prefs '" + prefs +
                                "' --input '" + kScript + "' --dump '" + dumpFile + "'");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string& log = run.out;
    const auto picked = log.find("\nLevel-1\n");
    const auto won = log.find("Wow, You beat the level! :)");
    ASSERT_NE(picked, std::string::npos) << log;
    ASSERT_NE(won, std::string::npos) << log;
    EXPECT_LT(picked, won);
    EXPECT_EQ(log.find("Cannot load scene"), std::string::npos) << log;

    std::ifstream in(dumpFile);
    ASSERT_TRUE(in);
    const nlohmann::json dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["scene"], "LevelSelection-c#");
    struct Card {
        int level;
        const char* label;
        bool tappable;
        bool beats;
        const char* stars;
    };
    const Card cards[] = {
        {1, "1", true, false, "stars_3"},  // won with about 90 of its 120 s left
        {2, "2", true, true, "stars_0"},
        {3, "锁定", false, false, "stars_0"},
    };
    for (const Card& c : cards) {
        SCOPED_TRACE(c.level);
        const std::string path = "Pages/Page-1/Level-" + std::to_string(c.level);
        const nlohmann::json* card = objectAt(dump, path);
        const nlohmann::json* label = objectAt(dump, path + "/Label");
        const nlohmann::json* stars = objectAt(dump, path + "/Stars");
        ASSERT_TRUE(card && label && stars);
        EXPECT_EQ((*label)["text"], c.label);
        EXPECT_EQ((*card)["collider"]["enabled"], c.tappable);
        EXPECT_EQ(behaviour(*card, "HeartBeatAnimationEffect")["enabled"], c.beats);
        EXPECT_EQ((*stars)["renderer"]["texture"], c.stars);
    }
    // The win's bests, saved with it and shown on its card.
    const nlohmann::json* best = objectAt(dump, "Pages/Page-1/Level-1/BestLine");
    ASSERT_TRUE(best);
    EXPECT_EQ((*best)["text"], "最佳 $" + storeValue(prefs, "Best-1-money") + ", " +
                                   storeValue(prefs, "Best-1-timeLeft") + "秒");
    EXPECT_FALSE(objectAt(dump, "Pages/Page-1/Level-2/BestLine"));

    EXPECT_EQ(storeValue(prefs, "userLevelAdvance"), "1");
    EXPECT_EQ(storeValue(prefs, "PlayerMoney"), "50") << "level 1's prize";
    EXPECT_EQ(storeValue(prefs, "gameMode"), "CAREER");
    const float took = std::stof(storeValue(prefs, "Level-1"));
    EXPECT_GT(took, 20.0f);
    EXPECT_LT(took, 59.0f);
    // The game's three payments (124, 84 and 126 in its log) and the clock at the win.
    EXPECT_EQ(storeValue(prefs, "Best-1-money"), "334");
    EXPECT_EQ(storeValue(prefs, "Best-1-timeLeft"), "90");
}

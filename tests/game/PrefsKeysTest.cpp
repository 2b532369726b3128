// The saved progress outlives every build: a key renamed by mistake loses a player's money or
// levels after an update, and tests that go through the constants would not notice.
#include <gtest/gtest.h>

#include <string>

#include "game/PrefsKeys.h"

namespace keys = bunstack::prefs_keys;

TEST(PrefsKeys, KeepTheTextsPlayersHaveSaved) {
    const std::pair<std::string, const char*> cases[] = {
        {std::string(keys::kPlayerMoney), "PlayerMoney"},
        {std::string(keys::kGameMode), "gameMode"},
        {std::string(keys::kModeCareer), "CAREER"},
        {std::string(keys::kModeFreeplay), "FREEPLAY"},
        {std::string(keys::kCareerLevelId), "careerLevelID"},
        {std::string(keys::kCareerPrize), "careerPrize"},
        {std::string(keys::kCareerGoalBalance), "careerGoalBallance"},
        {std::string(keys::kCareerAvailableTime), "careerAvailableTime"},
        {std::string(keys::kAvailableProducts), "availableProducts"},
        {std::string(keys::kCanUseCandy), "canUseCandy"},
        {std::string(keys::kUserLevelAdvance), "userLevelAdvance"},
        {std::string(keys::kLanguage), "language"},
        {std::string(keys::kTextSize), "textSize"},
        {keys::careerProductKey(0), "careerProduct_0"},
        {keys::levelTimeKey(3), "Level-3"},
        {keys::shopItemKey(2), "shopItem-2"},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(key, text);
}

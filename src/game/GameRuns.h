#pragma once

#include <string>

#include "game/PrefsKeys.h"
#include "game/SceneNames.h"
#include "platform/RunRecorder.h"

namespace bunstack {

// What a game reads at its start that decides how it plays, kept in the head of its run: the
// mode and the picked level's settings, the money, the upgrades owned and the guide's lessons.
// A new setting that changes how a game plays is one more key here.
inline platform::RunRules gameRunRules(bool intro) {
    namespace keys = prefs_keys;
    platform::RunRules rules;
    rules.scene = scene_names::kGame;
    rules.kindKey = std::string(keys::kGameMode);
    rules.keptKeyPrefix = std::string(keys::kLastRunPrefix);
    rules.intro = intro;
    for (std::string_view key :
         {keys::kGameMode, keys::kCareerLevelId, keys::kCareerPrize, keys::kCareerGoalBalance,
          keys::kCareerAvailableTime, keys::kAvailableProducts, keys::kCanUseCandy,
          keys::kUserLevelAdvance, keys::kPlayerMoney, keys::kRelaxedPace})
        rules.keys.emplace_back(key);
    for (std::string_view key : keys::kGuideKeys)
        rules.keys.emplace_back(key);
    // More than any level lists or the shop sells: an absent key is left out of the run.
    constexpr int kMostProducts = 16;
    constexpr int kMostUpgrades = 16;
    for (int i = 0; i < kMostProducts; ++i)
        rules.keys.push_back(keys::careerProductKey(i));
    for (int i = 1; i <= kMostUpgrades; ++i)
        rules.keys.push_back(keys::shopItemKey(i));
    return rules;
}

}  // namespace bunstack

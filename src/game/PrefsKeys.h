#pragma once

#include <string>
#include <string_view>

// Every key of the saved progress, in one place. Screens hand data to each other only through
// these, so a key is never spelled anywhere else.
namespace bunstack::prefs_keys {

// The player's money across games; only a career prize adds to it from inside a game.
inline constexpr std::string_view kPlayerMoney = "PlayerMoney";
// Mode of the next game, one of the two texts below.
inline constexpr std::string_view kGameMode = "gameMode";
inline constexpr std::string_view kModeCareer = "CAREER";
inline constexpr std::string_view kModeFreeplay = "FREEPLAY";

// The level picked last on the career map.
inline constexpr std::string_view kCareerLevelId = "careerLevelID";
inline constexpr std::string_view kCareerPrize = "careerPrize";
inline constexpr std::string_view kCareerGoalBalance = "careerGoalBallance";
inline constexpr std::string_view kCareerAvailableTime = "careerAvailableTime";
inline constexpr std::string_view kAvailableProducts = "availableProducts";
inline constexpr std::string_view kCanUseCandy = "canUseCandy";

// Levels unlocked beyond the first.
inline constexpr std::string_view kUserLevelAdvance = "userLevelAdvance";

// The settings screen's switches: 1 on (also when absent), 0 off.
inline constexpr std::string_view kSoundOn = "soundOn";
inline constexpr std::string_view kMusicOn = "musicOn";
// The language the screens show, a code of the text tables ("zh", the default, or "en").
inline constexpr std::string_view kLanguage = "language";
// The player's own pace and looks, each 0 (also when absent) or 1. Relaxed: customers wait half as
// long again and a career level's clock gives half as long again.
inline constexpr std::string_view kRelaxedPace = "relaxedPace";
// Less motion: nothing beats, swells or glides; floating amounts fade where they appear. Absent,
// the device's own wish decides (the page's reduced-motion), else off.
inline constexpr std::string_view kLessMotion = "lessMotion";
// The texts' size: 1 large (every text drawn larger where there is room), 0 or absent normal.
inline constexpr std::string_view kTextSize = "textSize";

// The first-time guide: 1 once a lesson has been shown (or skipped). The first level's guided
// game, then one lesson each for the first drink, the first coffee, candy for an impatient
// customer and the bin for a burnt patty. The settings clear them all to show them again.
inline constexpr std::string_view kGuideFirstLevel = "guideFirstLevel";
inline constexpr std::string_view kGuideDrink = "guideDrink";
inline constexpr std::string_view kGuideCoffee = "guideCoffee";
inline constexpr std::string_view kGuideCandy = "guideCandy";
inline constexpr std::string_view kGuideBin = "guideBin";
inline constexpr std::string_view kGuideKeys[] = {kGuideFirstLevel, kGuideDrink, kGuideCoffee,
                                                  kGuideCandy, kGuideBin};

// The last game of each kind, kept as a run: this and the game's mode ("lastRun-CAREER").
inline constexpr std::string_view kLastRunPrefix = "lastRun-";

// The level's i-th product number (1 + index in a customer's product list), i from 0.
inline std::string careerProductKey(int index) {
    return "careerProduct_" + std::to_string(index);
}
// Seconds from the start of the game to the last win of a level.
inline std::string levelTimeKey(int levelId) {
    return "Level-" + std::to_string(levelId);
}
// 1 when the level's last win was played at the relaxed pace; absent for a level never won so.
inline std::string levelRelaxedKey(int levelId) {
    return "Level-" + std::to_string(levelId) + "-relaxed";
}
// The most money made in a win of the level, and the most whole seconds left on its clock in a
// win (as the clock showed them); absent for a level never won since bests were kept.
inline std::string bestMoneyKey(int levelId) {
    return "Best-" + std::to_string(levelId) + "-money";
}
inline std::string bestTimeLeftKey(int levelId) {
    return "Best-" + std::to_string(levelId) + "-timeLeft";
}
// 1 when shop item n (from 1) is owned.
inline std::string shopItemKey(int itemIndex) {
    return "shopItem-" + std::to_string(itemIndex);
}

}  // namespace bunstack::prefs_keys

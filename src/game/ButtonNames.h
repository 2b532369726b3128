#pragma once

#include <string>

// The names of the buttons that players' stand-ins tap by name: the bot, input scripts
// ("tap @Name") and the README. What a button does is bound in its scene's data; these names
// only find it, so each is written here once and a test checks that each is a bound button.
namespace bunstack::button_names {

// The main menu.
inline constexpr const char kFreeplay[] = "Button-01";
inline constexpr const char kCareer[] = "Button-02";
inline constexpr const char kShop[] = "Button-03";
inline constexpr const char kCoinPacks[] = "Button-04";
// The screens outside a game.
inline constexpr const char kBack[] = "BackButton";
// The career map.
inline constexpr const char kArrowNext[] = "ArrowNext";
inline constexpr const char kArrowPrev[] = "ArrowPrev";
inline std::string levelCard(int levelID) {
    return "Level-" + std::to_string(levelID);
}
// The game: its start card and the end panel's way to the next level.
inline constexpr const char kStartCard[] = "StartCard";
inline constexpr const char kEndNext[] = "End-Next";

}  // namespace bunstack::button_names

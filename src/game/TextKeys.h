#pragma once

#include <array>
#include <string_view>

// The keys of the texts the code writes on screen, each spelled once; the texts themselves are in
// the language tables (assets/texts/), where the scene files' own keys are too.
namespace bunstack::text_keys {

// The player's money on the main menu ("金钱: $" and the amount) and on the shop and coin packs
// ("金钱: " and the amount).
inline constexpr std::string_view kMenuMoney = "money.menu";
inline constexpr std::string_view kScreenMoney = "money.screen";
// A coin pack's amount (the amount, then " 金钱") and its caption ("获取金钱").
inline constexpr std::string_view kPackAmount = "coins.amount";
inline constexpr std::string_view kPackCaption = "coins.get";
// A career card the player has not reached ("锁定").
inline constexpr std::string_view kLocked = "career.locked";
// The price plate of a shop item already bought ("已拥有").
inline constexpr std::string_view kOwned = "shop.owned";
// A career card's goal and time lines, given the amount ("$300") and the clock ("2:00").
inline constexpr std::string_view kCardGoal = "career.goal";
inline constexpr std::string_view kCardTime = "career.time";

inline constexpr std::array kAll{kMenuMoney, kScreenMoney, kPackAmount, kPackCaption,
                                 kLocked,    kCardGoal,    kCardTime,   kOwned};

}  // namespace bunstack::text_keys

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
// A shop card's tip line, given the tip ("+2").
inline constexpr std::string_view kShopTip = "shop.tip";
// A career card's goal and time lines, given the amount ("$300") and the clock ("2:00").
inline constexpr std::string_view kCardGoal = "career.goal";
inline constexpr std::string_view kCardTime = "career.time";
// A won level's card and start card: its best money made and most seconds left.
inline constexpr std::string_view kCardBest = "career.best";
inline constexpr std::string_view kStartBest = "card.best";
// The career map's page indicator, given the page and the number of pages.
inline constexpr std::string_view kMapPage = "career.page";

// The start card: the level ("第 {0} 关") or freeplay, the goal and the time limit given as
// values, what each star needs, the prize, and the line that says how to begin.
inline constexpr std::string_view kStartLevel = "card.level";
inline constexpr std::string_view kStartFreeplay = "card.freeplay";
inline constexpr std::string_view kStartGoal = "card.goal";
inline constexpr std::string_view kStartTime = "card.time";
inline constexpr std::string_view kStartCountsUp = "card.countsUp";
inline constexpr std::array kStartStarNeeds{std::string_view("card.threeStars"),
                                            std::string_view("card.twoStars"),
                                            std::string_view("card.oneStar")};
inline constexpr std::string_view kStartPrize = "card.prize";
inline constexpr std::string_view kStartPlayOn = "card.playOn";
inline constexpr std::string_view kStartTap = "card.tap";

// The guide's skip button and its caption for each step; the plate step names the ingredient.
inline constexpr std::string_view kGuideSkip = "guide.skip";
inline constexpr std::string_view kGuideCustomer = "guide.customer";
inline constexpr std::string_view kGuideToPlate = "guide.toPlate";
inline constexpr std::string_view kGuidePattyToGrill = "guide.pattyToGrill";
inline constexpr std::string_view kGuideLight = "guide.light";
inline constexpr std::string_view kGuideGrillToPlate = "guide.grillToPlate";
inline constexpr std::string_view kGuideServe = "guide.serve";
inline constexpr std::string_view kGuideWrongStack = "guide.wrongStack";
inline constexpr std::string_view kGuideBurnt = "guide.burnt";
inline constexpr std::string_view kGuideWellDone = "guide.wellDone";
inline constexpr std::string_view kGuideDrink = "guide.drink";
// The drink lesson for a customer who wants only a drink.
inline constexpr std::string_view kGuideDrinkOnly = "guide.drinkOnly";
inline constexpr std::string_view kGuideCupToMachine = "guide.cupToMachine";
inline constexpr std::string_view kGuideBrewing = "guide.brewing";
inline constexpr std::string_view kGuideCoffeeToCustomer = "guide.coffeeToCustomer";
inline constexpr std::string_view kGuideCandy = "guide.candy";
// Ingredient names by ingredient ID (1 to 7), and the word for one without a name.
inline constexpr std::array kIngredientNames{
    std::string_view("guide.ingredient1"), std::string_view("guide.ingredient2"),
    std::string_view("guide.ingredient3"), std::string_view("guide.ingredient4"),
    std::string_view("guide.ingredient5"), std::string_view("guide.ingredient6"),
    std::string_view("guide.ingredient7")};
inline constexpr std::string_view kGuideThisOne = "guide.thisOne";

// The end panels: money made against the goal, the time left, the prize, a loss's shortfall, and
// the last level's own lines.
inline constexpr std::string_view kEndMoney = "end.money";
inline constexpr std::string_view kEndTimeLeft = "end.timeLeft";
// The same line after a win at the relaxed pace, with its small sign.
inline constexpr std::string_view kEndTimeLeftRelaxed = "end.timeLeftRelaxed";
inline constexpr std::string_view kEndPrize = "end.prize";
inline constexpr std::string_view kEndShortBy = "end.shortBy";
inline constexpr std::string_view kEndTimeUp = "end.timeUp";
inline constexpr std::string_view kEndCareerDone = "end.careerDone";
inline constexpr std::string_view kEndCareerDoneMoney = "end.careerDoneMoney";
// The prize line when the store could not save the win, and the note beside the prize that the
// game's takings are not added to the player's money.
inline constexpr std::string_view kEndPrizeNotSaved = "end.prizeNotSaved";
inline constexpr std::string_view kEndPrizeOnly = "end.prizeOnly";

// The host's panels write these (the Quit question, the privacy page, the advert card, the answer
// to log out).
inline constexpr std::string_view kQuitQuestion = "panels.quit";
inline constexpr std::string_view kPrivacyTitle = "panels.privacyTitle";
inline constexpr std::string_view kPrivacyText = "panels.privacyText";
// The page's own: the game kept in the browser's storage, and how to clear it.
inline constexpr std::string_view kPrivacyTextWeb = "panels.privacyTextWeb";
// Takes the award.
inline constexpr std::string_view kAdvert = "panels.advert";
inline constexpr std::string_view kLogoutTitle = "panels.logoutTitle";
inline constexpr std::string_view kNoAccount = "panels.noAccount";

// The line beneath a payment's floating amount: the product's price, the tips and the speed bonus.
inline constexpr std::string_view kPaymentParts = "pay.breakdown";

inline constexpr std::array kAll{kMenuMoney,
                                 kScreenMoney,
                                 kPackAmount,
                                 kPackCaption,
                                 kLocked,
                                 kCardGoal,
                                 kCardTime,
                                 kCardBest,
                                 kStartBest,
                                 kOwned,
                                 kMapPage,
                                 kStartLevel,
                                 kStartFreeplay,
                                 kStartGoal,
                                 kStartTime,
                                 kStartCountsUp,
                                 kStartStarNeeds[0],
                                 kStartStarNeeds[1],
                                 kStartStarNeeds[2],
                                 kStartPrize,
                                 kStartPlayOn,
                                 kStartTap,
                                 kGuideSkip,
                                 kGuideCustomer,
                                 kGuideToPlate,
                                 kGuidePattyToGrill,
                                 kGuideLight,
                                 kGuideGrillToPlate,
                                 kGuideServe,
                                 kGuideWrongStack,
                                 kGuideBurnt,
                                 kGuideWellDone,
                                 kGuideDrink,
                                 kGuideDrinkOnly,
                                 kGuideCupToMachine,
                                 kGuideBrewing,
                                 kGuideCoffeeToCustomer,
                                 kGuideCandy,
                                 kIngredientNames[0],
                                 kIngredientNames[1],
                                 kIngredientNames[2],
                                 kIngredientNames[3],
                                 kIngredientNames[4],
                                 kIngredientNames[5],
                                 kIngredientNames[6],
                                 kGuideThisOne,
                                 kEndMoney,
                                 kEndTimeLeft,
                                 kEndTimeLeftRelaxed,
                                 kEndPrize,
                                 kEndShortBy,
                                 kEndTimeUp,
                                 kEndCareerDone,
                                 kEndCareerDoneMoney,
                                 kEndPrizeNotSaved,
                                 kEndPrizeOnly,
                                 kQuitQuestion,
                                 kPrivacyTitle,
                                 kPrivacyText,
                                 kPrivacyTextWeb,
                                 kAdvert,
                                 kLogoutTitle,
                                 kNoAccount,
                                 kPaymentParts,
                                 kShopTip};

}  // namespace bunstack::text_keys

#pragma once

#include <string>
#include <string_view>

// What the start card, the guide and the end panels say, in one place, in the game's default
// language. {0} and {1} are filled in by `fill`.
namespace bunstack::intro_texts {

// The start card.
inline constexpr std::string_view kLevelTitle = "第 {0} 关";
inline constexpr std::string_view kFreeplayTitle = "自由模式";
inline constexpr std::string_view kGoal = "目标: 赚到 {0}";
inline constexpr std::string_view kTimeLimit = "时间: {0}";
inline constexpr std::string_view kClockCountsUp = "时钟从 00 : 00 向上计时, 没有时间限制";
inline constexpr std::string_view kThreeStars = "剩余超过 60 秒";
inline constexpr std::string_view kTwoStars = "剩余超过 30 秒";
inline constexpr std::string_view kOneStar = "还有剩余时间";
inline constexpr std::string_view kPrize = "奖励: {0}";
inline constexpr std::string_view kFreeplayPlay = "想玩多久就玩多久";
inline constexpr std::string_view kTapToStart = "点击开始";

// The first level's guide and the lessons after it.
inline constexpr std::string_view kSkip = "跳过";
inline constexpr std::string_view kCustomerComing = "第一位顾客来了! 看看气泡里他要什么";
inline constexpr std::string_view kToPlate = "按住{0}, 拖到盘子上";
inline constexpr std::string_view kPattyToGrill = "生肉饼要先烤: 按住它, 拖到烤架上";
inline constexpr std::string_view kWatchTheLight = "等烤架的灯亮起, 肉饼就烤好了";
inline constexpr std::string_view kGrillToPlate = "烤好了! 把肉饼从烤架拖到盘子上";
inline constexpr std::string_view kServe = "汉堡做好了! 把盘子拖给顾客";
inline constexpr std::string_view kWrongStack = "顺序不对: 把盘子拖进垃圾桶 (扣 $15)";
inline constexpr std::string_view kBurnt = "肉饼烤焦了! 把它拖进垃圾桶 (扣 $15)";
inline constexpr std::string_view kWellDone = "做得好! 接着招待更多顾客吧";
inline constexpr std::string_view kDrink = "这位顾客还想要饮料: 按住它, 拖给顾客";
inline constexpr std::string_view kCupToMachine = "咖啡要先煮: 把空杯子拖到咖啡机上";
inline constexpr std::string_view kBrewing = "咖啡机正在煮咖啡, 等一等";
inline constexpr std::string_view kCoffeeToCustomer = "咖啡煮好了! 把它拖给顾客";
inline constexpr std::string_view kCandy = "顾客等得不耐烦了! 给他一颗糖, 耐心就满了";

// Ingredient names by ingredient ID, for the guide's "hold the ... " lines.
inline constexpr std::string_view kIngredientNames[] = {"面包底", "面包顶", "肉饼", "芝士",
                                                        "生菜",   "番茄",   "洋葱"};
inline constexpr std::string_view kThisOne = "它";

// The end panels.
inline constexpr std::string_view kMoneyAgainstGoal = "赚到 {0} / 目标 {1}";
inline constexpr std::string_view kTimeLeft = "剩余时间 {0}";
inline constexpr std::string_view kPrizeAdded = "奖励 +{0} 已存入";
inline constexpr std::string_view kShortBy = "还差 {0} 就达到目标了";
inline constexpr std::string_view kTimeUp = "时间到!";
inline constexpr std::string_view kCareerDone = "恭喜! 全部 {0} 关都通过了";
inline constexpr std::string_view kCareerDoneMoney = "奖励 +{0}, 金钱共 {1}";

inline std::string fill(std::string_view pattern, std::string_view first,
                        std::string_view second = {}) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}') {
            const char which = pattern[i + 1];
            if (which == '0' || which == '1') {
                out += which == '0' ? first : second;
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

inline std::string money(int amount) {
    // Built front to back: GCC 12 at -O3 sees an overlap in an insert at the front.
    std::string text = "$";
    text += std::to_string(amount);
    return text;
}

}  // namespace bunstack::intro_texts

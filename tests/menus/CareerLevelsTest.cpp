// The shipped career: 24 levels that get harder step by step, each one winnable at the game's
// pace (a customer every 11 s after the door opens at 2 s, four seats) and at its menu's prices.
#include <gtest/gtest.h>

#include <numeric>

#include "customers/CustomerController.h"
#include "customers/ProductManager.h"
#include "menus/CareerLevelSetup.h"
#include "support/ShippedGame.h"

using bunstack::CareerLevelSetup;

namespace {

constexpr int kLevels = 24;
constexpr int kDoorOpensAt = 2;
constexpr int kSecondsBetweenCustomers = 11;
// Share of the customers the door lets in that a level may need served, tips and speed bonus
// left out: the last level needs the most. Above 1 only the speed bonus wins it; the bot's
// balance table shows every level won.
constexpr double kMostServedShare = 1.05;
constexpr double kFirstLevelShare = 0.4;

struct Level {
    int time = 0;
    int goal = 0;
    int prize = 0;
    bool candy = false;
    double meanPrice = 0.0;
    int customers = 0;  // the most the door lets in
};

std::vector<Level> shippedCareer() {
    testsupport::ShippedGame game;
    if (!game.open("LevelSelection-c#")) return {};
    const platform::GameObject* look = game.engine.findTemplate("Customer-A");
    const auto* customer = look ? look->getBehaviour<bunstack::CustomerController>() : nullptr;
    if (!customer) {
        ADD_FAILURE() << "no customer to read the menu from";
        return {};
    }
    std::vector<Level> levels;
    for (int id = 1; id <= kLevels; ++id) {
        const platform::GameObject* card = game.engine.findByName("Level-" + std::to_string(id));
        const auto* setup = card ? card->getBehaviour<CareerLevelSetup>() : nullptr;
        if (!setup || setup->levelID != id) {
            ADD_FAILURE() << "level " << id << " has no card of its own";
            return {};
        }
        Level l{setup->careerAvailableTime, setup->careerGoalBallance, setup->levelPrize,
                setup->canUseCandy};
        double sum = 0.0;
        for (int number : setup->availableProducts) {
            const auto index = static_cast<std::size_t>(number - 1);
            EXPECT_LT(index, customer->availableProducts.size()) << "level " << id;
            if (index >= customer->availableProducts.size()) return {};
            sum +=
                customer->availableProducts[index]->getBehaviour<bunstack::ProductManager>()->price;
        }
        EXPECT_FALSE(setup->availableProducts.empty()) << "level " << id;
        l.meanPrice =
            sum / static_cast<double>(std::max<std::size_t>(1, setup->availableProducts.size()));
        l.customers = (l.time - kDoorOpensAt) / kSecondsBetweenCustomers + 1;
        levels.push_back(l);
    }
    return levels;
}

TEST(CareerLevels, RiseFromEasyToHardAndAreAllWinnable) {
    const std::vector<Level> levels = shippedCareer();
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevels));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const Level& l = levels[i];
        const double reachable = l.customers * l.meanPrice;
        EXPECT_LE(l.goal, kMostServedShare * reachable) << "too few customers for the goal";
        EXPECT_GT(l.prize, 0);
        if (i == 0) {
            EXPECT_LE(l.goal, kFirstLevelShare * reachable) << "the first level is an easy one";
            continue;
        }
        const Level& before = levels[i - 1];
        EXPECT_GE(l.goal, before.goal);
        EXPECT_GE(l.time, before.time);
        EXPECT_GE(l.prize, before.prize);
        EXPECT_GE(l.meanPrice, before.meanPrice - 15) << "dearer, longer recipes come later";
        EXPECT_FALSE(l.candy && !before.candy) << "candy, once gone, does not come back";
        EXPECT_GE(l.goal / reachable, before.goal / reachable - 0.02) << "the share asked rises";
    }
    EXPECT_TRUE(levels.front().candy);
    EXPECT_FALSE(levels.back().candy);
}

}  // namespace

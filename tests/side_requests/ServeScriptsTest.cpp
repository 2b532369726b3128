// Whole games played headless through the program by the input scripts next to this file: a
// drink, a brewed coffee and a candy go from the counter to customers, and the customers pay.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

const std::string kScripts = std::string(BUNSTACK_ASSETS_DIR) + "/../tests/side_requests/scripts/";

// Holds what one run leaves behind: the whole log and the parsed dump. object() returns pointers
// into dump, so a Game must outlive them, while customer() returns a copy.
struct Game {
    std::string log;
    json dump;

    // Matches the full path, such as Hud/MoneyText, not the bare name, and gives nullptr when
    // nothing fits. The const lookup cannot add a missing key, so the dump must contain "objects".
    const json* object(const std::string& path) const {
        for (const json& o : dump["objects"]) {
            if (o["path"] == path) return &o;
        }
        return nullptr;
    }
    // The fields of the first live customer whose name is given.
    json customer(const std::string& name) const {
        for (const json& o : dump["objects"]) {
            if (o["name"] != name) continue;
            for (const json& b : o["behaviours"]) {
                if (b["type"] == "CustomerController") return b["fields"];
            }
        }
        // Becomes a JSON null, not a pointer. A caller that keeps the result in a const json must
        // check is_null() first, since indexing a const null throws.
        return nullptr;
    }
    // Counts occurrences, not log lines: two matches on one line count twice. The search resumes
    // one character after each hit, so overlaps count as well: "aa" in "aaa" gives 2.
    int lines(const std::string& part) const {
        int n = 0;
        for (std::size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    }
};

// GoogleTest builds a new fixture, and with it a new folder, for each test. Within one test,
// setPref and play share a preferences file through prefs(), so preferences must be set before the
// game is played.
class ServeScripts : public ::testing::Test {
protected:
    std::string prefs() const { return "--prefs '" + folder.file("prefs.sqlite") + "'"; }

    // Runs the program to its end, then reads back the two files it was told to write. Script and
    // seed are fixed by each test, which lets it name a customer such as Customer_4447 in advance.
    Game play(const std::string& script, int seed, int frames) {
        const auto r = testsupport::runProgram(
            "--headless --scene Game-c# --seed " + std::to_string(seed) + " --frames " +
            std::to_string(frames) + " " + prefs() + " --input '" + kScripts + script +
            "' --log '" + folder.file("log.txt") + "' --dump '" + folder.file("dump.json") + "'");
        // EXPECT, because a fatal ASSERT needs a void function and this one returns a Game.
        EXPECT_EQ(r.code, 0) << r.out;
        Game g;
        std::ifstream logFile(folder.file("log.txt"));
        g.log.assign(std::istreambuf_iterator<char>(logFile), {});
        std::ifstream dumpFile(folder.file("dump.json"));
        // The false turns parse exceptions off: a missing or broken dump gives a discarded value,
        // which the next check reports as a test failure.
        g.dump = json::parse(dumpFile, nullptr, false);
        EXPECT_FALSE(g.dump.is_discarded());
        return g;
    }

    void setPref(const std::string& key, const std::string& type, const std::string& value) {
        const auto r =
            testsupport::runProgram("prefs " + prefs() + " set " + key + " " + type + " " + value);
        ASSERT_EQ(r.code, 0) << r.out;
    }

    testsupport::TempDir folder;
};

TEST_F(ServeScripts, BurgerAndBrewedCoffeeArePaidForOnceTheCoffeeArrives) {
    SKIP_WITHOUT_PROCESSES();
    const Game g = play("product_and_coffee.txt", 8, 440);
    const auto plate = g.log.find("Order is correct.");
    const auto coffee =
        g.log.find("Customer_4447 received a side-request, ID: 2 - Original request ID was: 2");
    const auto paid = g.log.find("FinalMoney: ");
    // npos is the largest size_t, so without these checks a payment that never came would still
    // satisfy coffee < paid below.
    ASSERT_NE(plate, std::string::npos) << g.log;
    ASSERT_NE(coffee, std::string::npos) << g.log;
    ASSERT_NE(paid, std::string::npos) << g.log;
    EXPECT_LT(plate, coffee);
    EXPECT_LT(coffee, paid) << "no payment for the burger alone";
    EXPECT_EQ(g.lines("FinalMoney: "), 1);
    EXPECT_EQ(g.customer("Customer_4447")["moodIndex"], 2);
    const json* machine = g.object("CoffeeMaker");
    ASSERT_NE(machine, nullptr);
    const json& state = (*machine)["behaviours"][0]["fields"];
    EXPECT_TRUE(state["isEmpty"].get<bool>());
    EXPECT_FALSE(state["isOn"].get<bool>());
    // A cup on the machine is its child, so finding nothing at this path means the cup has left
    // it.
    EXPECT_EQ(g.object("CoffeeMaker/SideRequest-Coffee-RAW"), nullptr);
}

// Mended: handed a wrong drink first, the customer walked out and was still paid $154 for the
// burger and the coffee that reached it on its way.
TEST_F(ServeScripts, AWrongDrinkFirstLeavesTheRestOfTheOrderUnpaid) {
    SKIP_WITHOUT_PROCESSES();
    // The seed and customer of the test above, but 500 frames instead of 440, which leaves a late
    // payment more time to show up in the log.
    const Game g = play("wrong_drink_first.txt", 8, 500);
    const auto wrong = g.log.find("Order is not correct.");
    const auto coffee =
        g.log.find("Customer_4447 received a side-request, ID: 2 - Original request ID was: 2");
    ASSERT_NE(wrong, std::string::npos) << g.log;
    ASSERT_NE(coffee, std::string::npos) << g.log;
    EXPECT_LT(wrong, g.log.find("Order is correct.")) << "the burger came after the cola";
    EXPECT_EQ(g.lines("FinalMoney: "), 0);
    EXPECT_EQ(g.lines("ADShowPop"), 0);
    EXPECT_EQ((*g.object("Hud/MoneyText"))["text"], "$0");
}

TEST_F(ServeScripts, DrinkOnlyCustomerPaysForItsCola) {
    SKIP_WITHOUT_PROCESSES();
    const Game g = play("drink_only.txt", 1, 360);
    EXPECT_EQ(g.lines("Customer_1793 received a side-request, ID: 0 - Original request ID was: 0"),
              1)
        << g.log;
    EXPECT_EQ(g.lines("FinalMoney: "), 1);
    EXPECT_EQ(g.lines("Order is not correct."), 0);
    const json* money = g.object("Hud/MoneyText");
    ASSERT_NE(money, nullptr);
    EXPECT_NE((*money)["text"], "$0");
}

// Mended: seated and waiting, a drink-only customer's bubble showed the drink beside a column of
// ingredients, which read as a burger whose picture failed to show. The drink alone shows.
TEST_F(ServeScripts, ADrinkOnlyBubbleShowsTheDrinkAlone) {
    SKIP_WITHOUT_PROCESSES();
    // The script and seed of the paying test, stopped 30 frames sooner, so the dump still holds
    // the customer with its bubble.
    const Game g = play("drink_only.txt", 1, 330);
    const std::string bubble = "Customer_1793/BubbleMount/RequestBubble/";
    const json* drink = g.object(bubble + "SideRequest-Cola");
    ASSERT_NE(drink, nullptr);
    EXPECT_TRUE((*drink)["active"].get<bool>() && (*drink)["renderer"]["enabled"].get<bool>());
    EXPECT_FALSE((*g.object(bubble + "customerNeeds"))["active"].get<bool>());
    int icons = 0;
    for (const json& o : g.dump["objects"]) {
        // With a start of 0, rfind can match only at the beginning, which makes this a prefix
        // test: only icons under this customer's bubble are looked at.
        if (o["tag"] != "ingIcon" || o["path"].get<std::string>().rfind(bubble, 0) != 0) continue;
        ++icons;
        EXPECT_FALSE(o["renderer"]["enabled"].get<bool>()) << o["path"];
    }
    EXPECT_GT(icons, 0) << "the icons are still made, for a plate that matches";
}

TEST_F(ServeScripts, CandyBringsAnImpatientCustomerBackToFullPatience) {
    SKIP_WITHOUT_PROCESSES();
    const Game g = play("candy.txt", 6, 1110);
    EXPECT_EQ(g.lines("Customer_533 received a candy!"), 1) << g.log;
    const json c = g.customer("Customer_533");
    ASSERT_FALSE(c.is_null());
    // Patience runs down again between the candy and the last frame, so the check allows 0.5 below
    // full instead of asking for equality.
    EXPECT_GT(c["currentCustomerPatience"].get<float>(), c["customerPatience"].get<float>() - 0.5f);
    EXPECT_EQ(c["moodIndex"], 0);
    EXPECT_EQ((*g.object("CandyCounter/CandyStock"))["text"], "x4");
}

TEST_F(ServeScripts, CareerLevelWithoutCandyHasNoCounterAndTakesNoCandy) {
    SKIP_WITHOUT_PROCESSES();
    // The script, seed and frame count are those of the candy test above, so the missing candy
    // comes down to these preferences.
    setPref("gameMode", "text", "CAREER");
    setPref("canUseCandy", "int", "0");
    setPref("careerGoalBallance", "int", "300");
    setPref("careerAvailableTime", "int", "120");
    setPref("availableProducts", "int", "1");
    setPref("careerProduct_0", "int", "1");
    const Game g = play("candy.txt", 6, 1110);
    EXPECT_EQ(g.lines("received a candy!"), 0) << g.log;
    const json* counter = g.object("CandyCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE((*counter)["active"].get<bool>());
    EXPECT_EQ(g.object("DeliveryCandy"), nullptr);
}

}  // namespace

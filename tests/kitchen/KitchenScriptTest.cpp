// Whole kitchen rounds played by the program from input scripts, headless.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

const std::string kScripts = std::string(BUNSTACK_ASSETS_DIR) + "/../tests/kitchen/scripts/";

struct Round {
    testsupport::ProgramResult result;
    nlohmann::json dump;
};

Round play(const testsupport::TempDir& dir, const std::string& script, int frames) {
    const std::string dump = dir.file("dump.json");
    Round r;
    r.result = testsupport::runProgram(
        "--headless --scene Game-c# --seed 6 --frames " + std::to_string(frames) + " --prefs '" +
        dir.file("prefs.sqlite") + "' --input '" + kScripts + script + "' --dump '" + dump + "'");
    std::ifstream in(dump);
    if (in) r.dump = nlohmann::json::parse(in);
    return r;
}

std::vector<nlohmann::json> objectsNamed(const nlohmann::json& dump, const std::string& name) {
    std::vector<nlohmann::json> found;
    const nlohmann::json& objects = dump.is_array() ? dump : dump["objects"];
    for (const auto& o : objects)
        if (o.value("name", "") == name) found.push_back(o);
    return found;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(KitchenScript, ACheeseburgerWithAGrilledPattyIsServedAndPaid) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("kitchen-serve");
    const Round r = play(dir, "serve_cheeseburger.txt", 480);
    ASSERT_EQ(r.result.code, 0) << r.result.out;
    const std::string& log = r.result.out;
    EXPECT_EQ(count(log, "Landed on Plate in: "), 1u);
    const auto delivery = log.find(
        "Delivery Items ID 0 = 1\nDelivery Items ID 1 = 3\n"
        "Delivery Items ID 2 = 4\nDelivery Items ID 3 = 2\n"
        "Order is correct.\n");
    EXPECT_NE(delivery, std::string::npos) << log;
    // Price 120, no upgrades owned, and the customer came in at 2 s with 30 s of patience and
    // was served at 8.06 s: 23.96 seconds left round to a bonus of 24.
    EXPECT_EQ(count(log, "FinalMoney: 144\n"), 1u);
    const auto money = objectsNamed(r.dump, "MoneyText");
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0]["text"], "$144");
}

TEST(KitchenScript, ABurntPattyInTheBinCostsFifteen) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("kitchen-burn");
    const Round r = play(dir, "burn_patty.txt", 460);
    ASSERT_EQ(r.result.code, 0) << r.result.out;
    EXPECT_GT(count(r.result.out, "Time to OverBurn: "), 200u);
    EXPECT_EQ(objectsNamed(r.dump, "Stack-Patty").size(), 0u) << "thrown away";
    EXPECT_EQ(objectsNamed(r.dump, "MoneyText")[0]["text"], "$-15");
    const auto floating = objectsNamed(r.dump, "FloatingMoneyText");
    ASSERT_EQ(floating.size(), 1u);
    EXPECT_EQ(floating[0]["text"], "- $15");
    const auto bin = objectsNamed(r.dump, "TrashBin")[0]["position"];
    // The bin stands near the stage's right edge: the text stands in from it, close by the bin.
    const float x = floating[0]["position"][0].get<float>();
    EXPECT_LT(x, bin[0].get<float>() - 0.5f);
    EXPECT_GT(x, bin[0].get<float>() - 2.0f);
    EXPECT_NEAR(floating[0]["position"][2].get<float>(), bin[2].get<float>() - 0.8f, 1e-4);
}

// Mended: a customer walking out unpaid took a right burger and paid nothing.
TEST(KitchenScript, ARightBurgerForACustomerWalkingOutUnpaidIsStillPaid) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("kitchen-late");
    const Round r = play(dir, "serve_leaving_customer.txt", 1900);
    ASSERT_EQ(r.result.code, 0) << r.result.out;
    const std::string& log = r.result.out;
    EXPECT_NE(log.find("Order is correct.\n"), std::string::npos) << log;
    EXPECT_EQ(count(log, "FinalMoney: 116\n"), 1u) << log;
    EXPECT_EQ(count(log, "FinalMoney: "), 1u);
    EXPECT_EQ(objectsNamed(r.dump, "MoneyText")[0]["text"], "$116");
}

// Mended: a quick press on the cooked patty just after resuming was seen where the finger had
// already got to by its frame (over the plate), so the patty stayed on the grill; and a late
// frame that heard the lift off Resume and the press on the patty together saw the lift at the
// patty, so the game stayed paused.
TEST(KitchenScript, AQuickPressAfterResumingStillTakesTheCookedPatty) {
    SKIP_WITHOUT_PROCESSES();
    for (const char* script :
         {"quick_press_after_resume.txt", "resume_and_press_in_one_frame.txt"}) {
        SCOPED_TRACE(script);
        testsupport::TempDir dir("kitchen-resume");
        const Round r = play(dir, script, 260);
        ASSERT_EQ(r.result.code, 0) << r.result.out;
        EXPECT_EQ(count(r.result.out, "Unpause\n"), 1u);
        EXPECT_EQ(count(r.result.out, "Landed on Plate in: "), 1u) << r.result.out;
        const auto patty = objectsNamed(r.dump, "Stack-Patty");
        ASSERT_EQ(patty.size(), 1u);
        EXPECT_EQ(patty[0]["path"], "ServingPlate/Stack-Patty");
        EXPECT_EQ(objectsNamed(r.dump, "Grill")[0]["behaviours"][0]["fields"]["isEmpty"], true);
    }
}

// The program shows the start card and the guide only where it should: the window, and any run
// given --intro. The bot taps the card and wins the guided first level through the same input.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

bool cardShown(const std::string& extra) {
    testsupport::TempDir dir("intro-program");
    const std::string dump = dir.file("dump.json");
    const auto r =
        testsupport::runProgram("--headless --scene Game-c# --frames 5 --prefs '" +
                                dir.file("prefs.sqlite") + "' --dump '" + dump + "' " + extra);
    EXPECT_EQ(r.code, 0) << r.out;
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in);
    for (const auto& o : d["objects"])
        if (o.value("path", "") == "StartCard") return o.value("active", false);
    ADD_FAILURE() << "no StartCard in the dump";
    return false;
}

}  // namespace

TEST(IntroProgram, HeadlessRunsShowTheCardOnlyWithIntro) {
    SKIP_WITHOUT_PROCESSES();
    EXPECT_FALSE(cardShown(""));
    EXPECT_TRUE(cardShown("--intro"));
}

TEST(IntroProgram, TheBotTapsTheCardAndWinsTheGuidedFirstLevel) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("intro-bot");
    const std::string prefs = dir.file("prefs.sqlite");
    const auto r =
        testsupport::runProgram("bot --level 1 --seed 6 --intro --prefs '" + prefs + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("won=1"), std::string::npos) << r.out;
    const auto guide = testsupport::runProgram("prefs --prefs '" + prefs + "' get guideFirstLevel");
    EXPECT_EQ(guide.out.substr(0, guide.out.find('\n')), "1") << guide.out;
}

// The bot plays the shipped game through the program, as a player would: level 1 from a fresh
// store, freeplay, and its recording played back as an input script.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

// The key=value words of the bot's result line.
std::map<std::string, std::string> resultOf(const std::string& out) {
    // Reads just the first "bot: " line in the text; without one the map is empty. In "bot: won=1
    // stars=3" the search skips the five characters of "bot: " and the words become won → 1 and
    // stars → 3. If no newline follows, the length is huge and substr stops at the end of the
    // text.
    std::map<std::string, std::string> words;
    const auto at = out.find("bot: ");
    if (at == std::string::npos) return words;
    std::istringstream line(out.substr(at + 5, out.find('\n', at) - at - 5));
    std::string word;
    while (line >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) {  // the rest of a quoted value with a space in it
            continue;
        }
        // A quoted value with a space keeps only its first piece, opening quote included:
        // moneyText="a b" is stored as "a. Such values have to be looked up in the raw output
        // instead.
        words[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return words;
}

std::string hudText(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o.value("name", "") == name) return o.value("text", "");
    // The placeholder makes the later search in the bot's output miss, and the failure message
    // then names the object that was absent.
    return "(no " + name + ")";
}

}  // namespace

// Runs the bot with a recording, then feeds that recording to a headless run with the same seed
// for exactly as many frames as the bot took. Replay uses its own store file, so it too starts
// fresh instead of from what the bot's run left behind.
TEST(BotPlays, WinsLevelOneFromAFreshStoreAndItsRecordingReplaysToTheSameEnd) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("bot-level-1");
    const std::string record = dir.file("level1.txt");
    const auto bot =
        testsupport::runProgram("bot --level 1 --seed 6 --prefs '" + dir.file("bot.sqlite") +
                                "' --record '" + record + "'");
    ASSERT_EQ(bot.code, 0) << bot.out;
    auto r = resultOf(bot.out);
    EXPECT_EQ(r["won"], "1") << bot.out;
    EXPECT_EQ(r["lost"], "0") << bot.out;
    EXPECT_NE(r["stars"], "0") << "the map shows the win's stars: " << bot.out;
    const std::string endFrame = r["endFrame"];
    // The value is pasted into the next command line, where an empty one would leave --frames to
    // swallow the following word.
    ASSERT_FALSE(endFrame.empty()) << bot.out;

    const std::string dumpFile = dir.file("dump.json");
    const auto replay = testsupport::runProgram(
        "--headless --seed 6 --frames " + endFrame + " --prefs '" + dir.file("replay.sqlite") +
        "' --input '" + record + "' --dump '" + dumpFile + "'");
    ASSERT_EQ(replay.code, 0) << replay.out;
    EXPECT_NE(replay.out.find("Wow, You beat the level! :)"), std::string::npos) << replay.out;
    std::ifstream in(dumpFile);
    ASSERT_TRUE(in);
    const nlohmann::json dump = nlohmann::json::parse(in);
    // Searching with both quotes compares the whole value: a replay showing 10 does not match a
    // bot line that says 100.
    const auto money = bot.out.find("moneyText=\"" + hudText(dump, "MoneyText") + "\"");
    const auto clock = bot.out.find("clockText=\"" + hudText(dump, "TimeText") + "\"");
    EXPECT_NE(money, std::string::npos) << "replay shows " << hudText(dump, "MoneyText") << "\n"
                                        << bot.out;
    EXPECT_NE(clock, std::string::npos) << "replay shows " << hudText(dump, "TimeText") << "\n"
                                        << bot.out;
}

// The hardest levels stay winnable: the bot wins them, the last with few stars.
TEST(BotPlays, WinsTheHardLevelsWithFewStars) {
    SKIP_WITHOUT_PROCESSES();
    // Both levels are held to at most two stars, not only the last. Each gets its own directory,
    // so the second level does not start from the first one's progress.
    for (const int level : {21, 24}) {
        SCOPED_TRACE(level);
        testsupport::TempDir dir("bot-level-" + std::to_string(level));
        const std::string prefs = dir.file("prefs.sqlite");
        // The stored advance is one less than the level to be played: 20 for level 21, 23 for
        // level 24. It has to be written before the bot opens the same store.
        ASSERT_EQ(testsupport::runProgram("prefs --prefs '" + prefs +
                                          "' set userLevelAdvance int " + std::to_string(level - 1))
                      .code,
                  0);
        const auto bot = testsupport::runProgram("bot --level " + std::to_string(level) +
                                                 " --seed 2 --prefs '" + prefs + "'");
        ASSERT_EQ(bot.code, 0) << bot.out;
        auto r = resultOf(bot.out);
        EXPECT_EQ(r["won"], "1") << bot.out;
        EXPECT_LE(std::stoi(r["stars"]), 2) << bot.out;
    }
}

TEST(BotPlays, FreeplayServesEveryoneAndLosesNobody) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("bot-freeplay");
    const auto bot = testsupport::runProgram("bot --freeplay --seed 3 --frames 6000 --prefs '" +
                                             dir.file("prefs.sqlite") + "'");
    ASSERT_EQ(bot.code, 0) << bot.out;
    auto r = resultOf(bot.out);
    // A word absent from the result line reads as an empty string, on which stoi throws, so the
    // test fails then too.
    EXPECT_GE(std::stoi(r["served"]), 5) << bot.out;
    EXPECT_EQ(r["lost"], "0") << bot.out;
    EXPECT_GT(std::stoi(r["money"]), 0) << bot.out;
}

// A long game leaves nothing behind: customers, money texts and pictures come and go, so the
// live objects and running sequences of the last samples are no more than those of the first.
TEST(BotPlays, ALongFreeplayGameStaysFlatInObjects) {
    SKIP_WITHOUT_PROCESSES();
    // Ten samples are expected from 60000 frames, which is one for every 6000 frames.
    const auto bot = testsupport::runProgram("bot --freeplay --seed 5 --frames 60000 --sample 120");
    ASSERT_EQ(bot.code, 0) << bot.out;
    std::vector<int> objects;
    std::vector<int> sequences;
    std::istringstream lines(bot.out);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 matches only at the start of the line, so it works as a
        // starts-with test.
        if (line.rfind("bot: sample ", 0) != 0) continue;
        auto r = resultOf(line);
        objects.push_back(std::stoi(r["objects"]));
        sequences.push_back(std::stoi(r["sequences"]));
    }
    // Must hold before the halves are compared: the ranges below reach index 10, and their maximum
    // is dereferenced without a check.
    ASSERT_EQ(objects.size(), 10u) << bot.out;
    // Highest value in the half-open range from..to, which must not be empty.
    auto mostIn = [](const std::vector<int>& v, std::size_t from, std::size_t to) {
        return *std::max_element(v.begin() + static_cast<long>(from),
                                 v.begin() + static_cast<long>(to));
    };
    // Compares the peaks of the two halves, since a single sample depends on who happens to be on
    // screen. The slack of 5 absorbs chance: with a first peak of 80, 85 passes and 86 fails,
    // while a steady leak over thousands of frames would exceed it.
    EXPECT_LE(mostIn(objects, 5, 10), mostIn(objects, 0, 5) + 5) << bot.out;
    EXPECT_LE(mostIn(sequences, 5, 10), mostIn(sequences, 0, 5) + 2) << bot.out;
    // Looked up in the raw text because resultOf would stop at the first "bot: " line, and sample
    // lines begin that way too. The spaces make lost=0 a whole word.
    EXPECT_NE(bot.out.find(" lost=0 "), std::string::npos) << bot.out;
}

TEST(Soak, ShortSeededSoakVisitsTheScreensAndFindsNoStuckScreen) {
    SKIP_WITHOUT_PROCESSES();
    const auto r = testsupport::runProgram("soak --events 3000 --seed 7");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("soak: 3000 events in "), std::string::npos) << r.out;
    // The "soak: " in front keeps a count such as 10 from matching on its last digit.
    EXPECT_NE(r.out.find("soak: 0 soft-locks"), std::string::npos) << r.out;
    for (const char* screen : {"Menu-c# ", "LevelSelection-c# ", "Game-c# "})
        EXPECT_NE(r.out.find(screen), std::string::npos) << screen << " not visited\n" << r.out;
}

// With the start card up, the soak looks away now and then: a game paused under the card once
// came back with its clock stopped for good.
TEST(Soak, WithTheStartCardEveryGameTheSoakLooksAwayFromGoesOn) {
    SKIP_WITHOUT_PROCESSES();
    const auto r = testsupport::runProgram("soak --events 1000 --seed 2 --intro");
    EXPECT_EQ(r.code, 0) << r.out;
    // Without at least one focus loss in the run, finding no soft-locks would say nothing about
    // coming back from one.
    EXPECT_NE(r.out.find(" focus loss "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("soak: 0 soft-locks"), std::string::npos) << r.out;
}

TEST(BotPlays, BadArgumentsGiveOneLine) {
    SKIP_WITHOUT_PROCESSES();
    const std::pair<const char*, const char*> cases[] = {
        {"bot --level 25", "--level needs a level from 1 to 24, got '25'"},
        {"bot --level x", "--level needs a level from 1 to 24, got 'x'"},
        {"bot --frames 0", "--frames needs a whole number of frames from 1, got '0'"},
        {"bot --record", "--record needs a value"},
        {"bot --fast", "unknown bot argument '--fast'"},
        {"soak --events 0", "--events needs a whole number of events from 1, got '0'"},
        {"soak --dt 1", "--dt needs seconds above 0 and at most 0.1, got '1'"},
    };
    // Wrong arguments must exit with code 2, and the first line of output must be the complete
    // message, as in "bunstack: --record needs a value". Text after the first newline is not
    // compared.
    for (const auto& [args, line] : cases) {
        SCOPED_TRACE(args);
        const auto r = testsupport::runProgram(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), std::string("bunstack: ") + line);
    }
}

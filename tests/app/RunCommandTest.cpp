// A run checked, watched and shared as a link: the program's verify, replay and link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const auto run = testsupport::runProgram;

// A file that cannot be opened gives an empty text, not an error, so a caller notices only by what
// it then fails to find.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The unnamed stream closes within the statement, so a program
// started next reads the full text.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string quoted(const fs::path& path) {
    // Appended, not "'" + path + "'": GCC 12 at -O3 warns falsely of an overlapping copy there.
    std::string text = "'";
    text += path.string();
    text += "'";
    return text;
}

// The bot's level-1 win with seed 6, its recording and its link.
class RunCommandTest : public ::testing::Test {
protected:
    // Plays, records and links the run once for the test that follows. A failed ASSERT here makes
    // gtest leave out the test body, so the tests can count on the recording and the link.
    void SetUp() override {
        SKIP_WITHOUT_PROCESSES();
        const auto bot = run("bot --level 1 --seed 6 --record " + quoted(recording));
        ASSERT_EQ(bot.code, 0) << bot.out;
        botLine = bot.out;
        const auto made = run("link " + quoted(recording));
        ASSERT_EQ(made.code, 0) << made.out;
        // Cut before the newline, so that the link can be put between quotes or have text added to
        // it.
        link = made.out.substr(0, made.out.find('\n'));
    }
    testsupport::TempDir temp;
    // Uses temp, so it has to be declared after it.
    fs::path recording = temp.dir() / "level1.run";
    std::string botLine;
    std::string link;
};

TEST_F(RunCommandTest, VerifyReplaysTheBotsRecordingAndItsLinkToTheBotsOwnResult) {
    // The bot prints the same figures in another order and adds finished=1, so its line is checked
    // separately and not compared with this one as a whole.
    const std::string claimed = "level=1 won=1 stars=3 money=340 timeLeft=90 endFrame=1664";
    ASSERT_NE(botLine.find("level=1 won=1 finished=1 timeLeft=90 stars=3 money=340"),
              std::string::npos)
        << botLine;
    // rfind from position 0 tests whether the link starts with this text.
    EXPECT_EQ(link.rfind("https://bunstack.example/#run=", 0), 0u) << link;
    EXPECT_LE(link.size(), 2048u) << "a 2-minute level's link";
    // The file and the link carry the same run, so verify must print the same single line for
    // both.
    for (const std::string& source : {quoted(recording), "'" + link + "'"}) {
        const auto checked = run("verify " + source);
        EXPECT_EQ(checked.code, 0) << source << ": " << checked.out;
        EXPECT_EQ(checked.out, "verify: " + claimed + "\n") << source;
    }
    // --site replaces the address in front; "#run=" follows it as before.
    const auto elsewhere = run("link " + quoted(recording) + " --site https://friend.example/b/");
    EXPECT_EQ(elsewhere.out.rfind("https://friend.example/b/#run=", 0), 0u) << elsewhere.out;
}

TEST_F(RunCommandTest, ARunThatCannotBeReadOrIsOfAnotherVersionIsRefusedInOneLine) {
    std::string text = readFile(recording);
    // "// version " is 11 characters long, so this is the position of the first character of the
    // version itself.
    const auto versionAt = text.find("// version ") + 11;
    std::string other = text;
    // Twelve characters are replaced by twelve, which leaves the rest of the recording as it was:
    // the version is the one thing that differs.
    other.replace(versionAt, 12, "000000000000");
    writeFile(temp.dir() / "other.run", other);
    writeFile(temp.dir() / "plain.txt", "42 tap 2.7 -0.2\n");
    // link turns a run of another version into a link without complaint; the refusal tested below
    // comes from verify.
    const std::string otherLink = run("link " + quoted(temp.dir() / "other.run")).out;
    const std::string data = link.substr(link.find("#run=") + 5);
    struct Case {
        const char* what;
        std::string source;
        const char* says;
    };
    // The changed letter is chosen by what stands there: an A becomes B and anything else becomes
    // A, so the link really differs. Cutting the link in half and adding "*" damage it in length
    // and in alphabet, while 20000 letters are refused for their number.
    const Case cases[] = {
        {"a run of another version", quoted(temp.dir() / "other.run"), "another version"},
        {"a link of another version", "'" + otherLink.substr(0, otherLink.size() - 1) + "'",
         "another version"},
        {"a link cut short", "'" + link.substr(0, link.size() / 2) + "'", "damaged"},
        {"a link with a letter changed",
         "'https://bunstack.example/#run=" + std::string(1, data[0] == 'A' ? 'B' : 'A') +
             data.substr(1) + "'",
         "damaged"},
        {"a link with a letter no link has", "'" + link + "*'", "damaged"},
        {"a link past any game's size",
         "'https://bunstack.example/#run=" + std::string(20000, 'A') + "'", "too long"},
        {"a plain script", quoted(temp.dir() / "plain.txt"), "not a run"},
        {"a file that is not there", quoted(temp.dir() / "missing.run"), "cannot read"},
        {"a folder", quoted(temp.dir()), "a folder"},
    };
    for (const Case& c : cases) {
        const auto checked = run("verify " + c.source);
        EXPECT_EQ(checked.code, 2) << c.what << ": " << checked.out;
        EXPECT_NE(checked.out.find(c.says), std::string::npos) << c.what << ": " << checked.out;
        // Exactly one newline, so no usage text follows these refusals.
        EXPECT_EQ(std::count(checked.out.begin(), checked.out.end(), '\n'), 1) << c.what;
    }
}

TEST_F(RunCommandTest, CheckingARunLeavesThePlayersOwnStoreUntouched) {
    // HOME and XDG_DATA_HOME both point at this empty folder, and the command names no store. A
    // default store made under either of them would land here and be found.
    const fs::path home = temp.dir() / "home";
    fs::create_directories(home);
    const auto checked = testsupport::runProgramWith(
        "XDG_DATA_HOME=" + quoted(home) + " HOME=" + quoted(home), "verify '" + link + "'");
    EXPECT_EQ(checked.code, 0) << checked.out;
    EXPECT_TRUE(fs::is_empty(home)) << "nothing made in the player's data folder";
}

// The line of the README that holds its shared run (its number from 1, and its text), or 0.
std::pair<int, std::string> sharedRunLine(const std::string& readme) {
    // Returns the first match. The four leading spaces are part of the test, so a link inside
    // running text is passed over.
    std::istringstream lines(readme);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.rfind("    https://", 0) == 0 && line.find("#run=") != std::string::npos) {
            return {number, line};
        }
    }
    // Line numbers start at 1, so 0 cannot be a real line.
    return {0, ""};
}

// The README's shared run opens the bot's level-1 win in this version of the game. Any change to
// how the game plays changes its version and so the link: the failure says what to paste.
TEST_F(RunCommandTest, TheReadmesSharedRunIsTheBotsLevelOneWinAsThisVersionLinksIt) {
    const std::string readme = readFile(fs::path(BUNSTACK_ASSETS_DIR) / ".." / "README.md");
    const auto [number, line] = sharedRunLine(readme);
    // Stops here when no line was found, as the comparison and its advice would make no sense with
    // an empty one.
    ASSERT_NE(number, 0) << "README.md has no shared run (an indented line with a #run= link)";
    // The fixture's link was made by this build with seed 6, so the comparison needs no stored
    // copy of the expected link.
    EXPECT_EQ(line, "    " + link)
        << "the README's shared run is stale (the game's version changed): in README.md replace "
           "line "
        << number << ", which begins\n"
        << line.substr(0, 44) << "...\nwith this line (four spaces, then the link of "
        << "`bunstack bot --level 1 --seed 6 --record level1.run`), or run "
           "scripts/shared-run.sh, which also makes the verify line under it again:\n    "
        << link << "\n";
}

}  // namespace

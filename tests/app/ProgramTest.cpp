// The bunstack program as players' support and the tests use it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Result = testsupport::ProgramResult;
// The argument is one shell command line, which is why paths in it stand in single quotes. The
// tests read two members of the result: code, the exit code, and out, the printed text, where the
// error lines are looked for as well.
const auto run = testsupport::runProgram;

// gtest builds a new fixture object for each test, so each test gets a folder and a store path of
// its own and nothing one test stores reaches the next.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { prefs = "--prefs '" + (dir / "prefs.sqlite").string() + "'"; }
    testsupport::TempDir temp;
    // Bound to the path held by temp, so it must stay declared below it: members are initialised
    // in the order of their declaration, and the other order would call dir() on an object not yet
    // built.
    const fs::path& dir = temp.dir();
    // The whole option, name and quoted path together, so a test can add it to a command as it is.
    // SetUp builds only this text and makes no file.
    std::string prefs;
};

TEST_F(ProgramTest, PrefsSetGetAndList) {
    SKIP_WITHOUT_PROCESSES();
    EXPECT_EQ(run("prefs " + prefs + " set gameMode text CAREER").code, 0);
    EXPECT_EQ(run("prefs " + prefs + " set careerGoalBallance int 300").code, 0);
    EXPECT_EQ(run("prefs " + prefs + " set Level-1 float 12.5").code, 0);
    EXPECT_EQ(run("prefs " + prefs + " get careerGoalBallance").out, "300\n");
    EXPECT_EQ(run("prefs " + prefs + " get gameMode").out, "CAREER\n");
    const Result list = run("prefs " + prefs + " list");
    EXPECT_EQ(list.code, 0);
    EXPECT_NE(list.out.find("prefs.sqlite"), std::string::npos);
    // A line of the list is key, type and value with tabs between. 12.5 has an exact binary form,
    // so the same digits come back.
    EXPECT_NE(list.out.find("Level-1\tfloat\t12.5"), std::string::npos);
    // A key the store lacks exits with 1; arguments that are refused, or a store that does not
    // exist, exit with 2 in the tests below.
    EXPECT_EQ(run("prefs " + prefs + " get missing").code, 1);
}

// After "--" nothing is an option, so keys and values may start with dashes.
TEST_F(ProgramTest, PrefsStoresAnyKeyAndValueAfterDoubleDash) {
    SKIP_WITHOUT_PROCESSES();
    struct Case {
        const char* set;  // after "prefs --prefs PATH"
        const char* key;
        const char* value;
    };
    // The first "--" ends the options and later ones are plain text: in "set -- -- text --" the
    // second is the key and the last the value. It may stand before the verb too. The last case
    // has none: -7 has a single dash and is taken as a number.
    const Case cases[] = {
        {"set -- name text --odd", "name", "--odd"},
        {"set -- path text --prefs", "path", "--prefs"},
        {"set -- --prefs text elsewhere", "--prefs", "elsewhere"},
        {"set -- -- text --", "--", "--"},
        {"-- set debt int -5", "debt", "-5"},
        {"set debt int -7", "debt", "-7"},
    };
    // The cases share one store, so the order counts for debt: it is read back as -5 before the
    // last case overwrites it with -7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        const Result set = run("prefs " + prefs + " " + c.set);
        ASSERT_EQ(set.code, 0) << set.out;
        // The reading needs "--" as well, or a key such as --prefs would be taken for the option.
        const Result get = run("prefs " + prefs + " get -- '" + c.key + "'");
        EXPECT_EQ(get.out, std::string(c.value) + "\n");
    }
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

TEST_F(ProgramTest, BadArgumentsGetUsageAndNonZeroExit) {
    SKIP_WITHOUT_PROCESSES();
    for (const char* args :
         {"--headless --frames -3", "--headless --dt 0", "--bogus", "--headless --seed",
          "prefs " /* no verb */, "prefs set k int nope", "prefs set k float nan"}) {
        // rfind with position 0 matches at the start or not at all, so this is a test for the
        // prefix "prefs". Those commands get the store option at their end, which leaves "prefs "
        // with a store but still no verb; the others run with no store named.
        const Result r =
            run(std::string(args) + (std::string(args).rfind("prefs", 0) == 0 ? " " + prefs : ""));
        EXPECT_NE(r.code, 0) << args;
        EXPECT_FALSE(r.out.empty()) << args;
    }
    EXPECT_NE(run("--bogus").out.find("usage: bunstack"), std::string::npos);
}

TEST_F(ProgramTest, RunsThatCouldNotDoWhatWasAskedAreRefusedWithTheReason) {
    SKIP_WITHOUT_PROCESSES();
    // The bad number stands on the second line so that the reported line number is tested too. The
    // unnamed stream closes at the end of the statement, so the file is complete before a run
    // reads it.
    std::ofstream(dir / "nan.txt") << "1 tap 0 0\n2 tap nan 1\n";
    // Arguments, then text the output must contain. The dates each break one rule: 2027 is no leap
    // year, "1" is a month of one digit, 1969-12-31 is the day before the first one allowed, and
    // "today" is no date. For the sizes, 1600 has no height and 0x720 has a width below 16.
    const std::pair<std::string, std::string> cases[] = {
        // Ten frames of 0.5 s would run 1 s of game time, the engine clamping each step.
        {"--headless --frames 10 --dt 0.5",
         "--dt needs seconds above 0 and at most 0.1 (the engine's longest step), got '0.5'"},
        {"--headless --input '" + dir.string() + "'",
         "bunstack: the input script " + dir.string() + " is a folder, not a file"},
        {"--headless --input '" + (dir / "nan.txt").string() + "'",
         "bunstack: " + (dir / "nan.txt").string() +
             " line 2: X and Y must be finite numbers, got 'nan'"},
        // The bot and the soak step the same engine, so the same limit holds there.
        {"bot --dt 0.5", "--dt needs seconds above 0 and at most 0.1, got '0.5'"},
        {"soak --dt 0.5", "--dt needs seconds above 0 and at most 0.1, got '0.5'"},
        {"bot --level 25", "--level needs a level from 1 to 24, got '25'"},
        {"soak --events 0", "--events needs a whole number of events from 1, got '0'"},
        {"--headless --size 1600",
         "--size needs WIDTHxHEIGHT in pixels, each from 16 to 16384, got '1600'"},
        {"--headless --size 0x720",
         "--size needs WIDTHxHEIGHT in pixels, each from 16 to 16384, got '0x720'"},
        {"--headless --date 2027-02-29",
         "--date needs a day as YYYY-MM-DD from 1970-01-01, got '2027-02-29'"},
        {"--headless --date 2027-1-05",
         "--date needs a day as YYYY-MM-DD from 1970-01-01, got '2027-1-05'"},
        {"--headless --date 1969-12-31",
         "--date needs a day as YYYY-MM-DD from 1970-01-01, got '1969-12-31'"},
        {"--headless --date today",
         "--date needs a day as YYYY-MM-DD from 1970-01-01, got 'today'"},
    };
    for (const auto& [args, expected] : cases) {
        const Result r = run(args + " " + prefs);
        EXPECT_NE(r.code, 0) << args;
        EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
    }
    EXPECT_EQ(run("--headless --frames 2 --dt 0.1 " + prefs).code, 0);  // the limit itself runs
    // The counterpart of the refused 2027-02-29: 2028 divides by 4, so its 29 February exists and
    // the run goes through.
    EXPECT_EQ(run("--headless --frames 2 --date 2028-02-29 " + prefs).code, 0);
}

// Each of these used to run silently (or on the wrong store); now one line says why, exit 2.
TEST_F(ProgramTest, ArgumentsThatCannotMeanOneThingAreRefusedWithOneLine) {
    SKIP_WITHOUT_PROCESSES();
    const std::string folder = dir.string();
    // Its folder is deliberately not made, so the dump has nowhere to go.
    const std::string missing = (dir / "no-such-folder" / "stuck.json").string();
    const std::string store = (dir / "never-made.sqlite").string();
    // A store that must stay absent: the commands using it only look, and the check after the loop
    // fails if one of them made the file.
    const std::string none = "--prefs '" + store + "'";
    // A script of harmless lines, past any size a script needs.
    const std::string huge = (dir / "huge.txt").string();
    {
        // The braces around this stream end its life before the cases run. Without them the last
        // buffered part of the file might still be unwritten when the program reads it.
        std::ofstream out(huge);
        // 1 << 20 is 1,048,576 newlines, one megabyte; written 17 times it gives 17 MB, just past
        // the 16 MB named in the refusal. Lines this short stay clear of the limit on a line's
        // length, so it is the size of the file that is refused.
        const std::string lines(1 << 20, '\n');
        for (int mb = 0; mb < 17; ++mb)
            out << lines;
    }
    // Each case spells out its store option, since in several that option is itself what is wrong.
    // Two cases lean on Linux devices: /dev/full fails writes as a full disk does, and /dev/zero
    // yields zero bytes without end and no newline, so its first line would never finish. The \n
    // and \t in the last keys are real control characters by the time the shell sees them, kept by
    // the single quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"soak --events 5 --dump '" + folder + "' " + prefs,
         "--dump names a folder, not a file: " + folder},
        {"soak --events 5 --dump '" + missing + "' " + prefs,
         "--dump names a file in a folder that does not exist: " + missing},
        {"--headless --frames 2 --dump '" + folder + "' " + prefs,
         "--dump names a folder, not a file"},
        {"--screenshot shot.png --headless " + prefs,
         "--screenshot and --headless cannot go together"},
        {"bot --freeplay --level 3 " + prefs, "--freeplay and --level cannot go together"},
        {"bot --level 3 --freeplay " + prefs, "--freeplay and --level cannot go together"},
        {"--headless --seed 1 --seed 2 " + prefs, "--seed is given twice"},
        {"--headless --headless " + prefs, "--headless is given twice"},
        {"bot --seed 1 --seed 1 " + prefs, "--seed is given twice"},
        {"soak --events 5 --events 6 " + prefs, "--events is given twice"},
        {"prefs " + prefs + " --prefs other.sqlite list", "--prefs is given twice"},
        {"--headless --scene '' " + prefs, "--scene needs a value, got an empty one"},
        {"--headless --prefs ''", "--prefs needs a value, got an empty one"},
        {"bot --prefs ''", "--prefs needs a value, got an empty one"},
        {"soak --prefs ''", "--prefs needs a value, got an empty one"},
        {"prefs --prefs '' list", "--prefs needs a value, got an empty one"},
        {"--headless --scene Game-c# --frames 600 --log /dev/full " + prefs,
         "could not write the whole log to /dev/full"},
        {"prefs " + prefs + " set '' int 1", "prefs set needs a key that is not empty"},
        {"prefs " + none + " list", "there is no store at " + store},
        {"prefs " + none + " get PlayerMoney", "there is no store at " + store},
        // Mended: NaN passed both bound checks of the number reader, and the game ran on it.
        {"bot --dt nan " + prefs, "--dt needs seconds above 0 and at most 0.1, got 'nan'"},
        {"soak --events 5 --dt nan " + prefs,
         "--dt needs seconds above 0 and at most 0.1, got 'nan'"},
        {"bot --sample nan " + prefs, "--sample needs seconds of game time from 1, got 'nan'"},
        {"bot --sample inf " + prefs, "--sample needs seconds of game time from 1, got 'inf'"},
        // Mended: these were read without bound (/dev/zero until the memory ran out).
        {"--headless --frames 2 --input /dev/zero " + prefs,
         "bunstack: /dev/zero line 1: longer than 4096 characters"},
        {"--headless --frames 2 --input '" + huge + "' " + prefs,
         "bunstack: the input script " + huge + " is larger than 16 MB"},
        // Mended: a flag's value never starts with "--", so a missing one is not taken from
        // the next flag (which ran on a store file named "--prefs").
        {"--prefs --prefs --headless", "--prefs needs a value, got the flag '--prefs'"},
        {"--headless --input --frames 3 " + prefs,
         "--input needs a value, got the flag '--frames'"},
        {"bot --prefs --log out.txt", "--prefs needs a value, got the flag '--log'"},
        {"soak --log --prefs " + prefs, "--log needs a value, got the flag '--prefs'"},
        {"prefs --prefs -- list", "--prefs needs a value, got the flag '--'"},
        // Mended: a newline in a key split its line in `list`.
        {"prefs " + prefs + " set 'two\nlines' int 1",
         "prefs set needs a key without control characters"},
        {"prefs " + prefs + " set -- 'tab\there' text x",
         "prefs set needs a key without control characters"},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(args);
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
        // The first newline must be the last character, or the one right before "usage:". For
        // "abc\n" it is at 3, which is 4 - 1. An empty output would pass here, as both sides
        // become npos, but the check for the expected text has then failed already.
        EXPECT_EQ(r.out.find('\n'), r.out.find("\nusage:") == std::string::npos
                                        ? r.out.size() - 1
                                        : r.out.find("\nusage:"))
            << "one line, then at most the usage";
    }
    EXPECT_FALSE(fs::exists(store)) << "looking at a missing store makes none";
    // A relative path, so this looks in the working directory of the test, where a store named by
    // the flag itself would land.
    EXPECT_FALSE(fs::exists("--prefs")) << "no store made under a flag's name";
    // A key holding a newline would show "lines" in the list; finding none proves the refused set
    // stored nothing.
    EXPECT_EQ(run("prefs " + prefs + " list").out.find("lines"), std::string::npos);
    // Here the folder is absent as well as the file. Listing must exit with 2 and create neither.
    EXPECT_EQ(run("prefs --prefs '" + (dir / "new" / "prefs.sqlite").string() + "' list").code, 2);
    EXPECT_FALSE(fs::exists(dir / "new")) << "nor its folder";
}

// The README's promise, with real games: three games on the coin screen take 40 advert rewards
// each while a fourth buys every upgrade in the shop, all at once on one store. No reward is
// lost, and what was bought was paid for.
TEST_F(ProgramTest, GamesRunningAtOnceOnOneStoreLoseNoMoney) {
    SKIP_WITHOUT_PROCESSES();
    constexpr int kStart = 2000;
    constexpr int kRewards = 40;
    // Has to equal what one Call_Back300 line of the script grants, or the final sum is wrong.
    constexpr int kReward = 300;  // the advert's
    constexpr int kGrantingGames = 3;
    // Repeats the prices the shop charges; a change there must be made here too. The starting 2000
    // pays for items 1 and 2 (1050) and leaves 950, so item 3 at 1500 depends on rewards from the
    // other games.
    const std::pair<int, int> upgrades[] = {{1, 300}, {2, 750}, {3, 1500}};  // item, price
    ASSERT_EQ(run("prefs " + prefs + " set PlayerMoney int " + std::to_string(kStart)).code, 0);
    std::ofstream rewards(dir / "rewards.txt");
    // One reward a frame, on frames 2 to 41. The granting games run for 60 frames, so the last one
    // falls well inside the run.
    for (int frame = 2; frame < 2 + kRewards; ++frame)
        rewards << frame << " host MoneyController Call_Back300\n";
    // The stream lives until the end of the test, so it is closed by hand: the games start below
    // and need the whole script on disk.
    rewards.close();
    std::ofstream(dir / "shopping.txt") << "5 tap @shopItem-1\n80 tap @shopItem-2\n"
                                           "160 tap @shopItem-3\n";
    // Built up piece by piece: GCC 12 at -O3 sees a false overlap in "'" + std::string(...).
    std::string game = "'";
    game += BUNSTACK_BINARY;
    game += "' --headless " + prefs;
    std::vector<FILE*> games;
    for (int n = 0; n < kGrantingGames; ++n) {
        // popen returns at once, without waiting for the game, and that is what makes the four
        // overlap. 2>&1 puts the error output in the same pipe, so the loop below sees the store's
        // messages.
        games.push_back(popen((game + " --scene BuyCoinPack-c# --frames 60 --input '" +
                               (dir / "rewards.txt").string() + "' 2>&1")
                                  .c_str(),
                              "r"));
    }
    games.push_back(popen((game + " --scene Shop-c# --frames 240 --input '" +
                           (dir / "shopping.txt").string() + "' 2>&1")
                              .c_str(),
                          "r"));
    // The pipes are read one after another while the other games go on running.
    for (FILE* g : games) {
        ASSERT_NE(g, nullptr);
        std::array<char, 4096> line{};
        std::string out;
        // A line longer than the buffer arrives in pieces and is joined again here. Reading to the
        // end comes before pclose, since a game still writing to a closed pipe would be stopped by
        // it.
        while (std::fgets(line.data(), static_cast<int>(line.size()), g))
            out += line.data();
        // pclose waits for the game to end; 0 means a normal end with exit code 0.
        EXPECT_EQ(pclose(g), 0) << out;
        EXPECT_EQ(out.find("prefs:"), std::string::npos) << "the store said something: " << out;
    }
    // What the shop could afford depends on which rewards had arrived, so the test adds up the
    // upgrades the store says are owned instead of expecting a fixed sum.
    int spent = 0;
    for (const auto& [item, price] : upgrades) {
        const Result owned = run("prefs " + prefs + " get shopItem-" + std::to_string(item));
        if (owned.out == "1\n") spent += price;
    }
    // Without a purchase the sum below would check the grants alone.
    EXPECT_GT(spent, 0) << "the shop bought nothing";
    const Result money = run("prefs " + prefs + " get PlayerMoney");
    // 2000 + 3 * 40 * 300 is 38000, less what was spent; with the three upgrades bought (2550)
    // that leaves 35450. A game writing back a stale balance would make the figure differ.
    EXPECT_EQ(money.out,
              std::to_string(kStart + kGrantingGames * kRewards * kReward - spent) + "\n");
}

// Mended: a disk that filled during a game lost each later grant in memory as well (133 of 300
// on a 2 MB disk) and said so once per grant. A real small disk: a 2 MB file system mounted in a
// mount namespace of the test's own, where the system lets one be made, almost full already.
TEST_F(ProgramTest, ADiskThatFillsDuringAGameLosesNoGrantAndSaysSoOnce) {
    SKIP_WITHOUT_PROCESSES();
    // A trial run: -r maps the user to root in a new user namespace and -m gives a mount namespace
    // of its own. Where the system forbids this the test is skipped, not failed.
    if (std::system("unshare -rm true > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "this system makes no mount namespace for the test";
    }
    constexpr int kRewards = 300;
    const fs::path disk = dir / "disk";
    fs::create_directory(disk);
    std::ofstream rewards(dir / "rewards.txt");
    for (int frame = 2; frame < 2 + kRewards; ++frame)
        rewards << frame << " host MoneyController Call_Back300\n";
    rewards.close();
    // Kept outside the small disk, so it can be written when that is full and read after the mount
    // is gone.
    const fs::path dump = dir / "dump.json";
    // 2 MB is 2,097,152 bytes and the filler takes 1,900,000, which leaves under 200 KB for the
    // store. The mount exists only inside this script's namespace, so the saved money must be read
    // by the script's own last command. Exit codes 90 and 91 tell a failed mount from a failed
    // game; the 310 frames reach past the last reward, on frame 301.
    std::ofstream(dir / "game.sh")
        << "mount -t tmpfs -o size=2m bunstack-test '" << disk.string() << "' || exit 90\n"
        << "head -c 1900000 /dev/zero > '" << disk.string() << "/filler'\n"
        << "'" << BUNSTACK_BINARY << "' --headless --scene BuyCoinPack-c# --frames "
        << kRewards + 10 << " --prefs '" << (disk / "prefs.sqlite").string() << "' --input '"
        << (dir / "rewards.txt").string() << "' --dump '" << dump.string() << "' || exit 91\n"
        << "'" << BUNSTACK_BINARY << "' prefs --prefs '" << (disk / "prefs.sqlite").string()
        << "' get PlayerMoney\n";
    FILE* game = popen(("unshare -rm sh '" + (dir / "game.sh").string() + "' 2>&1").c_str(), "r");
    ASSERT_NE(game, nullptr);
    std::string out;
    std::array<char, 4096> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), game))
        out += line.data();
    const int status = pclose(game);
    // The script's exit code is that of its last command, so 0 also means the store could still be
    // read on the full disk.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    std::ifstream in(dump);
    const auto scene = nlohmann::json::parse(in);
    // Stays at -1 if the dump has no MoneyController, which then fails the comparison instead of
    // passing for a balance.
    int shown = -1;
    for (const auto& object : scene["objects"]) {
        for (const auto& b : object["behaviours"]) {
            if (b["type"] == "MoneyController") shown = b["fields"]["availableMoney"];
        }
    }
    EXPECT_EQ(shown, kRewards * 300) << "every grant counts in memory";
    std::size_t said = 0;
    // Counts the messages: after a match the search goes on one character further, so the same one
    // is not found twice.
    for (std::size_t at = 0; (at = out.find("prefs:", at)) != std::string::npos; ++at)
        ++said;
    EXPECT_EQ(said, 1u) << out;
    EXPECT_NE(out.find("cannot be written (the disk is full); the game goes on with what it held"),
              std::string::npos)
        << out;
    // What was saved before the disk filled is in the file.
    const int saved = std::stoi(out.substr(out.rfind('\n', out.size() - 2) + 1));
    EXPECT_GT(saved, 0);
    // A full 90000 would mean the disk never filled, and the checks above would have tested
    // nothing.
    EXPECT_LT(saved, kRewards * 300) << "the disk filled during the game";
    // The saved balance is a whole number of grants of 300, with none stored in part.
    EXPECT_EQ(saved % 300, 0);
}

TEST_F(ProgramTest, HeadlessRunDumpsEveryLiveObject) {
    SKIP_WITHOUT_PROCESSES();
    const fs::path dump = dir / "dump.json";
    const Result r =
        run("--headless --frames 5 --seed 3 " + prefs + " --dump '" + dump.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(dump);
    const auto doc = nlohmann::json::parse(in);
    EXPECT_EQ(doc["frame"], 5);
    // Fatal on purpose: doc is const, and taking element 0 of an empty const array is undefined.
    ASSERT_FALSE(doc["objects"].empty());
    const auto& first = doc["objects"][0];
    for (const char* key :
         {"path", "name", "tag", "active", "position", "scale", "rotation", "behaviours"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
}

TEST_F(ProgramTest, BadSceneFileStopsTheRunWithOneLine) {
    SKIP_WITHOUT_PROCESSES();
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    // The smallest asset folder for this case: a build list with one scene, whose only object has
    // a behaviour type the program does not know.
    std::ofstream(assets / "build.json")
        << R"({"scenes": [{"name": "A", "file": "scenes/a.json"}]})";
    std::ofstream(assets / "scenes/a.json")
        << R"({"objects": [{"name": "Counter", "behaviours": [{"type": "NoSuchThing"}]}]})";
    const Result r = run("--headless " + prefs + " --assets '" + assets.string() + "'");
    EXPECT_EQ(r.code, 2);
    // Compares the whole output, so a second line or an added usage text would fail as well.
    EXPECT_EQ(r.out,
              "bunstack: scenes/a.json: object \"Counter\", field "
              "\"behaviours[0].type\": unknown behaviour 'NoSuchThing'\n");
}

TEST_F(ProgramTest, DamagedStoreIsKeptAsideAndTheRunGoesOn) {
    SKIP_WITHOUT_PROCESSES();
    // Plain text where SQLite expects its own file header, so the file cannot be opened as a
    // database.
    std::ofstream(dir / "prefs.sqlite") << "this is not a database, just crumbs";
    const Result r = run("--headless --frames 2 " + prefs);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("prefs.sqlite"), std::string::npos);
    // The old file stays beside the store under its own name with a numbered ending.
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite.damaged-1"));
}

}  // namespace

namespace {

// The first line that get prints, without its newline. The exit code is not looked at, so an
// absent key shows up as a text that differs from the expected value.
std::string stored(const std::string& prefs, const std::string& key) {
    const Result r = run("prefs " + prefs + " get " + key);
    return r.out.substr(0, r.out.find('\n'));
}

// An object missing from the dump counts as not active, so a false result alone does not prove
// that the object is there.
bool activeInDump(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o.value("path", "") == path) return o.value("active", false);
    return false;
}

}  // namespace

// Money from a pack and from an advert's callback, spent to the last coin in the shop, and the
// upgrade standing in the next game.
TEST_F(ProgramTest, ShopRoundBuysAnUpgradeTheNextGameShows) {
    SKIP_WITHOUT_PROCESSES();
    const std::string script =
        std::string(BUNSTACK_ASSETS_DIR) + "/../tests/app/scripts/shop_round.txt";
    const std::string dump = (dir / "dump.json").string();
    // 200 here, 250 from coinPack-1 and 300 from the advert make 750, exactly the price of shop
    // item 2, which is why the money ends at 0.
    ASSERT_EQ(run("prefs " + prefs + " set PlayerMoney int 200").code, 0);
    const Result r = run("--headless --seed 3 --frames 600 " + prefs + " --input '" + script +
                         "' --dump '" + dump + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("coinPack-1"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("reached no one"), std::string::npos) << r.out;
    EXPECT_EQ(stored(prefs, "PlayerMoney"), "0");
    EXPECT_EQ(stored(prefs, "shopItem-2"), "1");
    EXPECT_EQ(run("prefs " + prefs + " get shopItem-1").code, 1) << "never bought";

    std::ifstream in(dump);
    const auto scene = nlohmann::json::parse(in);
    // The dump shows the last frame, so the script must have led back from the shop to the game by
    // then.
    EXPECT_EQ(scene["scene"], "Game-c#");
    // The lamp is shop item 2, just bought; the plant is item 1, which was not.
    EXPECT_TRUE(activeInDump(scene, "Upgrade-Lamp"));
    EXPECT_FALSE(activeInDump(scene, "Upgrade-Plant"));
}

// Every game played is kept as a run, and the run replays that very game.
#include <gtest/gtest.h>

#include <memory>

#include "game/GameRuns.h"
#include "game/PrefsKeys.h"
#include "game/SceneNames.h"
#include "platform/GameVersion.h"
#include "platform/RunFile.h"
#include "platform/RunRecorder.h"
#include "platform/SceneDump.h"
#include "platform/SceneLibrary.h"
#include "platform/ScriptedInput.h"
#include "support/ShippedGame.h"

using namespace platform;
using testsupport::ShippedGame;

namespace {

namespace keys = bunstack::prefs_keys;

const std::string kCareerRound =
    std::string(BUNSTACK_ASSETS_DIR) + "/../tests/menus/scripts/career_round.txt";

// A player's hand: the career round's taps and drags, through the menus into level 1.
std::unique_ptr<ScriptedInput> playersHand(Engine& engine) {
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value. A
    // script that does not parse therefore fails the test but still comes back as null.
    std::string text, error;
    EXPECT_TRUE(readTextFile(kCareerRound, text));
    auto hand = ScriptedInput::parse(text, "hand", engine, error);
    EXPECT_TRUE(hand) << error;
    return hand;
}

struct Played {
    RunFile run;
    std::string dump;
    std::string kept;  // the store's last career run once the game was left
};

// Plays with the recorder between the hand and the engine: the engine reads the recorder, which is
// given the hand as its own source. It is installed before the first scene opens, so the menus
// pass through it as well.
Played playLevelOne(long frames) {
    ShippedGame live(6);
    auto hand = playersHand(live.engine);
    RunRecorder recorder(live.engine, hand.get(), bunstack::gameRunRules(false));
    live.engine.setInputSource(&recorder);
    live.open("");
    live.step(static_cast<int>(frames));
    // The run and the dump are taken at the same frame, before the menu is loaded, so replaying
    // run.frames frames must end in exactly this scene.
    Played p{recorder.run(), dumpScene(live.engine).dump(2), ""};
    const GameObject* money = live.engine.findByName("MoneyText");
    EXPECT_TRUE(money && money->text && money->text->text != "$0") << "the hand served someone";
    // Leaving for the menu is what puts the run in the store, and the step lets the change of
    // scene happen before the store is read.
    live.engine.loadScene(bunstack::scene_names::kMenu);
    live.step();
    p.kept = live.engine.prefs().getString(std::string(keys::kLastRunPrefix) + "CAREER");
    // The recorder and the hand are destroyed before the engine, being declared after it, so the
    // engine must let go of them first. The same holds for the script in replayed.
    live.engine.setInputSource(nullptr);
    return p;
}

// Starts straight in the run's scene, without the menus. startIn comes before the scene opens, so
// the scene loads from the run's starting state, and startAfter shifts the script by the clock
// frames the run recorded.
std::string replayed(const RunFile& run, long frames) {
    ShippedGame replay(1);  // the run's own seed counts, not the program's
    run.startIn(replay.engine);
    std::string error;
    auto script = ScriptedInput::parse(run.input, "run", replay.engine, error);
    EXPECT_TRUE(script) << error;
    script->startAfter(run.clockFrames);
    replay.engine.setInputSource(script.get());
    replay.open(run.scene);
    replay.step(static_cast<int>(frames));
    replay.engine.setInputSource(nullptr);
    return dumpScene(replay.engine).dump(2);
}

TEST(GameRunsTest, AGamePlayedIsKeptAsARunThatReplaysToTheSameSceneFrameForFrame) {
    const long frames = 1400;  // the menus, then most of level 1
    const Played played = playLevelOne(frames);
    const RunFile& run = played.run;
    EXPECT_EQ(run.version, kGameVersion);
    EXPECT_EQ(run.scene, bunstack::scene_names::kGame);
    EXPECT_TRUE(run.random) << "the generator's state as the game began";
    // A missing key gets a text of its own, so a failure tells it apart from a key stored with an
    // empty value.
    auto stored = [&](std::string_view key) {
        for (const RunFile::StoreEntry& e : run.store)
            if (e.key == key) return e.value;
        return std::string("(absent)");
    };
    EXPECT_EQ(stored(keys::kGameMode), "CAREER");
    EXPECT_EQ(stored(keys::kCareerLevelId), "1");
    EXPECT_EQ(stored(keys::kCareerGoalBalance), "300");
    EXPECT_NE(run.input.find(" down "), std::string::npos) << run.input;
    // An ASSERT, since a replay of only a few frames would match too easily to prove anything.
    ASSERT_GT(run.frames, 1000) << "the game began when level 1 loaded, not at the menu";

    // Compares the whole scene as text, so a difference in any dumped value fails.
    EXPECT_EQ(replayed(run, run.frames), played.dump);
    std::string error;
    const auto kept = RunFile::parse(played.kept, error);
    ASSERT_TRUE(kept) << "left for the menu, the game's run is kept: " << error;
    EXPECT_EQ(kept->input, run.input);
    EXPECT_EQ(kept->random, run.random);
    EXPECT_EQ(kept->frames, run.frames + 1) << "the frame that left the game";
}

TEST(GameRunsTest, ARunIsReadOnlyWithItsWholeHeaderAndItsErrorsNameTheLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // empty: it reads
    };
    const std::string head = "// bunstack run\n// version v1\n";
    // Each faulty case expects the error of its own fault. The two generator cases have no seed
    // either, yet must be told about the generator state. The last case goes over the limit
    // because its filler alone is kMostBytes long and the header comes on top.
    const Case cases[] = {
        {"a whole run", head + "// seed 3\n// scene Game-c#\n// store a int 4\n5 tap 1 2\n", ""},
        {"a plain script", "5 tap 1 2\n", "not a run"},
        {"no version", "// bunstack run\n// seed 3\n", "no version"},
        {"no seed", head, "no seed"},
        {"a seed that is no number", head + "// seed -3\n", "run line 3: the seed"},
        {"a store value of another kind", head + "// seed 3\n// store a int x\n",
         "run line 4: a store line"},
        {"an unknown store kind", head + "// seed 3\n// store a blob 1\n", "a store line"},
        {"frames from 1", head + "// seed 3\n// frames 0\n", "frames must be"},
        {"a generator state of three words", head + "// random 1 2 3\n", "four whole numbers"},
        {"a generator state all 0", head + "// random 0 0 0 0\n", "not all 0"},
        {"too big", head + "// seed 3\n" + std::string(RunFile::kMostBytes, '/'), "too big"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto run = RunFile::parse(c.text, error);
        if (c.error.empty()) {
            ASSERT_TRUE(run) << c.what << ": " << error;
            // Writing the run out again must give back the text it was read from, while input
            // holds only the script line without the header.
            EXPECT_EQ(run->text(), c.text) << c.what;
            EXPECT_EQ(run->seed, 3u);
            EXPECT_EQ(run->input, "5 tap 1 2\n");
        } else {
            EXPECT_FALSE(run) << c.what;
            // Only a part of the message is looked for, so its wording around that part is free to
            // change.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
}

}  // namespace

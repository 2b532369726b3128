// The indexed sound player: a clip by number, never cutting off what is still playing.
#include <gtest/gtest.h>

#include <climits>

#include "effects/SfxPlayer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

using bunstack::SfxPlayer;

namespace {

// Keeps the names of the clips it is told to play, in order, so a test can tell a clip merely
// assigned to the source from one that was really started.
class RecordingSpeaker : public platform::SoundBackend {
public:
    void play(int, const std::string& clip, float) override { played.push_back(clip); }
    void stop(int) override {}
    void setGlobalVolume(float) override {}
    std::vector<std::string> played;
};

class SfxPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lengths decide how long isPlaying() stays true: "pop" at 0.1 s is over after
        // wait(0.2).
        engine.sound().setClipLengths({{"coin", 0.3f}, {"pop", 0.1f}});
        engine.sound().setBackend(&speaker);
        // No sound source in the scene data: the player brings its own.
        object = &engine.createObject("Buttons");
        player = &object->addBehaviour<SfxPlayer>();
        player->Sfx = {{"coin"}, {"pop"}};
    }
    // Moves on in whole steps of 0.02 s, so it waits at least the time asked for.
    void wait(double seconds) {
        for (double t = 0; t < seconds; t += 0.02)
            engine.step(0.02);
    }

    platform::Engine engine;
    RecordingSpeaker speaker;
    platform::GameObject* object = nullptr;
    SfxPlayer* player = nullptr;
};

TEST_F(SfxPlayerTest, PlaysTheClipAtTheIndexUnlessOneIsStillPlaying) {
    ASSERT_TRUE(object->sound);
    player->playSfx(1);
    EXPECT_EQ(speaker.played, std::vector<std::string>{"pop"});
    EXPECT_TRUE(object->sound->isPlaying());

    player->playSfx(0);
    EXPECT_EQ(object->sound->clip.name, "coin") << "the source takes the clip";
    EXPECT_EQ(speaker.played.size(), 1u) << "but does not cut off the playing one";

    wait(0.2);
    ASSERT_FALSE(object->sound->isPlaying());
    player->playSfx(0);
    EXPECT_EQ(speaker.played, (std::vector<std::string>{"pop", "coin"}));
}

TEST_F(SfxPlayerTest, IndicesOutsideTheListPlayNothing) {
    // Plays "pop" and lets it end, so the source has a known clip and is silent. An index that
    // touched the source would change one or the other.
    player->playSfx(1);
    wait(0.2);
    // 2 is the first index past the end of the two clips; the INT extremes catch arithmetic or
    // conversion on the index before it is checked.
    for (const int index : {-1, 2, 3, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(index);
        player->playSfx(index);
        EXPECT_EQ(object->sound->clip.name, "pop");
        EXPECT_FALSE(object->sound->isPlaying());
    }
    // With an empty list even index 0 is outside.
    player->Sfx.clear();
    player->playSfx(0);
    EXPECT_EQ(speaker.played, std::vector<std::string>{"pop"});
}

}  // namespace

// Sound through SDL_mixer: every clip synthesised, one channel per source, the global volume.
// Runs on SDL's dummy audio device, so no speakers are needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/ClipCatalogue.h"
#include "platform/Engine.h"
#include "platform/SceneLibrary.h"
#include "platform/desktop/MixerSoundBackend.h"

using platform::desktop::MixerSoundBackend;

namespace {

// Plays clips of the real catalogue through the mixer backend and then asks SDL_mixer itself what
// each channel is doing. The fixture parses the catalogue, opens the backend with the engine's log
// and skips the test when no backend comes back. Tests talk to the backend directly with source
// ids of their own, except the last, which plugs it into the engine and plays through a sound
// source.
class MixerSoundBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the backend opens the audio device, since SDL picks its driver then.
        // The 1 overrides a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string text, error;
        ASSERT_TRUE(
            platform::readTextFile(std::string(BUNSTACK_ASSETS_DIR) + "/sound/clips.json", text));
        catalogue = platform::ClipCatalogue::parse(text, error);
        ASSERT_TRUE(catalogue) << error;
        backend = MixerSoundBackend::open(*catalogue, engine.log());
        if (!backend) {
            const auto& lines = engine.log().lines();
            GTEST_SKIP() << (lines.empty() ? std::string("no audio device") : lines.back());
        }
    }
    // The backend is declared after the engine and so destroyed first; unplugging it here keeps
    // the engine from holding a dead pointer in between.
    void TearDown() override { engine.sound().setBackend(nullptr); }

    // The longest clip, so it is still playing while the test looks.
    std::string longest() const {
        std::string best;
        for (const auto& name : catalogue->names()) {
            // The empty check comes first, so no length is asked for a name that isn't a clip. On
            // a tie the earlier name stays.
            if (best.empty() || catalogue->length(name) > catalogue->length(best)) best = name;
        }
        return best;
    }

    platform::Engine engine;
    std::optional<platform::ClipCatalogue> catalogue;
    std::unique_ptr<MixerSoundBackend> backend;
};

TEST_F(MixerSoundBackendTest, EveryClipOfTheCatalogueIsReady) {
    for (const auto& name : catalogue->names())
        EXPECT_TRUE(backend->hasClip(name)) << name;
    for (const auto& line : engine.log().lines())
        ADD_FAILURE() << "a good start says nothing, but said: " << line;
}

TEST_F(MixerSoundBackendTest, EachSourceHasItsOwnChannel) {
    const std::string clip = longest();
    backend->play(1, clip, 1.0f);
    backend->play(2, clip, 0.5f);
    const int first = backend->channelOf(1);
    const int second = backend->channelOf(2);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_NE(Mix_Playing(first), 0);
    // A volume of -1 only asks and changes nothing. Half volume is 64 of SDL_mixer's 128.
    EXPECT_EQ(Mix_Volume(second, -1), MIX_MAX_VOLUME / 2);

    // Playing again cuts the source's own sound short, on the same channel.
    backend->play(1, clip, 1.0f);
    EXPECT_EQ(backend->channelOf(1), first);
    backend->stop(1);
    EXPECT_EQ(Mix_Playing(first), 0);
    EXPECT_NE(Mix_Playing(second), 0) << "stopping one source leaves the others";

    // A clip nobody knows is quiet and takes no channel.
    backend->play(3, "no_such_clip", 1.0f);
    EXPECT_EQ(backend->channelOf(3), -1);
}

TEST_F(MixerSoundBackendTest, ManySourcesAtOnceGrowTheChannelsUpToTheLimit) {
    const std::string clip = longest();
    std::set<int> channels;
    for (int id = 1; id <= MixerSoundBackend::kMaxChannels + 10; ++id) {
        backend->play(id, clip, 1.0f);
        // Sources beyond the limit report -1 and are left out, so the set counts the distinct
        // channels really handed out.
        if (backend->channelOf(id) >= 0) channels.insert(backend->channelOf(id));
    }
    EXPECT_EQ(static_cast<int>(channels.size()), MixerSoundBackend::kMaxChannels);
    EXPECT_EQ(backend->channelOf(MixerSoundBackend::kMaxChannels + 10), -1);
    // Once quiet, a channel serves a new source.
    backend->stop(5);
    // A stopped source still reports its channel until another takes it. The rest are all busy, so
    // source 1000 must get this one, and source 5 then drops to -1.
    const int freed = backend->channelOf(5);
    backend->play(1000, clip, 1.0f);
    EXPECT_EQ(backend->channelOf(1000), freed);
    EXPECT_EQ(backend->channelOf(5), -1);
}

TEST_F(MixerSoundBackendTest, TheEnginesSourcesAndGlobalVolumeGoThroughIt) {
    engine.sound().setClipLengths({{"coin", catalogue->length("coin")}});
    engine.sound().setBackend(backend.get());
    platform::GameObject& register_ = engine.createObject("Register");
    platform::SoundSource& source = register_.addSound();
    source.clip = {"coin"};
    source.play();
    const int channel = backend->channelOf(source.id());
    ASSERT_GE(channel, 0);
    EXPECT_NE(Mix_Playing(channel), 0);
    engine.sound().setGlobalVolume(0.25f);
    // 0.25 x 128 = 32; -1 again only reads the value.
    EXPECT_EQ(Mix_MasterVolume(-1), 32);
    engine.sound().setGlobalVolume(1.0f);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

}  // namespace

// A shipped game with the start card and the guide switched on (or off), a career level's
// settings in its store as the map writes them, and a script for the player's finger.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/IntroSwitch.h"
#include "game/PrefsKeys.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"
#include "platform/ScriptedInput.h"
#include "support/ShippedGame.h"

namespace bunstack::testing {

class IntroGame {
public:
    explicit IntroGame(bool intro, std::uint64_t seed = 6) : game(seed) { IntroSwitch::on = intro; }
    ~IntroGame() { IntroSwitch::on = false; }
    IntroGame(const IntroGame&) = delete;
    IntroGame& operator=(const IntroGame&) = delete;

    // Level 1 as its card writes it, or another goal, time and prize.
    void career(int level = 1, int goal = 300, int seconds = 120, int prize = 50) {
        namespace keys = prefs_keys;
        platform::PrefsStore& store = game.engine.prefs();
        store.setString(keys::kGameMode, keys::kModeCareer);
        store.setInt(keys::kCareerLevelId, level);
        store.setInt(keys::kCareerPrize, prize);
        store.setInt(keys::kCareerGoalBalance, goal);
        store.setInt(keys::kCareerAvailableTime, seconds);
        store.setInt(keys::kAvailableProducts, 2);
        store.setInt(keys::careerProductKey(0), 6);
        store.setInt(keys::careerProductKey(1), 1);
        store.setInt(keys::kCanUseCandy, 1);
    }
    void freeplay() {
        game.engine.prefs().setString(prefs_keys::kGameMode, prefs_keys::kModeFreeplay);
    }

    bool open(const std::string& scene = "Game-c#") { return game.open(scene); }

    // The script's frames count from the next frame on.
    void play(const std::string& script) {
        std::string error;
        input_ = platform::ScriptedInput::parse(script, "test script", game.engine, error);
        ASSERT_TRUE(input_) << error;
        game.engine.setInputSource(input_.get());
    }
    void step(int frames = 1) { game.step(frames); }

    platform::GameObject* named(const std::string& name) const {
        return game.engine.findByName(name);
    }
    bool shown(const std::string& name) const {
        const platform::GameObject* o = named(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name) const {
        const platform::GameObject* o = named(name);
        return o && o->text ? o->text->text : std::string();
    }
    int storeInt(std::string_view key) { return game.engine.prefs().getInt(key); }
    std::vector<std::string> log() { return game.engine.log().lines(); }

    testsupport::ShippedGame game;

private:
    std::unique_ptr<platform::ScriptedInput> input_;
};

}  // namespace bunstack::testing

// One language at a time: every text any screen shows comes from the chosen language's table
// (numbers and money signs aside), and the language is kept in the store.
#include <gtest/gtest.h>

#include <regex>

#include "game/TextKeys.h"
#include "menus/LanguageSetting.h"
#include "menus/MenuWorld.h"
#include "platform/PrefsStore.h"
#include "support/ShippedGame.h"
#include "support/ShippedTexts.h"

using menutest::Finger;
using platform::GameObject;

namespace {

// What a text may hold beside a table's words: amounts, times, counts.
const std::string kNeutral = R"([0-9$+\-:./ x×·%]*)";

std::string escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// The shown texts that no entry of the current table gives, whatever its values.
std::vector<std::string> unlistedTexts(const platform::Engine& engine) {
    std::vector<std::regex> patterns{std::regex(kNeutral)};
    for (const auto& [key, text] : engine.texts().table()) {
        std::string pattern;
        std::size_t from = 0;
        static const std::regex mark(R"(\{[0-9]?\})");
        for (std::sregex_iterator m(text.begin(), text.end(), mark), end; m != end; ++m) {
            const auto at = static_cast<std::size_t>(m->position());
            pattern += escaped(text.substr(from, at - from)) + kNeutral;
            from = at + static_cast<std::size_t>(m->length());
        }
        patterns.emplace_back(pattern + escaped(text.substr(from)));
    }
    std::vector<std::string> unlisted;
    for (const GameObject* o : engine.liveObjects()) {
        if (!o->activeInHierarchy() || !o->text || o->text->text.empty()) continue;
        const std::string& shown = o->text->text;
        bool listed = false;
        for (const std::regex& p : patterns)
            listed = listed || std::regex_match(shown, p);
        if (!listed) unlisted.push_back(o->path() + ": " + shown);
    }
    return unlisted;
}

struct ScreenTextsTest : ::testing::Test {
    void open(const std::string& scene) {
        ASSERT_TRUE(game.open(scene));
        game.step(3);
    }
    void expectAllListed(const std::string& where) {
        EXPECT_EQ(unlistedTexts(game.engine), std::vector<std::string>{})
            << where << " in " << game.engine.texts().language();
    }

    testsupport::ShippedGame game;
    Finger finger{game.engine};
};

TEST_F(ScreenTextsTest, EveryScreenShowsOnlyTheChosenLanguage) {
    platform::PrefsStore& store = game.engine.prefs();
    for (const std::string language : {"zh", "en"}) {
        ASSERT_TRUE(bunstack::LanguageSetting::choose(game.engine, language));
        for (const auto& scene : game.run().boot().library().scenes()) {
            open(scene.name);
            expectAllListed(scene.name);
        }
        // Cards locked and open, an item owned, the pause panel.
        store.setInt("userLevelAdvance", 3);
        store.setInt("shopItem-2", 1);
        for (const char* scene : {"LevelSelection-c#", "Shop-c#"}) {
            open(scene);
            expectAllListed(scene);
        }
        open("Game-c#");
        finger.key(platform::Key::P, true);
        finger.run();
        expectAllListed("the pause panel");
    }
}

TEST_F(ScreenTextsTest, ThePausePanelNamesKeysOnlyWhereThereIsAKeyboard) {
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard);
        game.engine.input().hasKeyboard = keyboard;
        open("Game-c#");
        finger.key(platform::Key::P, true);
        finger.run();
        const GameObject* hint = game.engine.findByName("PauseHint");
        EXPECT_EQ(hint != nullptr, keyboard);
        EXPECT_NE(game.engine.findByName("ResumeLabel"), nullptr);
    }
}

TEST_F(ScreenTextsTest, EveryTextTheCodeWritesIsInEveryTable) {
    for (const std::string_view key : bunstack::text_keys::kAll)
        EXPECT_EQ(game.engine.texts().fileWithout(key), "") << key;
}

TEST_F(ScreenTextsTest, NoTableHasAnEnglishWordOnAChineseScreen) {
    // The Chinese table's texts hold no Latin words beyond the keys' names the pause panel gives.
    for (const auto& [key, text] : game.engine.texts().table()) {
        std::string words = std::regex_replace(text, std::regex(R"(\b(P|Esc|R)\b)"), "");
        EXPECT_FALSE(std::regex_search(words, std::regex("[A-Za-z]"))) << key << ": " << text;
    }
}

TEST_F(ScreenTextsTest, TheLanguageButtonSwitchesEveryTextAtOnceAndIsKept) {
    open("Setting");
    GameObject& button = *finger.named("LanguageButton").findChild("Button");
    EXPECT_EQ(finger.named("Title").text->text, "设置");
    finger.tap(button);
    finger.run();
    EXPECT_EQ(game.engine.prefs().getString("language"), "en");
    EXPECT_EQ(finger.named("Title").text->text, "Settings") << "at once, without a reload";
    EXPECT_EQ(button.parent()->findChild("Label")->text->text, "English");
    open("Menu-c#");
    EXPECT_EQ(finger.named("MoneyText").text->text, "Money: $0");
    open("Setting");
    finger.tap(*finger.named("LanguageButton").findChild("Button"));
    finger.run();
    EXPECT_EQ(game.engine.prefs().getString("language"), "zh");
    EXPECT_EQ(finger.named("Title").text->text, "设置");
}

TEST(LanguageAtBootTest, TheStoredLanguageIsShownAndADamagedOneReportedAndKept) {
    struct Case {
        const char* stored;  // nullptr: none
        const char* shown;
        int lines;
    };
    const Case cases[] = {{nullptr, "zh", 0}, {"en", "en", 0}, {"fr", "zh", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        platform::Engine engine;
        bunstack::registerGameBehaviours(engine.registry());
        engine.setPrefs(platform::PrefsStore::openInMemory());
        testsupport::useShippedTexts(engine);
        if (c.stored) engine.prefs().setString("language", c.stored);
        for (const auto& step : engine.registry().bootSteps())
            step(engine);
        EXPECT_EQ(engine.texts().language(), c.shown);
        ASSERT_EQ(engine.log().lines().size(), static_cast<std::size_t>(c.lines));
        if (c.lines) {
            EXPECT_EQ(engine.log().lines()[0],
                      "Store key \"language\": \"fr\" is not a language of the game; showing zh");
            EXPECT_EQ(engine.prefs().getString("language"), "fr") << "left as it was";
        }
    }
}

}  // namespace

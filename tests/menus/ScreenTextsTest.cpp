// One language at a time: every text any screen shows comes from the chosen language's table
// (numbers and money signs aside), and the language is kept in the store.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "game/IntroSwitch.h"
#include "game/MainGameController.h"
#include "game/PrefsKeys.h"
#include "game/TextKeys.h"
#include "host_bridge/HostPanels.h"
#include "intro/FirstTimeGuide.h"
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

// Puts a backslash before each regex sign, so a table's text is matched letter for letter: "+2?"
// becomes "\+2\?". In the replacement, $& stands for the sign that was found.
std::string escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// Whitespace collapsed to single spaces, for a page that wraps its text into lines.
std::string oneSpaced(const std::string& text) {
    // A run of spaces, tabs or line breaks becomes one space; blanks at either end are shortened
    // too, not removed.
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

// The shown texts that no entry of the current table gives, whatever its values. A value may be
// an amount or a whole text of the table (the guide names an ingredient); a line of a page the
// host's panel wraps is a piece of one text.
std::vector<std::string> unlistedTexts(const platform::Engine& engine) {
    // A mark is {} or one digit in braces, such as {0}. Two digits, as in {12}, would be read as
    // plain text.
    static const std::regex mark(R"(\{[0-9]?\})");
    // Builds one group that accepts whatever may stand in a mark's place: neutral signs, or a
    // whole text of the table. Texts with marks of their own are left out, so a value is never a
    // pattern inside a pattern. As kNeutral ends in *, an empty value passes too.
    std::string value = "(?:" + kNeutral;
    for (const auto& [key, text] : engine.texts().table())
        if (!std::regex_search(text, mark)) value += "|" + escaped(text);
    value += ")";
    // The first pattern is kNeutral alone, which lets a bare amount or time pass with no table
    // entry behind it.
    std::vector<std::regex> patterns{std::regex(kNeutral)};
    for (const auto& [key, text] : engine.texts().table()) {
        // Cuts the text at its marks and joins the escaped pieces with the value group. From
        // "Money: ${0}" comes "Money: \$" and then the group, which accepts "Money: $0". Here from
        // is where the next plain piece begins, just past the last mark.
        std::string pattern;
        std::size_t from = 0;
        for (std::sregex_iterator m(text.begin(), text.end(), mark), end; m != end; ++m) {
            const auto at = static_cast<std::size_t>(m->position());
            pattern += escaped(text.substr(from, at - from)) + value;
            from = at + static_cast<std::size_t>(m->length());
        }
        // Adds what follows the last mark. A text without marks never enters the loop, so from is
        // still 0 and the whole text becomes one literal pattern.
        patterns.emplace_back(pattern + escaped(text.substr(from)));
    }
    std::vector<std::string> unlisted;
    for (const GameObject* o : engine.liveObjects()) {
        // Hidden objects and empty texts show the player nothing, so they are not judged.
        if (!o->activeInHierarchy() || !o->text || o->text->text.empty()) continue;
        const std::string& shown = o->text->text;
        bool listed = false;
        // regex_match needs the whole shown text to fit, so a listed word with a stray one beside
        // it still counts as unlisted.
        for (const std::regex& p : patterns)
            listed = listed || std::regex_match(shown, p);
        // A line of the page is only part of its entry, so it is looked for inside the entry
        // instead of matched whole. The entry's own line breaks are collapsed first, or a line
        // running across one would not be found.
        if (o->path().starts_with("Panel-Page/Body/")) {
            for (const auto& [key, text] : engine.texts().table())
                listed = listed || oneSpaced(text).find(shown) != std::string::npos;
        }
        if (!listed) unlisted.push_back(o->path() + ": " + shown);
    }
    return unlisted;
}

struct ScreenTextsTest : ::testing::Test {
    void open(const std::string& scene) {
        ASSERT_TRUE(game.open(scene));
        game.step(3);
    }
    // Compares with an empty list instead of asking whether it is empty, so a failure prints the
    // path and text of each offender.
    void expectAllListed(const std::string& where) {
        EXPECT_EQ(unlistedTexts(game.engine), std::vector<std::string>{})
            << where << " in " << game.engine.texts().language();
    }

    // Must stay above finger, which is built from this game's engine; members are built in the
    // order they are declared.
    testsupport::ShippedGame game;
    Finger finger{game.engine};
};

TEST_F(ScreenTextsTest, EveryScreenShowsOnlyTheChosenLanguage) {
    platform::PrefsStore& store = game.engine.prefs();
    // Both passes use the same store. The level and the item written at the end of the Chinese
    // pass are therefore still there when the English pass goes through the scenes.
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

// What a window shows beyond the scenes: the start card, the guide, the end panels and the
// host's own panels.
struct IntroTextsTest : ScreenTextsTest {
    void SetUp() override {
        std::ostringstream err;
        // The host's panels have to be up before host() calls for one. A failure here prints what
        // was written to err.
        ASSERT_TRUE(game.run().showPanels(game.engine, nullptr, err)) << err.str();
        bunstack::IntroSwitch::on = true;
    }
    // The switch is shared by the whole test program, so it is put back for the tests that run
    // afterwards.
    void TearDown() override { bunstack::IntroSwitch::on = false; }

    // Writes a level's terms straight into the store, as if the level had been picked: a prize of
    // 50 and one product, the first. Call it before opening Game-c#, as the tests here do.
    void career(int level, int goal, int seconds) {
        namespace keys = bunstack::prefs_keys;
        platform::PrefsStore& store = game.engine.prefs();
        store.setString(keys::kGameMode, keys::kModeCareer);
        store.setInt(keys::kCareerLevelId, level);
        store.setInt(keys::kCareerPrize, 50);
        store.setInt(keys::kCareerGoalBalance, goal);
        store.setInt(keys::kCareerAvailableTime, seconds);
        store.setInt(keys::kAvailableProducts, 1);
        store.setInt(keys::careerProductKey(0), 1);
    }
    // A career game past its card, ended with `made` money.
    void endWith(int level, int seconds, int made) {
        // The goal is fixed at 100, so 150 made is enough and 0 is not.
        career(level, 100, seconds);
        open("Game-c#");
        finger.click("StartCard");
        finger.run();
        // Set only after the card is gone and the game is under way, then given 60 steps. At 0.02
        // s a step that is 1.2 s: enough to use up a level of 1 second, but not one of 140 or 300,
        // where the money has to end the game.
        bunstack::MainGameController::totalMoneyMade = made;
        game.step(60);
    }
    void host(const std::string& method, const std::string& where) {
        // Only the advert call carries a value, the text "300"; the other calls are made with
        // none.
        game.engine.callHost(
            method, method == "ADShowAward" ? std::optional<std::string>("300") : std::nullopt);
        game.step(2);
        expectAllListed(where);
        // Turns the advert's length into steps of 0.02 s. The advert has to be played out before
        // Escape is pressed; the other panels simply wait as long.
        game.step(static_cast<int>(bunstack::HostPanels::kAdvertSeconds / 0.02));  // played
        finger.key(platform::Key::Escape, true);
        finger.key(platform::Key::Escape, false);
        finger.run();
        ASSERT_FALSE(game.engine.findByName("Countdown")) << where << " closed";
    }
};

TEST_F(IntroTextsTest, TheIntroAndTheHostsPanelsShowOnlyTheChosenLanguage) {
    for (const std::string language : {"zh", "en"}) {
        ASSERT_TRUE(bunstack::LanguageSetting::choose(game.engine, language));
        // Written again for each language, so that the guide runs in the second pass as it did in
        // the first.
        game.engine.prefs().setInt(bunstack::prefs_keys::kGuideFirstLevel, 0);
        career(1, 300, 120);
        open("Game-c#");
        expectAllListed("the start card");
        finger.click("StartCard");
        finger.run();
        const auto* guide = finger.named("Guide").getBehaviour<bunstack::FirstTimeGuide>();
        // Waits for the step instead of counting on a fixed time, for at most 1500 steps, or 30 s.
        // The assertion after it tells a guide that got there from one that ran out of steps.
        for (int i = 0; i < 1500 && guide->step != "toPlate"; ++i)
            game.step();
        ASSERT_EQ(guide->step, "toPlate");
        expectAllListed("the guide's plate step");

        // Only the mode changes; the career's other keys stay in the store. endWith() sets the
        // mode back to career for the panels that follow.
        game.engine.prefs().setString(bunstack::prefs_keys::kGameMode,
                                      bunstack::prefs_keys::kModeFreeplay);
        open("Game-c#");
        expectAllListed("the freeplay card");
        endWith(3, 140, 150);
        expectAllListed("the won panel");
        // One second and no money: the time runs out short of the goal of 100.
        endWith(2, 1, 0);
        expectAllListed("the lost panel");
        endWith(24, 300, 150);
        expectAllListed("the last level's panel");

        open("Menu-c#");
        host("ADShowQuit", "the Quit question");
        host("YinSiZhengCe", "the privacy page");
        host("ADShowAward", "the advert card");
    }
}

TEST_F(ScreenTextsTest, ThePausePanelNamesKeysOnlyWhereThereIsAKeyboard) {
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard);
        // Set before the scene opens. The P key is sent in both cases, so the panel comes up
        // either way and only the hint may differ.
        game.engine.input().hasKeyboard = keyboard;
        open("Game-c#");
        finger.key(platform::Key::P, true);
        finger.run();
        const GameObject* hint = game.engine.findByName("PauseHint");
        EXPECT_EQ(hint != nullptr, keyboard);
        EXPECT_NE(game.engine.findByName("ResumeLabel"), nullptr);
    }
}

// Leaving freeplay loses its takings: the pause panel says so beside its menu button, in the
// player's language. A career game's panel does not (its win keeps the prize).
TEST_F(ScreenTextsTest, FreeplaysPausePanelSaysTheTakingsAreLost) {
    platform::PrefsStore& store = game.engine.prefs();
    store.setInt(bunstack::prefs_keys::kCareerGoalBalance, 300);
    store.setInt(bunstack::prefs_keys::kCareerAvailableTime, 120);
    // A null note means the panel must have no TakingsNote at all.
    const struct {
        const char* mode;
        const char* language;
        const char* note;
    } cases[] = {{"FREEPLAY", "zh", "本局收入不保留"},
                 {"FREEPLAY", "en", "Takings are lost"},
                 {"CAREER", "zh", nullptr},
                 {"CAREER", "en", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.language);
        ASSERT_TRUE(bunstack::LanguageSetting::choose(game.engine, c.language));
        store.setString(bunstack::prefs_keys::kGameMode, c.mode);
        open("Game-c#");
        finger.key(platform::Key::P, true);
        finger.run();
        // Shows that the panel is really up, so a missing note cannot be put down to a game that
        // was never paused.
        ASSERT_NE(game.engine.findByName("MenuLabel"), nullptr) << "paused";
        const GameObject* note = game.engine.findByName("TakingsNote");
        // Has to stop the test on a mismatch: past it, a note that was found always has a text to
        // be compared with.
        ASSERT_EQ(note != nullptr, c.note != nullptr);
        if (note) {
            EXPECT_EQ(note->text->text, c.note);
        }
    }
}

TEST_F(ScreenTextsTest, EveryTextTheCodeWritesIsInEveryTable) {
    for (const std::string_view key : bunstack::text_keys::kAll)
        EXPECT_EQ(game.engine.texts().fileWithout(key), "") << key;
}

// No language is chosen here, so the table read is the one a new store starts with, the Chinese.
TEST_F(ScreenTextsTest, NoTableHasAnEnglishWordOnAChineseScreen) {
    // The Chinese table's texts hold no Latin words beyond the keys' names the pause panel gives
    // and the game's and its store file's names the privacy page gives.
    for (const auto& [key, text] : game.engine.texts().table()) {
        // The word boundaries take out a name only where it stands alone: "P" goes, but the P of
        // "Play" stays and fails the search below.
        std::string words =
            std::regex_replace(text, std::regex(R"(\b(P|Esc|R|Bunstack|prefs\.sqlite)\b)"), "");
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
    // The label names the language now in use, not the one a tap would bring.
    EXPECT_EQ(button.parent()->findChild("Label")->text->text, "English");
    open("Menu-c#");
    EXPECT_EQ(finger.named("MoneyText").text->text, "Money: $0");
    open("Setting");
    // Looked up afresh, because the scenes opened since then have replaced the button held above.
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
        // Each case gets its own engine and its own store in memory, so neither a language nor a
        // log line carries over from the case before.
        platform::Engine engine;
        bunstack::registerGameBehaviours(engine.registry());
        engine.setPrefs(platform::PrefsStore::openInMemory());
        testsupport::useShippedTexts(engine);
        if (c.stored) engine.prefs().setString("language", c.stored);
        // The boot steps take up the stored language, so the store, the texts and the stored value
        // all have to be in place before they run.
        for (const auto& step : engine.registry().bootSteps())
            step(engine);
        EXPECT_EQ(engine.texts().language(), c.shown);
        // Stops the test when the count is wrong, since the first line is read below.
        ASSERT_EQ(engine.log().lines().size(), static_cast<std::size_t>(c.lines));
        if (c.lines) {
            EXPECT_EQ(engine.log().lines()[0],
                      "Store key \"language\": \"fr\" is not a language of the game; showing zh");
            EXPECT_EQ(engine.prefs().getString("language"), "fr") << "left as it was";
        }
    }
}

}  // namespace

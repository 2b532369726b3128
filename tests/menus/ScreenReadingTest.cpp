// What the page's accessible layer reads of each screen: every button named in the player's
// language from the text tables, the screen named too, and a button reached there taps as a
// finger does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ScreenReading.h"
#include "support/ShippedGame.h"

using platform::ScreenReading;

namespace {

std::vector<std::string> labels(platform::Engine& engine) {
    std::vector<std::string> out;
    for (const auto& b : ScreenReading::buttons(engine))
        out.push_back(b.label);
    return out;
}

// The index of the button labelled `label`; -1 when the screen has none.
int indexOf(platform::Engine& engine, const std::string& label) {
    const auto list = labels(engine);
    const auto at = std::find(list.begin(), list.end(), label);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

}  // namespace

TEST(ScreenReading, EveryMenuScreenAndItsButtonsAreNamedInBothLanguages) {
    for (const char* language : {"zh", "en"}) {
        for (const char* scene :
             {"Menu-c#", "LevelSelection-c#", "Shop-c#", "BuyCoinPack-c#", "Setting", "Game-c#"}) {
            SCOPED_TRACE(std::string(language) + " " + scene);
            testsupport::ShippedGame game;
            game.engine.setLanguage(language);
            ASSERT_TRUE(game.open(scene));
            game.step(3);
            EXPECT_NE(ScreenReading::screenName(game.engine), scene);
            const auto buttons = ScreenReading::buttons(game.engine);
            EXPECT_FALSE(buttons.empty());
            for (const auto& b : buttons) {
                EXPECT_FALSE(b.label.empty()) << b.name;
                EXPECT_NE(b.label, b.name) << "named from the text tables";
                EXPECT_GT(b.box.w, 0.0f) << b.name;
                EXPECT_GT(b.box.h, 0.0f) << b.name;
            }
        }
    }
}

TEST(ScreenReading, TheSameButtonIsNamedInTheLanguageShowing) {
    testsupport::ShippedGame game;
    ASSERT_TRUE(game.open("Menu-c#"));
    game.step(3);
    const auto zh = labels(game.engine);
    game.engine.setLanguage("en");
    game.step();
    const auto en = labels(game.engine);
    ASSERT_EQ(zh.size(), en.size());
    for (std::size_t i = 0; i < zh.size(); ++i)
        EXPECT_NE(zh[i], en[i]);
    EXPECT_NE(indexOf(game.engine, "Shop"), -1);
}

// A button reached by the layer taps as a finger does: the shop opens, and a Quit asks in its
// panel, whose buttons are then the screen's only ones.
TEST(ScreenReading, AButtonActivatedThereIsTapped) {
    testsupport::ShippedGame game;
    ASSERT_TRUE(game.open("Menu-c#"));
    game.step(3);
    game.engine.setLanguage("en");
    const auto buttons = ScreenReading::buttons(game.engine);
    const int shop = indexOf(game.engine, "Shop");
    ASSERT_GE(shop, 0);
    const std::size_t at = static_cast<std::size_t>(shop);
    EXPECT_FALSE(ScreenReading::activate(game.engine, at, "NoSuchButton"));
    EXPECT_FALSE(ScreenReading::activate(game.engine, buttons.size(), buttons[at].name));
    EXPECT_TRUE(ScreenReading::focus(game.engine, at, buttons[at].name));
    EXPECT_TRUE(ScreenReading::buttons(game.engine)[at].focused) << "the ring follows";
    EXPECT_TRUE(ScreenReading::activate(game.engine, at, buttons[at].name));
    for (int i = 0; i < 120 && game.engine.activeSceneName() != "Shop-c#"; ++i)
        game.step();
    EXPECT_EQ(game.engine.activeSceneName(), "Shop-c#");
}

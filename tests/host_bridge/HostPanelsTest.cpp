// The host's panels drawn by the game: they take the player's hand while they show, answer on
// release, scroll a page by finger, hold an advert until it has played, survive a scene load
// and end on a thanks screen that nothing closes.
#include "host_bridge/HostPanels.h"

#include <gtest/gtest.h>

#include "PanelWorld.h"
#include "platform/GameObject.h"

using namespace platform;
using bunstack::HostPanels;
using paneltest::PanelWorld;

namespace {

using HostPanelsTest = PanelWorld;

// More paragraphs than a page shows at once.
std::string manyParagraphs(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Paragraph " + std::to_string(i) + "\n\n";
    return text;
}

TEST_F(HostPanelsTest, QuestionTakesTheHandAndAnswersOnRelease) {
    int yes = 0;
    panels->ask("Quit?", [&] { ++yes; });
    ASSERT_TRUE(panels->showing());
    EXPECT_EQ(part("Question")->text->text, "Quit?");

    act("tap @No");
    EXPECT_TRUE(panels->showing()) << "a button answers when the finger lifts";
    idle();
    EXPECT_FALSE(panels->showing());
    EXPECT_FALSE(panels->panel());
    EXPECT_EQ(yes, 0);

    panels->ask("Quit?", [&] { ++yes; });
    act("down @Yes");
    act("move 0 -4");  // slid off the button: no answer
    act("up");
    EXPECT_TRUE(panels->showing());
    act("tap @Yes");
    idle();
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(panels->showing());
    EXPECT_EQ(ear().downs, 0) << "the game heard none of the panel's taps";
    EXPECT_EQ(ear().ups, 0);

    act("tap 0 0");
    idle();
    EXPECT_EQ(ear().downs, 1) << "once the panel has gone, the game hears again";
    EXPECT_EQ(ear().ups, 1);
}

// The question is a screen of its own for the keyboard: the ring goes round its two answers
// only, and Enter or Space answers as a tap does, the game hearing none of it.
TEST_F(HostPanelsTest, TheQuestionIsAnsweredByKeyboard) {
    int yes = 0;
    panels->ask("Quit?", [&] { ++yes; });
    const auto focused = [&] {
        const GameObject* on = engine.focus().focused();
        return on ? on->name : std::string("(none)");
    };
    act("key tab");
    EXPECT_EQ(focused(), "Yes");
    act("key tab");
    EXPECT_EQ(focused(), "No");
    act("key tab");
    EXPECT_EQ(focused(), "Yes") << "round again, never behind the panel";
    act("key right");
    act("key enter");
    idle(2);
    EXPECT_FALSE(panels->showing());
    EXPECT_EQ(yes, 0) << "No only closes";

    panels->ask("Quit?", [&] { ++yes; });
    idle();
    EXPECT_EQ(focused(), "Yes") << "the ring comes back on the new question's first answer";
    act("key space");
    idle(2);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(ear().downs + ear().ups, 0) << "the game heard none of the panel's keys";
}

TEST_F(HostPanelsTest, BackKeyClosesButNotThePressThatOpenedIt) {
    act("keydown escape");
    panels->ask("Quit?", [] {});
    act("keyup escape");
    EXPECT_TRUE(panels->showing()) << "the back key that asked must not answer too";
    act("key escape");
    idle();
    EXPECT_FALSE(panels->showing());
    EXPECT_EQ(ear().keys, 1) << "only the first press, before the panel, reached the game";
}

TEST_F(HostPanelsTest, PageWrapsScrollsByDragAndShowsOnlyWholeLines) {
    panels->showPage("Privacy policy", manyParagraphs(30));
    EXPECT_EQ(part("Title")->text->text, "Privacy policy");
    GameObject* body = part("Body");
    ASSERT_TRUE(body);
    // The page holds more than it shows.
    std::vector<GameObject*> lines;
    for (GameObject* c : body->children())
        if (c->name == "Line" && c->text && !c->text->text.empty()) lines.push_back(c);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_TRUE(lines.front()->activeSelf());
    EXPECT_FALSE(lines.back()->activeSelf());

    act("down 0 0");
    act("move 0 2");
    EXPECT_NEAR(panels->scroll(), 2.0, 1e-3) << "the text follows the finger up";
    act("move 0 200");
    act("up");
    const double end = panels->scroll();
    EXPECT_LT(end, 200.0) << "no further than the last line";
    EXPECT_TRUE(lines.back()->activeSelf());
    EXPECT_FALSE(lines.front()->activeSelf());

    act("down @Close");
    act("move 0 -3");  // a drag that starts on the button does not scroll
    act("up");
    EXPECT_DOUBLE_EQ(panels->scroll(), end);
    act("tap @Close");
    idle();
    EXPECT_FALSE(panels->showing());
}

TEST_F(HostPanelsTest, AdvertClosesOnlyOnceItHasPlayed) {
    int watched = 0;
    panels->showAdvert("Reward: 300 coins", [&] { ++watched; });
    EXPECT_EQ(part("Message")->text->text, "Reward: 300 coins");
    EXPECT_FALSE(part("Close")->activeSelf());
    EXPECT_EQ(part("Countdown")->text->text, "3");
    act("key escape");
    idle();
    EXPECT_TRUE(panels->showing()) << "it is still playing";

    idle(static_cast<int>(HostPanels::kAdvertSeconds / 0.02));
    EXPECT_TRUE(part("Close")->activeSelf());
    EXPECT_EQ(part("Countdown")->text->text, "");
    act("tap @Close");
    idle();
    EXPECT_FALSE(panels->showing());
    EXPECT_EQ(watched, 1);
}

TEST_F(HostPanelsTest, SceneLoadUnderThePanelKeepsItAsItWas) {
    panels->showPage("Privacy policy", manyParagraphs(20));
    act("down 0 0");
    act("move 0 1");
    act("up");
    const double scrolled = panels->scroll();
    ASSERT_TRUE(engine.loadScene("Hall"));
    idle();
    ASSERT_EQ(engine.activeSceneName(), "Hall");
    ASSERT_TRUE(panels->panel()) << "drawn over the new scene from its first frame";
    EXPECT_EQ(part("Title")->text->text, "Privacy policy");
    EXPECT_DOUBLE_EQ(panels->scroll(), scrolled);
    act("tap @Close");
    idle();
    EXPECT_FALSE(panels->showing());
}

TEST_F(HostPanelsTest, APanelOverARunningGamePausesIt) {
    panels->showPage("Privacy policy", "We keep nothing.");
    EXPECT_EQ(ear().pauses, 0) << "at the start of the next frame";
    idle();
    EXPECT_EQ(ear().pauses, 1);
    EXPECT_FALSE(engine.sound().silenced()) << "a panel is not the player going away";
}

TEST_F(HostPanelsTest, ThanksScreenStaysSilentAndTakesEverything) {
    panels->showThanks();
    EXPECT_TRUE(engine.sound().silenced());
    engine.setFocus(true);  // the page shown again
    act("key escape");
    idle();
    act("tap 0 0");
    idle();
    EXPECT_TRUE(panels->showing());
    EXPECT_TRUE(engine.sound().silenced());
    panels->ask("Quit?", [] {});
    EXPECT_TRUE(panels->panel()->name.starts_with(HostPanels::kThanks));
    EXPECT_EQ(ear().downs + ear().keys, 0);
}

TEST_F(HostPanelsTest, TemplatesWithoutTheirPartsAreRefusedInOneLine) {
    std::string error;
    EXPECT_TRUE(HostPanels::check(engine, error)) << error;

    Engine bare;
    EXPECT_FALSE(HostPanels::check(bare, error));
    EXPECT_EQ(error, "the host's panels need the template \"Panel-Question\"");

    for (const char* name :
         {HostPanels::kQuestion, HostPanels::kPage, HostPanels::kAdvert, HostPanels::kThanks})
        bare.createTemplate(name);
    EXPECT_FALSE(HostPanels::check(bare, error));
    EXPECT_EQ(error,
              "template \"Panel-Question\": the host's panel needs \"Question\" with a text");
}

TEST(HostPanelsWrap, ParagraphsAreJoinedAndCutAtSpacesOrBetweenChineseLetters) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // A Latin letter of size 1 is taken as 0.45 wide, a Chinese one as 1.
    const Case cases[] = {
        {"one two\nthree", 100.0f, {"one two three"}},
        {"aaaa bbbb cccc", 4.1f, {"aaaa bbbb", "cccc"}},
        {"first\n\n\n\nsecond\n", 100.0f, {"first", "", "second"}},
        {"aaaaaaaaaaaa", 2.3f, {"aaaaa", "aaaaa", "aa"}},
        {"金钱金钱金", 2.5f, {"金钱", "金钱", "金"}},
        // Chinese breaks between letters, not only at the last space, and a closing mark stays
        // with the letter before it.
        {"ab 金钱金钱金钱", 4.0f, {"ab 金钱", "金钱金钱"}},
        {"金钱金钱，金", 4.5f, {"金钱金", "钱，金"}},
        {"", 10.0f, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostPanels::wrap(c.text, c.width, 1.0f), c.lines) << c.text;
}

}  // namespace

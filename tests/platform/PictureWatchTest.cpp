// A frame is drawn only when the picture is shown and differs from the one drawn last.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/PictureWatch.h"

using namespace platform;

namespace {

// Builds the list anew from the engine as it stands, without stepping it, so two calls in a row
// differ only by what the test changed in between. The watch itself remembers what it last let
// through.
bool draws(PictureWatch& watch, Engine& engine, bool shown) {
    DrawList list;
    list.build(engine);
    return watch.needsDrawing(list, shown);
}

TEST(PictureWatchTest, DrawsWhatChangedOnceAndNothingWhileHidden) {
    // One change to a small scene and whether it must lead to a new drawing.
    struct Case {
        const char* what;
        std::function<void(Engine&, GameObject& card, GameObject& label)> change;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing", [](Engine&, GameObject&, GameObject&) {}, false},
        {"time passes", [](Engine& e, GameObject&, GameObject&) { e.step(0.02); }, false},
        {"moved",
         [](Engine&, GameObject& card, GameObject&) {
             // The position is assigned as a whole, with the other two coordinates carried over,
             // so only x changes.
             card.localPosition = {card.localPosition->x + 0.1f, card.localPosition->y,
                                   card.localPosition->z};
         },
         true},
        {"parent grew",
         [](Engine&, GameObject&, GameObject& label) {
             // The label's parent is the card, so this grows the label through its parent while
             // its own values stay as they were.
             GameObject& p = *label.parent();
             p.localScale = {1.2f, p.localScale->y, p.localScale->z};
         },
         true},
        {"colour",
         [](Engine&, GameObject& card, GameObject&) { card.renderer->material.color.a = 0.5f; },
         true},
        {"picture",
         [](Engine&, GameObject& card, GameObject&) {
             card.renderer->material.mainTexture.name = "other";
         },
         true},
        {"scrolled",
         [](Engine&, GameObject& card, GameObject&) {
             card.renderer->material.textureOffset.x = 0.25f;
         },
         true},
        {"text", [](Engine&, GameObject&, GameObject& label) { label.text->text = "$20"; }, true},
        {"switched off", [](Engine&, GameObject& card, GameObject&) { card.setActive(false); },
         true},
        {"renderer off",
         [](Engine&, GameObject& card, GameObject&) { card.renderer->enabled = false; }, true},
        {"window resized",
         [](Engine& e, GameObject&, GameObject&) { e.camera().setScreenSize(800, 600); }, true},
        {"an unseen object moved",
         [](Engine& e, GameObject&, GameObject&) {
             // This object has neither a renderer nor a text, so moving it changes nothing that is
             // drawn.
             GameObject& unseen = *e.findByName("unseen");
             unseen.localPosition = {5.0f, unseen.localPosition->y, unseen.localPosition->z};
         },
         false},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine and watch; a picture remembered from the case before would
        // spoil the first-frame check.
        Engine engine;
        GameObject& card = engine.createObject("card");
        card.renderer.emplace();
        card.renderer->material.mainTexture.name = "card";
        GameObject& label = engine.createObject("label", &card);
        label.text.emplace();
        label.text->text = "$10";
        engine.createObject("unseen");
        PictureWatch watch;
        EXPECT_TRUE(draws(watch, engine, true)) << c.what << ": the first frame";
        // A second look with no change must be refused, or the check after the change would prove
        // nothing.
        EXPECT_FALSE(draws(watch, engine, true)) << c.what << ": the same again";
        c.change(engine, card, label);
        EXPECT_EQ(draws(watch, engine, true), c.drawn) << c.what;
        // After a change has been drawn it becomes the picture to compare with, so asking again
        // gives no.
        EXPECT_FALSE(draws(watch, engine, true)) << c.what << ": drawn once";
    }
}

TEST(PictureWatchTest, AHiddenWindowDrawsNothingAndDrawsAgainWhenShownOrItsPictureIsLost) {
    Engine engine;
    engine.createObject("card").renderer.emplace();
    PictureWatch watch;
    EXPECT_TRUE(draws(watch, engine, true));
    GameObject& moved = *engine.findByName("card");
    moved.localPosition = {moved.localPosition->x, 1.0f, moved.localPosition->z};
    // The card has moved, but a hidden window refuses the drawing and does not take the new
    // picture as drawn. That is why the same list is still wanted once the window shows again.
    EXPECT_FALSE(draws(watch, engine, false));
    EXPECT_FALSE(draws(watch, engine, false));
    EXPECT_TRUE(draws(watch, engine, true)) << "shown again";
    EXPECT_FALSE(draws(watch, engine, true));
    // Here the list is the same as the last one drawn; only the lost picture makes it worth
    // drawing again.
    watch.pictureLost();
    EXPECT_TRUE(draws(watch, engine, true)) << "uncovered";
}

// Counts what the loop asks of it.
class Screen : public FrameFrontend {
public:
    bool pumpEvents() override { return true; }
    void draw(const DrawList&) override { ++drawn; }
    void present() override { ++presented; }
    bool pictureShown() override { return shown; }
    // Hands over the flag and clears it in one go, so one loss causes one extra drawing and the
    // still frame after it stays undrawn.
    bool takePictureLost() override { return std::exchange(lost, false); }
    bool shown = true;
    bool lost = false;
    int drawn = 0;
    int presented = 0;
};

TEST(PictureWatchTest, TheFrameLoopStepsEveryFrameButDrawsAndShowsOnlyWhatIsNew) {
    Engine engine;
    GameObject& card = engine.createObject("card");
    card.renderer.emplace();
    Screen screen;
    FrameLoop loop(engine, screen);
    // The frames run in order on one loop, and what a step sets stays set: the window is hidden
    // from "minimised" until "restored" shows it.
    struct Frame {
        const char* what;
        std::function<void()> before;
        bool shown;
    };
    const Frame frames[] = {
        {"the first", [] {}, true},
        {"a still one (a paused game)", [] {}, false},
        {"the card moves",
         [&] {
             card.localPosition = {1.0f, card.localPosition->y, card.localPosition->z};
         },
         true},
        {"minimised, the card moves",
         [&] {
             screen.shown = false;
             card.localPosition = {2.0f, card.localPosition->y, card.localPosition->z};
         },
         false},
        {"restored", [&] { screen.shown = true; }, true},
        {"uncovered", [&] { screen.lost = true; }, true},
        {"still again", [] {}, false},
    };
    // A running total of the frames that should have been drawn. It must match both counters after
    // each frame, so an extra drawing or a missing one is caught where it happens.
    int shownCount = 0;
    for (const Frame& f : frames) {
        f.before();
        ASSERT_TRUE(loop.runFrame(0.02));
        EXPECT_EQ(loop.shownLast(), f.shown) << f.what;
        shownCount += f.shown ? 1 : 0;
        EXPECT_EQ(screen.drawn, shownCount) << f.what;
        EXPECT_EQ(screen.presented, shownCount) << f.what;
    }
    // Seven frames are stepped though only four are drawn: the first, the move, the restored one
    // and the uncovered one.
    EXPECT_EQ(loop.frames(), 7);
}

}  // namespace

// What every front-end draws: which objects, where, in what order, and the loop around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/FrameLoop.h"

using namespace platform;

namespace {

// Builds small scenes and checks the list of things to draw that comes out of them: which objects
// are in it, their order, and their place in pixels and world units. The fixture owns one engine
// and one list; a test sets up objects, calls build and then reads the items, so changes made
// after a build do not show until the next one. The last test drives the whole frame loop with a
// fake front-end that records the calls it gets.
class DrawListTest : public ::testing::Test {
protected:
    DrawListTest() { engine.camera().setScreenSize(1280, 720); }
    GameObject& quad(const std::string& name, Vec3 at, float alpha = 1.0f, int order = 0) {
        GameObject& o = engine.createObject(name);
        o.localPosition = at;
        o.renderer = Renderer{};
        o.renderer->material.color.a = alpha;
        o.renderer->sortOrder = order;
        return o;
    }
    std::vector<std::string> names() {
        list.build(engine);
        std::vector<std::string> out;
        // An object with both a picture and a text yields two items, so the suffix tells them
        // apart in the expected order.
        for (const DrawItem& item : list.items())
            out.push_back(item.object->name + (item.kind == DrawItem::Kind::Text ? "#text" : ""));
        return out;
    }
    Engine engine;
    DrawList list;
};

TEST_F(DrawListTest, BackToFrontThenSortOrderThenCreationAndOnlyWhatShows) {
    quad("Near", {0, 0, 0});
    quad("Far", {0, 0, 5});
    quad("OnTop", {0, 0, 0}, 1.0f, 1);
    quad("Second", {0, 0, 0});
    // 0.001 of 255 is about 0.26, which rounds to 0.
    quad("Clear", {0, 0, 0}, 0.001f);  // rounds to no alpha at all
    quad("Gone", {100, 0, 0});         // beyond the picture's right edge
    quad("Off", {1, 0, 0}).renderer->enabled = false;
    GameObject& parent = quad("Asleep", {2, 0, 0});
    // Kid is active itself and is left out only because its parent is switched off below.
    quad("Kid", {2, 0, 0}).setParent(&parent);
    parent.setActive(false);
    // Depth decides first: Far at z 5, then Label at z 1, then those at z 0. Among these, Near and
    // Second share sort order 0 and keep their creation order, and OnTop comes last with order 1.
    GameObject& label = quad("Label", {0, 0, 1});
    label.text = TextMesh{};
    label.text->text = "$5";
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Far", "Label", "Label#text", "Near", "Second", "OnTop"}));
}

TEST_F(DrawListTest, QuadsAndTextsInPicturePixelsAndWorldUnits) {
    // Half-height 5 over 720 pixels: 72 pixels a unit, the origin in the middle.
    GameObject& o = quad("Card", {1, 1, 2});
    // Twice as wide as high: the card spans x 0 to 2 and y 0.5 to 1.5, so it is 144 pixels wide,
    // and its text gets a width scale of 2.
    o.localScale = {2, 1, 1};
    o.renderer->material.mainTexture.name = "card";
    o.text = TextMesh{};
    o.text->text = "hi";
    o.text->characterSize = 0.5f;
    list.build(engine);
    ASSERT_EQ(list.items().size(), 2u);
    const DrawItem& card = list.items()[0];
    ASSERT_NE(card.texture, nullptr);
    EXPECT_EQ(*card.texture, "card");
    EXPECT_NEAR(card.quad.corners[0].x, 640.0f + 72.0f * 0.0f, 1e-3);  // left edge at x = 0
    EXPECT_NEAR(card.quad.corners[0].y, 360.0f - 72.0f * 0.5f, 1e-3);  // bottom edge at y = 0.5
    EXPECT_NEAR(card.world[3].x, 2.0f, 1e-5);
    EXPECT_NEAR(card.world[3].y, 1.5f, 1e-5);
    EXPECT_NEAR(card.quad.drawnSize().x, 144.0f, 1e-3);
    const DrawItem& text = list.items()[1];
    ASSERT_EQ(text.kind, DrawItem::Kind::Text);
    EXPECT_EQ(*text.text, "hi");
    // One unit right of the middle is 640 + 72 = 712, and one unit up is 360 - 72 = 288, since
    // picture y grows downward. A character size of 0.5 gives a line of 36 pixels.
    EXPECT_NEAR(text.at.x, 712.0f, 1e-3);
    EXPECT_NEAR(text.at.y, 288.0f, 1e-3);
    EXPECT_NEAR(text.linePx, 36.0f, 1e-3);
    EXPECT_NEAR(text.widthScale, 2.0f, 1e-5);
}

// Large texts: each drawn at its own large size, by default a quarter higher, and the room a
// text takes (what layouts are checked by) follows the anchor, the lines and the outline.
TEST_F(DrawListTest, LargeTextsAndTheRoomATextTakes) {
    struct Case {
        const char* text;
        float largeSize;  // 0: the default share
        TextAnchor anchor;
        bool outlined;
        bool large;
        float linePx;
        PictureRect area;
    };
    // 72 pixels a unit; the text stands at (1, 1): picture (712, 288). "ab" is 1.0 line wide.
    const Case cases[] = {
        {"ab", 0.0f, TextAnchor::Center, false, false, 36.0f, {694, 270, 36, 36}},
        {"ab", 0.0f, TextAnchor::Center, false, true, 45.0f, {689.5f, 265.5f, 45, 45}},
        {"ab", 0.5f, TextAnchor::Left, false, true, 36.0f, {712, 270, 36, 36}},
        {"ab", 0.6f, TextAnchor::Right, false, true, 43.2f, {668.8f, 266.4f, 43.2f, 43.2f}},
        {"ab\nabab", 0.0f, TextAnchor::Left, false, false, 36.0f, {712, 252, 72, 72}},
        {"ab", 0.0f, TextAnchor::Center, true, false, 36.0f, {692.2f, 268.2f, 39.6f, 39.6f}},
    };
    GameObject& o = engine.createObject("Line");
    o.localPosition = Vec3{1, 1, 0};
    o.text = TextMesh{};
    // The same object serves all cases, so every setting is written again on each pass and nothing
    // carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.large ? " large" : " normal"));
        o.text->text = c.text;
        o.text->characterSize = 0.5f;
        o.text->largeSize = c.largeSize;
        o.text->anchor = c.anchor;
        // An outline with zero alpha counts as none. A visible one adds 1.8 pixels on each side of
        // a 36 pixel line, giving 39.6.
        o.text->outline = c.outlined ? Color{0, 0, 0, 1} : Color{0, 0, 0, 0};
        engine.setLargeTexts(c.large);
        list.build(engine);
        ASSERT_EQ(list.items().size(), 1u);
        const DrawItem& item = list.items()[0];
        // With large texts on, a largeSize of 0 gives 36 * 1.25 = 45 pixels, while 0.6 gives 0.6 *
        // 72 = 43.2 in place of the normal size.
        EXPECT_NEAR(item.linePx, c.linePx, 1e-3);
        const PictureRect area = DrawList::textArea(item);
        EXPECT_NEAR(area.x, c.area.x, 1e-3);
        EXPECT_NEAR(area.y, c.area.y, 1e-3);
        EXPECT_NEAR(area.w, c.area.w, 1e-3);
        EXPECT_NEAR(area.h, c.area.h, 1e-3);
    }
}

TEST_F(DrawListTest, ATurnedFaceStillReadsLeftToRight) {
    GameObject& o = quad("Customer", {0, 0, 0});
    // Half a turn about the y axis swaps the left and right corners, which would show the picture
    // mirrored if the list did not put them back.
    o.setLocalEulerAngles({0, 180, 0});
    list.build(engine);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_FALSE(list.items()[0].quad.mirrored());
}

// Counts what the loop asks of the front-end, and closes when told.
class FakeFrontend : public FrameFrontend {
public:
    bool pumpEvents() override {
        calls.push_back("events");
        return open;
    }
    void draw(const DrawList& list) override {
        calls.push_back("draw " + std::to_string(list.items().size()));
    }
    void present() override { calls.push_back("present"); }
    std::vector<std::string> calls;
    bool open = true;
};

TEST_F(DrawListTest, TheLoopStepsThenDrawsThenShowsUntilTheFrontEndCloses) {
    quad("Card", {0, 0, 0});
    FakeFrontend frontend;
    FrameLoop loop(engine, frontend);
    // runFrame polls events, steps, draws and presents; stepFrame polls and steps without drawing,
    // so it adds only one more "events". Once the front-end closes, the third call stops after
    // polling, which leaves 2 frames and 0.04 seconds.
    EXPECT_TRUE(loop.runFrame(0.02));
    EXPECT_TRUE(loop.stepFrame(0.02));
    frontend.open = false;
    EXPECT_FALSE(loop.runFrame(0.02));
    EXPECT_EQ(frontend.calls,
              (std::vector<std::string>{"events", "draw 1", "present", "events", "events"}));
    EXPECT_EQ(loop.frames(), 2);
    EXPECT_NEAR(engine.time().timeExact(), 0.04, 1e-9);
}

}  // namespace

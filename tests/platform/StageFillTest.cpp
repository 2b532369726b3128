// A screen of another shape than 16:9: backdrops run on to its edges, everything else keeps to
// the stage (drawn and tapped), and anchored objects keep to the screen's corners and its safe
// area. On a 16:9 screen none of it changes anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "support/SceneFolder.h"

using namespace platform;

namespace {

constexpr float kStageHalfWidth = 5.0f * 16.0f / 9.0f;

class StageFillTest : public ::testing::Test {
protected:
    StageFillTest() { engine.camera().setScreenSize(1280, 720); }
    GameObject& quad(const std::string& name, Vec3 at, Vec3 scale) {
        GameObject& o = engine.createObject(name);
        o.localPosition = at;
        o.localScale = scale;
        o.renderer = Renderer{};
        o.renderer->material.mainTexture.name = "wall";
        return o;
    }
    std::vector<const DrawItem*> itemsOf(const std::string& name) {
        list.build(engine);
        std::vector<const DrawItem*> out;
        for (const DrawItem& item : list.items())
            if (item.object->name == name) out.push_back(&item);
        return out;
    }
    // The picture pixels a name's items cover, as left, top, right, bottom.
    std::array<float, 4> coverOf(const std::string& name) {
        std::array<float, 4> c{1e9f, 1e9f, -1e9f, -1e9f};
        for (const DrawItem* item : itemsOf(name)) {
            for (const Vec2& p : item->quad.corners) {
                c[0] = std::min(c[0], p.x);
                c[1] = std::min(c[1], p.y);
                c[2] = std::max(c[2], p.x);
                c[3] = std::max(c[3], p.y);
            }
        }
        return c;
    }
    bool hits(const std::string& name, Vec2 screen) {
        const auto hit = engine.raycast(engine.camera().screenPointToRay(screen));
        return hit && hit->object->name == name;
    }
    Engine engine;
    DrawList list;
};

TEST_F(StageFillTest, ABackdropRunsOnToTheScreensEdgesOnTheSidesItNames) {
    quad("Wall", {0, 0, 10}, {17.8f, 10, 1}).renderer->backdrop = kBackdropAll;
    quad("Counter", {0, -1.36f, 0}, {17.8f, 2.2f, 1}).renderer->backdrop =
        kBackdropLeft | kBackdropRight;
    quad("Plate", {0, -1.5f, -1}, {2.6f, 1.3f, 1});

    for (const auto& [w, h] : {std::pair{2560, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine.camera().setScreenSize(w, h);
        const auto wall = coverOf("Wall");
        EXPECT_LE(wall[0], 0.0f);
        EXPECT_LE(wall[1], 0.0f);
        EXPECT_GE(wall[2], float(w));
        EXPECT_GE(wall[3], float(h));
        // The counter runs on left and right only; the plate is as it was.
        const Vec2 counterTop = engine.camera().worldToScreen({0, -1.36f + 1.1f, 0});
        const auto counter = coverOf("Counter");
        EXPECT_LE(counter[0], 0.0f);
        EXPECT_GE(counter[2], float(w));
        EXPECT_NEAR(counter[1], float(h) - counterTop.y, 0.01f);
        EXPECT_EQ(itemsOf("Plate").size(), 1u);
        // The strips show the wall's own art mirrored at its edge, never a repeat from the far
        // side: every piece keeps its texture inside the picture.
        for (const DrawItem* item : itemsOf("Wall")) {
            EXPECT_FALSE(item->clipped);
            for (const float u : {item->quad.u0, item->quad.u1, item->quad.v0, item->quad.v1}) {
                EXPECT_GE(u, 0.0f);
                EXPECT_LE(u, 1.0f);
            }
        }
    }
}

// A see-through shade (a pause panel's) has no art to mirror: laid as a face and strips that
// reach a pixel into it, it would darken a line at each edge of the stage.
TEST_F(StageFillTest, APlainColourBackdropIsOneQuadToTheScreensEdges) {
    GameObject& shade = quad("Shade", {0, 0, -5}, {17.8f, 10, 1});
    shade.renderer->material.mainTexture.name.clear();
    shade.renderer->material.color = {0.1f, 0.07f, 0.05f, 0.55f};
    shade.renderer->backdrop = kBackdropAll;
    for (const auto& [w, h] : {std::pair{2560, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine.camera().setScreenSize(w, h);
        ASSERT_EQ(itemsOf("Shade").size(), 1u);
        const auto cover = coverOf("Shade");
        EXPECT_LE(cover[0], 0.0f);
        EXPECT_LE(cover[1], 0.0f);
        EXPECT_GE(cover[2], float(w));
        EXPECT_GE(cover[3], float(h));
    }
}

TEST_F(StageFillTest, OnASixteenByNineScreenABackdropIsDrawnAsAnyQuad) {
    GameObject& wall = quad("Wall", {0, 0, 10}, {17.8f, 10, 1});
    list.build(engine);
    const DrawItem plain = list.items().at(0);
    wall.renderer->backdrop = kBackdropAll;
    const auto items = itemsOf("Wall");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::memcmp(&items[0]->quad, &plain.quad, sizeof plain.quad), 0);
    EXPECT_EQ(list.stage(), (PictureRect{0, 0, 1280, 720}));
}

TEST_F(StageFillTest, OnlyBackdropsAndWhatIsAnchoredReachPastTheStage) {
    quad("Wall", {0, 0, 10}, {17.8f, 10, 1}).renderer->backdrop = kBackdropTop;
    GameObject& customer = quad("Customer", {9.2f, 0, 0}, {1, 1, 1});
    customer.collider = Collider{};
    GameObject& hud = engine.createObject("Hud");
    hud.anchor = ScreenAnchor::TopRight;
    GameObject& pause = quad("Pause", {8.2f, 4.4f, -1}, {0.9f, 0.9f, 1});
    pause.collider = Collider{};
    pause.setParent(&hud);

    list.build(engine);
    for (const DrawItem& item : list.items())
        EXPECT_EQ(item.clipped, item.object == &customer) << item.object->name;

    // 16:9: taps are as they always were, even at points no screen shows.
    const auto onScreen = [&](float x, float y) {
        return engine.camera().worldToScreen({x, y, 0});
    };
    EXPECT_TRUE(hits("Customer", onScreen(8.8f, 0)));
    EXPECT_TRUE(hits("Customer", onScreen(9.5f, 0)));

    engine.camera().setScreenSize(2560, 1080);
    engine.step(0.02);
    list.build(engine);
    EXPECT_EQ(list.stage().x, 320.0f) << "the stage is 1920 wide in the middle";
    EXPECT_TRUE(hits("Customer", onScreen(8.8f, 0))) << "inside the stage";
    EXPECT_FALSE(hits("Customer", onScreen(9.5f, 0))) << "past it nobody sees the customer";
    const Vec3 at = pause.position();
    EXPECT_GT(at.x, kStageHalfWidth) << "the pause button went with the screen's corner";
    EXPECT_TRUE(hits("Pause", onScreen(at.x, at.y)));
}

// A customer walking in at the door, past the stage on a wide screen, is drawn there whole, its
// bubble with it, instead of being cut by a straight line at the stage's edge.
TEST_F(StageFillTest, WhatWalksPastTheStageIsDrawnThereWithWhatItCarries) {
    GameObject& walker = quad("Walker", {9.2f, 0, 0}, {1.6f, 2.2f, 1});
    walker.pastStage = true;
    GameObject& bubble = quad("Bubble", {9.2f, 2, 0}, {1, 1, 1});
    bubble.setParent(&walker);
    GameObject& kept = quad("Kept", {9.2f, -2, 0}, {1, 1, 1});
    engine.camera().setScreenSize(2560, 1080);
    list.build(engine);
    for (const DrawItem& item : list.items())
        EXPECT_EQ(item.clipped, item.object == &kept) << item.object->name;
    // A copy made from it walks past the stage too.
    const GameObject* copy = engine.instantiate(walker, {-9.2f, 0, 0}, {});
    ASSERT_NE(copy, nullptr);
    list.build(engine);
    int copies = 0;
    for (const DrawItem& item : list.items()) {
        if (item.object != copy) continue;
        ++copies;
        EXPECT_FALSE(item.clipped);
    }
    EXPECT_EQ(copies, 1);
}

TEST_F(StageFillTest, AnchorsHoldTheirCornerAndTheSafeAreaAndKeepWhatTheGameDid) {
    struct Case {
        ScreenAnchor anchor;
        float dx, dy;  // on 2560x1080 with no insets: the view runs 2.963 further each side
    };
    const float side = 5.0f * 2560.0f / 1080.0f - kStageHalfWidth;
    const Case cases[] = {{ScreenAnchor::TopLeft, -side, 0},    {ScreenAnchor::Top, 0, 0},
                          {ScreenAnchor::TopRight, side, 0},    {ScreenAnchor::Left, -side, 0},
                          {ScreenAnchor::BottomRight, side, 0}, {ScreenAnchor::None, 0, 0}};
    std::vector<GameObject*> objects;
    for (const Case& c : cases) {
        GameObject& o = engine.createObject("Anchored");
        o.localPosition = {1, 2, 3};
        o.anchor = c.anchor;
        objects.push_back(&o);
    }
    engine.step(0.02);
    for (GameObject* o : objects)
        EXPECT_EQ(o->position(), (Vec3{1, 2, 3})) << "16:9 moves nothing";

    engine.camera().setScreenSize(2560, 1080);
    engine.step(0.02);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_NEAR(objects[i]->position().x, 1 + cases[i].dx, 1e-4f) << i;
        EXPECT_NEAR(objects[i]->position().y, 2 + cases[i].dy, 1e-4f) << i;
        EXPECT_EQ(objects[i]->position().z, 3.0f);
    }

    // A taller screen lifts the top and lowers the bottom; the game's own move is kept.
    GameObject& topLeft = *objects[0];
    GameObject& bottomRight = *objects[4];
    topLeft.localPosition = {topLeft.localPosition->x, topLeft.localPosition->y + 1,
                             topLeft.localPosition->z};
    engine.camera().setScreenSize(1024, 768);
    engine.step(0.02);
    const float up = kStageHalfWidth * 768.0f / 1024.0f - 5.0f;
    EXPECT_NEAR(topLeft.position().x, 1, 1e-4f);
    EXPECT_NEAR(topLeft.position().y, 3 + up, 1e-4f);
    EXPECT_NEAR(bottomRight.position().y, 2 - up, 1e-4f);

    // Insets push it in: 100 pixels of notch on the left of a 16:9 screen.
    engine.camera().setScreenSize(1280, 720);
    engine.camera().setSafeInsets({100, 0, 0, 0});
    engine.step(0.02);
    EXPECT_NEAR(topLeft.position().x, 1 + 100 * (2 * kStageHalfWidth / 1280), 1e-4f);
    engine.camera().setSafeInsets({});
    engine.step(0.02);
    EXPECT_EQ(topLeft.position(), (Vec3{1, 3, 3}));

    // After quiet frames, a zoom alone (a field written, no call) is seen on the next frame.
    engine.camera().setSafeInsets({100, 0, 0, 0});
    engine.step(0.02);
    engine.step(0.02);
    engine.camera().halfHeight = 6.0f;
    engine.step(0.02);
    EXPECT_NEAR(topLeft.position().x, 1 + 100 * (2 * 6.0f * 16 / 9 / 1280), 1e-4f);
}

TEST(StageFillSceneTest, AnAnchoredObjectOfANewSceneOrTemplateStandsAtItsCornerAtOnce) {
    Engine engine;
    engine.camera().setScreenSize(2560, 1080);
    testsupport::SceneFolder folder;
    const std::string error = folder.loadGame(
        engine, nlohmann::json::parse(R"({"templates": [{"name": "Badge", "anchor": "top-left"}],
            "objects": [{"name": "Coin", "anchor": "top-left", "position": [-8.3, 4.5, 0]}]})"));
    ASSERT_EQ(error, "");
    const float side = 5.0f * 2560.0f / 1080.0f - kStageHalfWidth;
    EXPECT_NEAR(engine.findByName("Coin")->position().x, -8.3f - side, 1e-4f);

    const GameObject* badge = engine.findTemplate("Badge");
    ASSERT_NE(badge, nullptr);
    GameObject* made = engine.instantiate(*badge, {-8, 4, 0}, Quat{});
    ASSERT_NE(made, nullptr);
    engine.step(0.02);
    EXPECT_NEAR(made->position().x, -8.0f - side, 1e-4f);
}

}  // namespace

// Past the stage a side with art of its own shows that art as the face's neighbour, at the face's
// own scale, going on from the face's edge; the sides without keep the face's art mirrored.
TEST_F(StageFillTest, ASideWithArtOfItsOwnShowsItBesideTheFace) {
    GameObject& wall = quad("Wall", {0, 0, 10}, {17.8f, 10, 1});
    wall.renderer->backdrop = kBackdropAll;
    wall.renderer->runOn[0].name = "wall_left";
    wall.renderer->runOn[2].name = "wall_top";
    struct Piece {
        std::string art;
        float u0, u1, v0, v1;
    };
    // 2560x1080: the stage is 1920 wide, 320 px on each side are 1/6 of the face's length.
    // 1024x768: it is 576 high, 96 px above and below, again 1/6.
    const float sixth = 1.0f / 6.0f;
    const struct {
        int w, h;
        std::vector<Piece> pieces;
    } cases[] = {
        {2560,
         1080,
         {{"wall", 0, 1, 0, 1},
          {"wall_left", 1 - sixth, 1, 0, 1},  // the neighbour's far end meets the face's left
          {"wall", 1, 1 - sixth, 0, 1}}},     // no art of its own on the right: mirrored
        {1024,
         768,
         {{"wall", 0, 1, 0, 1},
          {"wall", 0, 1, sixth, 0},        // below: mirrored
          {"wall_top", 0, 1, 0, sixth}}},  // above: the bottom of the art standing on top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine.camera().setScreenSize(c.w, c.h);
        const auto items = itemsOf("Wall");
        ASSERT_EQ(items.size(), c.pieces.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            const ScreenQuad& q = items[i]->quad;
            ASSERT_TRUE(items[i]->texture);
            EXPECT_EQ(*items[i]->texture, c.pieces[i].art);
            // A strip reaches a pixel into the face, squeezing its art by as much.
            EXPECT_NEAR(q.u0, c.pieces[i].u0, 0.002f);
            EXPECT_NEAR(q.u1, c.pieces[i].u1, 0.002f);
            EXPECT_NEAR(q.v0, c.pieces[i].v0, 0.002f);
            EXPECT_NEAR(q.v1, c.pieces[i].v1, 0.002f);
        }
    }
}

// Every button of every screen is big enough for a thumb on the smallest phone screen (844x390
// CSS px, where the stage is 390 px high): at least 48 px each way where it takes a tap, and at
// least 8 px from the reach of any other button showing with it, so a thumb aimed at one does not
// land on the other. A button's reach is its collider, which may be larger than its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/RayCast.h"
#include "support/KitchenTags.h"
#include "support/ShippedGame.h"

namespace {

using platform::GameObject;
using platform::Vec3;

constexpr int kScreenW = 844;
constexpr int kScreenH = 390;
constexpr float kThumb = 48.0f;
constexpr float kApart = 8.0f;

struct Reach {
    std::string name;
    float left, top, right, bottom;  // screen pixels, y up
};

// What the kitchen hands out by a press and a drag is not a button: the dispensers, the grill's
// patties, the plate, the bin, the candy jar. Shades, the start card and a page's scrolling text
// take a press anywhere on a third of the screen or more.
bool isButton(const GameObject& o, const Reach& r) {
    if (test_support::isKitchenTag(o.tag)) return false;
    const float w = r.right - r.left;
    const float h = r.top - r.bottom;
    return w * h < kScreenW * kScreenH / 3.0f;
}

// The part of the object's collider a tap can reach: on the screen, and on the stage unless the
// object reaches past it.
std::optional<Reach> reachOf(platform::Engine& engine, const GameObject& o) {
    if (!o.collider || !o.collider->enabled || !o.activeInHierarchy()) return std::nullopt;
    const platform::Mat4 box = platform::colliderBox(o.localToWorld(), *o.collider);
    const auto& camera = engine.camera();
    Reach r{o.name, 1e9f, -1e9f, -1e9f, 1e9f};
    for (float x : {-0.5f, 0.5f}) {
        for (float y : {-0.5f, 0.5f}) {
            const platform::Vec2 s = camera.worldToScreen(box.point({x, y, 0}));
            r.left = std::min(r.left, s.x);
            r.right = std::max(r.right, s.x);
            r.bottom = std::min(r.bottom, s.y);
            r.top = std::max(r.top, s.y);
        }
    }
    float minX = 0, minY = 0, maxX = kScreenW, maxY = kScreenH;
    if (!o.reachesPastStage()) {
        const platform::Area stage = camera.stageOnScreen();
        minX = stage.left;
        maxX = stage.right;
        minY = stage.bottom;
        maxY = stage.top;
    }
    r.left = std::max(r.left, minX);
    r.right = std::min(r.right, maxX);
    r.bottom = std::max(r.bottom, minY);
    r.top = std::min(r.top, maxY);
    if (r.right <= r.left || r.top <= r.bottom) return std::nullopt;  // off the screen
    return r;
}

float gapBetween(const Reach& a, const Reach& b) {
    const float dx = std::max(a.left - b.right, b.left - a.right);
    const float dy = std::max(a.bottom - b.top, b.bottom - a.top);
    return std::max(dx, dy);
}

// Checks every button that shows now.
void checkButtons(platform::Engine& engine, const std::string& screen) {
    std::vector<Reach> buttons;
    for (const GameObject* o : engine.liveObjects()) {
        const auto r = reachOf(engine, *o);
        if (r && isButton(*o, *r)) buttons.push_back(*r);
    }
    ASSERT_FALSE(buttons.empty()) << screen << ": no button found";
    for (const Reach& b : buttons) {
        EXPECT_GE(b.right - b.left, kThumb - 0.01f) << screen << ": " << b.name << " is too narrow";
        EXPECT_GE(b.top - b.bottom, kThumb - 0.01f) << screen << ": " << b.name << " is too low";
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_GE(gapBetween(buttons[i], buttons[j]), kApart - 0.01f)
                << screen << ": " << buttons[i].name << " and " << buttons[j].name
                << " are too close";
}

class ThumbReachTest : public ::testing::Test {
protected:
    void open(const std::string& scene) {
        ASSERT_TRUE(game.open(scene));
        game.engine.camera().setScreenSize(kScreenW, kScreenH);
        game.step(3);
    }
    void show(const std::string& path) {
        // Inactive objects are not found by name: walk every live one (a guide that is not
        // needed switches itself off).
        const auto slash = path.find('/');
        const std::string top = path.substr(0, slash);
        GameObject* o = nullptr;
        for (GameObject* live : game.engine.liveObjects())
            if (!live->parent() && live->name == top) o = live;
        ASSERT_NE(o, nullptr) << path;
        o->setActive(true);
        if (slash == std::string::npos) return;
        o = o->findChild(path.substr(slash + 1));
        ASSERT_NE(o, nullptr) << path;
        o->setActive(true);
    }
    testsupport::ShippedGame game;
};

TEST_F(ThumbReachTest, TheMenusButtons) {
    for (const char* scene :
         {"Menu-c#", "LevelSelection-c#", "Shop-c#", "BuyCoinPack-c#", "Setting"}) {
        SCOPED_TRACE(scene);
        open(scene);
        checkButtons(game.engine, scene);
    }
}

TEST_F(ThumbReachTest, TheGamesButtonsAndPanels) {
    open("Game-c#");
    checkButtons(game.engine, "the game's HUD");
    show("Guide/GuideSkip");
    show("CandyCounter/BuyCandyButton");
    checkButtons(game.engine, "the HUD with the guide's skip and the candy's buy button");
    for (const char* panel : {"PausePanel", "EndGamePanel"}) {
        SCOPED_TRACE(panel);
        open("Game-c#");
        show(panel);
        checkButtons(game.engine, panel);
    }
}

TEST_F(ThumbReachTest, TheHostsPanels) {
    for (const char* panel : {"Panel-Question", "Panel-Page", "Panel-Advert"}) {
        SCOPED_TRACE(panel);
        open("Menu-c#");
        const GameObject* original = game.engine.findTemplate(panel);
        ASSERT_NE(original, nullptr);
        GameObject* shown = game.engine.instantiate(*original, {0, 0, 0}, {});
        ASSERT_NE(shown, nullptr);
        for (GameObject* c : shown->children())
            c->setActive(true);
        game.step();
        // A panel takes the player's input alone: only its own buttons count.
        std::vector<GameObject*> others;
        for (GameObject* o : game.engine.liveObjects())
            if (!o->parent() && o != shown) others.push_back(o);
        for (GameObject* o : others)
            o->setActive(false);
        checkButtons(game.engine, panel);
    }
}

}  // namespace

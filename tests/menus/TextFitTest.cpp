// Every text of every screen fits where it stands at the smallest phone shape (844x390), at both
// text sizes and in both languages: no text covers another, none runs out of the panel or button
// it is written on (or off the stage), and none runs into a button it is not written on. The
// room a text takes is the engine's own reckoning of what it draws (DrawList::textArea).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/IntroSwitch.h"
#include "game/MainGameController.h"
#include "game/PrefsKeys.h"
#include "host_bridge/HostPanels.h"
#include "intro/FirstTimeGuide.h"
#include "menus/LanguageSetting.h"
#include "menus/MenuWorld.h"
#include "platform/DrawList.h"
#include "platform/PrefsStore.h"
#include "support/KitchenTags.h"
#include "support/ShippedGame.h"

using menutest::Finger;
using platform::DrawItem;
using platform::GameObject;
using platform::PictureRect;

namespace {

constexpr int kScreenW = 844;
constexpr int kScreenH = 390;
constexpr float kSlack = 1.5f;  // a pixel or so: a line's box is a little taller than its letters

bool inside(const PictureRect& in, const PictureRect& room) {
    return in.x >= room.x - kSlack && in.y >= room.y - kSlack &&
           in.x + in.w <= room.x + room.w + kSlack && in.y + in.h <= room.y + room.h + kSlack;
}
bool overlap(const PictureRect& a, const PictureRect& b) {
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h &&
           b.y + kSlack < a.y + a.h;
}
bool contains(const PictureRect& r, const platform::Vec2& p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}
std::string describe(const PictureRect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
    return s.str();
}

bool coversTheStage(const DrawItem& item, const PictureRect& stage) {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const auto& c : item.quad.corners) {
        left = std::min(left, c.x);
        top = std::min(top, c.y);
        right = std::max(right, c.x);
        bottom = std::max(bottom, c.y);
    }
    return left <= stage.x + 1 && top <= stage.y + 1 && right >= stage.x + stage.w - 1 &&
           bottom >= stage.y + stage.h - 1;
}

struct Shown {
    const GameObject* object;
    PictureRect area;
    bool clipped;  // kept to the stage; else anchored to the screen
};

// What one screen draws: its texts' areas and the pictures' bounds, by object.
struct Screen {
    explicit Screen(platform::Engine& engine) {
        platform::DrawList list;
        list.build(engine);
        stage = list.stage();
        // A picture over the whole stage (a panel's shade) hides what is drawn before it.
        std::size_t from = 0;
        for (std::size_t i = 0; i < list.items().size(); ++i) {
            const DrawItem& item = list.items()[i];
            if (item.kind == DrawItem::Kind::Quad && coversTheStage(item, list.stage())) {
                from = i + 1;
            }
        }
        for (std::size_t i = from; i < list.items().size(); ++i) {
            const DrawItem& item = list.items()[i];
            if (item.kind == DrawItem::Kind::Text) {
                if (platform::DrawList::channel(item.color.a) == 0 || item.text->empty()) continue;
                const PictureRect area = platform::DrawList::textArea(item);
                // A card on a page turned away is not seen.
                if (item.clipped && !overlap(area, list.stage())) continue;
                texts.push_back({item.object, area, item.clipped});
                anchors[item.object] = item.at;
                continue;
            }
            if (item.object->reachesPastStage() && item.object->renderer->backdrop) continue;
            PictureRect r{1e9f, 1e9f, -1e9f, -1e9f};
            for (const auto& c : item.quad.corners) {
                r.x = std::min(r.x, c.x);
                r.y = std::min(r.y, c.y);
                r.w = std::max(r.w, c.x);
                r.h = std::max(r.h, c.y);
            }
            r.w -= r.x;
            r.h -= r.y;
            pictures[item.object] = r;
        }
    }

    // The panel or button a text is written on: the picture of its nearest forebear that has
    // one, or else the smallest picture beside it on the way up under its anchor; the stage (or
    // the screen, for what is anchored to it) when there is none.
    std::pair<const GameObject*, PictureRect> roomOf(const Shown& shown) const {
        const GameObject& text = *shown.object;
        const platform::Vec2 at = anchors.at(&text);
        for (const GameObject* o = &text; o; o = o->parent()) {
            if (o != &text || o->renderer) {
                if (auto own = pictures.find(o); own != pictures.end()) return *own;
            }
            const GameObject* up = o->parent();
            const std::vector<GameObject*>* beside = nullptr;
            if (up) beside = &up->children();
            std::pair<const GameObject*, PictureRect> best{nullptr, {}};
            if (beside) {
                for (const GameObject* b : *beside) {
                    if (b == o) continue;
                    auto p = pictures.find(b);
                    if (p == pictures.end() || !contains(p->second, at)) continue;
                    if (!best.first || p->second.w * p->second.h < best.second.w * best.second.h)
                        best = *p;
                }
            }
            if (best.first) return best;
        }
        return {nullptr, shown.clipped ? stage : screen};
    }

    std::vector<Shown> texts;
    std::map<const GameObject*, platform::Vec2> anchors;
    std::map<const GameObject*, PictureRect> pictures;
    PictureRect stage;
    PictureRect screen{0, 0, kScreenW, kScreenH};
};

bool isForebear(const GameObject* maybe, const GameObject& of) {
    for (const GameObject* o = &of; o; o = o->parent())
        if (o == maybe) return true;
    return false;
}

// A button the player taps (a collider small enough to aim at). What the kitchen hands out by
// a press and a drag, and the icons of a bubble, are not buttons: a panel may stand over them.
bool isButton(const GameObject& o, const PictureRect& r) {
    if (test_support::isKitchenTag(o.tag) || o.tag == "ingIcon") return false;
    return o.collider && o.collider->enabled && r.w * r.h < kScreenW * kScreenH / 3.0f;
}

void checkTexts(platform::Engine& engine, const std::string& where) {
    const Screen screen(engine);
    const std::string at = where + " (" + engine.texts().language() +
                           (engine.largeTexts() ? ", large" : ", normal") + ")";
    for (std::size_t i = 0; i < screen.texts.size(); ++i) {
        const Shown& t = screen.texts[i];
        const auto [room, roomArea] = screen.roomOf(t);
        const platform::Vec2 anchor = screen.anchors.at(t.object);
        EXPECT_TRUE(inside(t.area, roomArea))
            << at << ": " << t.object->path() << " \"" << t.object->text->text << "\" "
            << describe(t.area) << " runs out of " << (room ? room->path() : "the stage") << " "
            << describe(roomArea);
        for (std::size_t j = i + 1; j < screen.texts.size(); ++j) {
            const Shown& u = screen.texts[j];
            EXPECT_FALSE(overlap(t.area, u.area))
                << at << ": " << t.object->path() << " \"" << t.object->text->text << "\" "
                << describe(t.area) << " covers " << u.object->path() << " \""
                << u.object->text->text << "\" " << describe(u.area);
        }
        for (const auto& [o, area] : screen.pictures) {
            // A text whose anchor lies on a button is written on it.
            if (o == room || isForebear(o, *t.object) || !isButton(*o, area) ||
                contains(area, anchor)) {
                continue;
            }
            EXPECT_FALSE(overlap(t.area, area))
                << at << ": " << t.object->path() << " \"" << t.object->text->text << "\" "
                << describe(t.area) << " runs into the button " << o->path() << " "
                << describe(area);
        }
    }
}

struct TextWalk : ::testing::Test {
    void SetUp() override {
        std::ostringstream err;
        ASSERT_TRUE(game.run().showPanels(game.engine, nullptr, err)) << err.str();
        bunstack::IntroSwitch::on = true;
    }
    void TearDown() override { bunstack::IntroSwitch::on = false; }

    void open(const std::string& scene) {
        ASSERT_TRUE(game.open(scene));
        game.engine.camera().setScreenSize(kScreenW, kScreenH);
        game.step(3);
    }
    void check(const std::string& where) { checkTexts(game.engine, where); }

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
    void endWith(int level, int seconds, int made) {
        career(level, 100, seconds);
        open("Game-c#");
        finger.click("StartCard");
        finger.run();
        bunstack::MainGameController::totalMoneyMade = made;
        game.step(60);
    }
    void host(const std::string& method, const std::string& where) {
        game.engine.callHost(
            method, method == "ADShowAward" ? std::optional<std::string>("300") : std::nullopt);
        game.step(2);
        check(where);
        game.step(static_cast<int>(bunstack::HostPanels::kAdvertSeconds / 0.02));
        if (method == "ADShowQuit") {
            finger.click("Yes");
            finger.run();
            check("the thanks screen");
        }
        finger.key(platform::Key::Escape, true);
        finger.key(platform::Key::Escape, false);
        finger.run();
    }

    // The guide shows one caption at a time in one line: each of the table's, with the longest
    // ingredient's name where it names one, written there as the guide writes it.
    void everyCaption() {
        auto* guide = finger.named("Guide").getBehaviour<bunstack::FirstTimeGuide>();
        std::string longest;
        for (const auto& [key, text] : game.engine.texts().table())
            if (key.starts_with("guide.ingredient") && text.size() > longest.size()) longest = text;
        for (const auto& [key, text] : game.engine.texts().table()) {
            if (!key.starts_with("guide.") || key.starts_with("guide.ingredient") ||
                key == "guide.skip" || key == "guide.thisOne") {
                continue;
            }
            bunstack::FirstTimeGuide::Shown shown;
            shown.name = key;
            shown.line = key;
            shown.values = {longest};
            guide->show(shown);
            check("the guide's caption " + key);
        }
    }

    // Every screen and panel as it shows now, in the chosen language and size.
    void walk() {
        platform::PrefsStore& store = game.engine.prefs();
        store.setInt("PlayerMoney", 12345);
        for (const auto& scene : game.run().boot().library().scenes()) {
            open(scene.name);
            check(scene.name);
        }
        store.setInt("userLevelAdvance", 3);
        store.setInt("shopItem-2", 1);
        for (const char* scene : {"LevelSelection-c#", "Shop-c#"}) {
            open(scene);
            check(std::string(scene) + " with cards open and an item owned");
        }
        store.setInt(bunstack::prefs_keys::kGuideFirstLevel, 0);
        career(1, 300, 120);
        open("Game-c#");
        check("the start card");
        finger.click("StartCard");
        finger.run();
        const auto* guide = finger.named("Guide").getBehaviour<bunstack::FirstTimeGuide>();
        std::string step;
        for (int i = 0; i < 1500; ++i) {
            game.step();
            if (guide->step != step) {
                step = guide->step;
                check("the guide's step " + step);
            }
        }
        everyCaption();
        finger.key(platform::Key::P, true);
        finger.run();
        check("the pause panel");
        store.setString(bunstack::prefs_keys::kGameMode, bunstack::prefs_keys::kModeFreeplay);
        open("Game-c#");
        check("the freeplay card");
        finger.click("StartCard");
        finger.run();
        finger.key(platform::Key::P, true);
        finger.run();
        check("freeplay's pause panel");
        endWith(3, 140, 150);
        check("the won panel");
        endWith(2, 1, 0);
        check("the lost panel");
        endWith(24, 300, 150);
        check("the last level's panel");
        open("Menu-c#");
        host("YinSiZhengCe", "the privacy page");
        host("ADShowAward", "the advert card");
        host("ADShowQuit", "the Quit question");  // last: its yes leaves the thanks screen
    }

    testsupport::ShippedGame game;
    Finger finger{game.engine};
};

struct Case {
    bool large;
    const char* language;
};

class TextFitTest : public TextWalk, public ::testing::WithParamInterface<Case> {};

TEST_P(TextFitTest, EveryScreenAndPanel) {
    game.engine.prefs().setInt(bunstack::prefs_keys::kTextSize, GetParam().large ? 1 : 0);
    ASSERT_TRUE(bunstack::LanguageSetting::choose(game.engine, GetParam().language));
    walk();
    EXPECT_EQ(game.engine.largeTexts(), GetParam().large) << "the store's size is drawn";
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, TextFitTest,
                         ::testing::Values(Case{false, "zh"}, Case{false, "en"}, Case{true, "zh"},
                                           Case{true, "en"}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.large ? "Large" : "Normal") +
                                    p.param.language;
                         });

}  // namespace

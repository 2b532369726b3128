// The buttons the bot and the input scripts tap by name: each name is a button of its shipped
// screen that the screen's data binds, so a renamed or unbound button fails here instead of
// leaving the bot tapping nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/ButtonNames.h"
#include "game/SceneNames.h"
#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/FieldTraits.h"
#include "platform/GameObject.h"
#include "support/ShippedGame.h"

namespace buttons = bunstack::button_names;
namespace scenes = bunstack::scene_names;
using platform::GameObject;

namespace {

GameObject* objectNamed(const platform::Engine& engine, const std::string& name) {
    for (GameObject* o : engine.liveObjects())
        if (o->name == name) return o;
    return nullptr;
}

// True when a `buttons` table of the scene binds the object, by its path or its tag.
bool bound(const platform::Engine& engine, const GameObject& button) {
    const auto path = [](const platform::ObjectRef& r) -> nlohmann::json {
        return r ? nlohmann::json(r->path()) : nlohmann::json(nullptr);
    };
    for (GameObject* o : engine.liveObjects()) {
        for (const auto& b : o->behaviours()) {
            const platform::Field* table = b->type().field("buttons");
            if (!table) continue;
            for (const auto& entry : table->save(*b, path)) {
                if (entry.value("ref", "") == button.path()) return true;
                if (!button.tag.empty() && entry.value("tag", "") == button.tag) return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST(ButtonNames, EachIsABoundButtonOfItsScreen) {
    const std::pair<const char*, std::string> cases[] = {
        {scenes::kMenu, buttons::kFreeplay},
        {scenes::kMenu, buttons::kCareer},
        {scenes::kMenu, buttons::kShop},
        {scenes::kMenu, buttons::kCoinPacks},
        {scenes::kCareerMap, buttons::kArrowNext},
        {scenes::kCareerMap, buttons::kArrowPrev},
        {scenes::kCareerMap, buttons::kBack},
        {scenes::kCareerMap, buttons::levelCard(1)},
        {scenes::kCareerMap, buttons::levelCard(24)},
        {scenes::kShop, buttons::kBack},
        {scenes::kCoinPacks, buttons::kBack},
        {scenes::kSetting, buttons::kBack},
        {scenes::kGame, buttons::kStartCard},
        {scenes::kGame, buttons::kEndNext},
    };
    for (const auto& [scene, name] : cases) {
        SCOPED_TRACE(std::string(scene) + ": " + name);
        testsupport::ShippedGame game;
        ASSERT_TRUE(game.open(scene));
        GameObject* button = objectNamed(game.engine, name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->collider.has_value());
        EXPECT_TRUE(bound(game.engine, *button));
    }
}

// The engine's ray cast as the taps see it: casts shared between the askers of one point, and
// every write of something a cast looks at seen by the next ask.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"

using namespace platform;

namespace {

std::string hitName(const Engine& engine, const Ray& ray) {
    const auto hit = engine.raycast(ray);
    return hit ? hit->object->name : "";
}

// Each write, made between two asks about the same ray, changes what a fresh cast finds: the
// second ask must find that, not what the first was told.
TEST(EnginePickTest, EveryWriteACastLooksAtIsSeenByTheNextAsk) {
    struct Case {
        const char* what;
        std::function<void(Engine&, GameObject& target)> write;
        const char* after;
    };
    // On the stage: "target" (its box from x 0.1 to 1.1) in front of "behind", at x 0.7.
    const Case onStage[] = {
        {"local position",
         [](Engine&, GameObject& t) {
             t.localPosition = {3.0f, 0.0f, 0.0f};
         },
         "behind"},
        {"local rotation",
         [](Engine&, GameObject& t) {
             t.localRotation = Quat::fromEuler({0.0f, 0.0f, 180.0f});
         },
         "behind"},
        {"local scale",
         [](Engine&, GameObject& t) {
             t.localScale = {0.1f, 1.0f, 1.0f};
         },
         "behind"},
        {"collider switched off", [](Engine&, GameObject& t) { t.collider->enabled = false; },
         "behind"},
        {"collider centre",
         [](Engine&, GameObject& t) {
             t.collider->center = Vec3{3, 0, 0};
         },
         "behind"},
        {"collider size",
         [](Engine&, GameObject& t) {
             t.collider->size = Vec3{0.1f, 1, 1};
         },
         "behind"},
        {"collider taken off", [](Engine&, GameObject& t) { t.collider.reset(); }, "behind"},
        {"collider replaced", [](Engine&, GameObject& t) { t.collider = Collider{}; }, "behind"},
        {"parent moved",
         [](Engine&, GameObject& t) {
             t.parent()->localPosition = {0.0f, 3.0f, 0.0f};
         },
         "behind"},
    };
    for (const Case& c : onStage) {
        SCOPED_TRACE(c.what);
        Engine engine;
        GameObject& holder = engine.createObject("holder");
        GameObject& target = engine.createObject("target", &holder);
        target.collider.emplace();
        target.collider->center = Vec3{0.6f, 0.0f, 0.0f};
        GameObject& behind = engine.createObject("behind");
        behind.localPosition = {0.0f, 0.0f, 2.0f};
        behind.collider.emplace();
        behind.collider->size = Vec3{5.0f, 5.0f, 1.0f};
        const Ray ray{{0.7f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}};
        ASSERT_EQ(hitName(engine, ray), "target");
        c.write(engine, target);
        EXPECT_EQ(hitName(engine, ray), c.after);
    }
    // Past the stage, on a screen wider than 16:9: "target" is neither a backdrop nor anchored,
    // so a tap there passes it, until one of these writes lets it reach.
    const Case pastStage[] = {
        {"made a backdrop", [](Engine&, GameObject& t) { t.renderer->backdrop = kBackdropAll; },
         "target"},
        {"anchored", [](Engine&, GameObject& t) { t.anchor = ScreenAnchor::Left; }, "target"},
        {"parent anchored", [](Engine&, GameObject& t) { t.parent()->anchor = ScreenAnchor::Left; },
         "target"},
        {"camera moved",
         [](Engine& e, GameObject&) {
             e.camera().position = {-5.0f, 0.0f, -10.0f};
         },
         "target"},
        {"camera widened", [](Engine& e, GameObject&) { e.camera().halfHeight = 8.0f; }, "target"},
        {"screen made 16:9", [](Engine& e, GameObject&) { e.camera().setScreenSize(1280, 720); },
         "target"},
    };
    for (const Case& c : pastStage) {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.camera().setScreenSize(2560, 720);
        GameObject& holder = engine.createObject("holder");
        GameObject& target = engine.createObject("target", &holder);
        target.localPosition = {-12.0f, 0.0f, 0.0f};
        target.renderer.emplace();
        target.collider.emplace();
        target.collider->size = Vec3{2.0f, 2.0f, 1.0f};
        const Ray ray{{-12.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}};
        ASSERT_EQ(hitName(engine, ray), "");
        c.write(engine, target);
        EXPECT_EQ(hitName(engine, ray), c.after);
    }
}

}  // namespace

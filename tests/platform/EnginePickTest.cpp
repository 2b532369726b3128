// The engine's ray cast as the taps see it: casts shared between the askers of one point, and
// every write of something a cast looks at seen by the next ask.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/PickGrid.h"
#include "platform/RayCast.h"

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

// What a cast finds by testing every collider of the scene, oldest first, the nearest kept (the
// first of equals): what the engine's own cast must find, however it gets there.
std::optional<RaycastHit> everyColliderTested(Engine& engine, const Ray& ray) {
    const Camera& camera = engine.camera();
    const bool pastStage =
        !camera.screenIsStageShaped() && !camera.stageArea().contains(ray.origin.x, ray.origin.y);
    std::optional<RaycastHit> best;
    for (GameObject* o : engine.liveObjects()) {
        if (!o->collider || !o->collider->enabled || !o->activeInHierarchy()) continue;
        if (pastStage && !o->reachesPastStage()) continue;
        const auto d = rayEntersBox(ray, colliderBox(o->localToWorld(), *o->collider));
        if (d && (!best || *d < best->distance)) best = RaycastHit{o, *d, {}};
    }
    return best;
}

// A scene made up at random: objects under one another, turned, scaled (flat, mirrored, to
// nothing), colliders on and off, some switched off, some backdrops and anchors, some twins of
// older objects, on screens of several shapes.
class RandomScene {
public:
    explicit RandomScene(unsigned seed) : die_(seed) {}

    void build(Engine& engine) {
        const int screens[][2] = {{1280, 720}, {2560, 720}, {720, 1280}, {1000, 1000}};
        const auto& screen = screens[pick(4)];
        engine.camera().setScreenSize(screen[0], screen[1]);
        const int count = 1 + pick(400);
        for (int i = 0; i < count; ++i) {
            GameObject* parent = objects_.empty() || chance(0.6)
                                     ? nullptr
                                     : objects_[pick(static_cast<int>(objects_.size()))];
            // Built up rather than "o" + to_string: GCC 12 at -O3 warns falsely on that one.
            std::string name = "o";
            name += std::to_string(i);
            GameObject& o = engine.createObject(std::move(name), parent);
            o.localPosition = {number(-9, 9), number(-6, 6), number(-4, 4)};
            if (chance(0.5)) o.localRotation = Quat::fromEuler(angles());
            if (chance(0.6)) o.localScale = scale();
            if (chance(0.1)) o.anchor = ScreenAnchor::TopLeft;
            if (chance(0.1)) {
                o.renderer.emplace();
                o.renderer->backdrop = kBackdropAll;
            }
            if (chance(0.8)) {
                o.collider.emplace();
                o.collider->center = Vec3{number(-1, 1), number(-1, 1), number(-1, 1)};
                o.collider->size = scale();
                if (chance(0.1)) o.collider->enabled = false;
            }
            if (chance(0.05)) o.setActive(false);
            if (!objects_.empty() && chance(0.08)) twin(o);
            objects_.push_back(&o);
        }
    }

    // Something moved, turned, switched or taken off between casts.
    void change() {
        GameObject& o = *objects_[pick(static_cast<int>(objects_.size()))];
        switch (pick(5)) {
            case 0:
                o.localPosition = {number(-9, 9), number(-6, 6), number(-4, 4)};
                break;
            case 1:
                o.localRotation = Quat::fromEuler(angles());
                break;
            case 2:
                o.localScale = scale();
                break;
            case 3:
                o.setActive(!o.activeSelf());
                break;
            default:
                if (o.collider) o.collider->enabled = !o.collider->enabled;
        }
    }

    // Anywhere on the screen, often right at the edge of some collider's shadow.
    Ray ray() {
        Vec3 at{number(-12, 12), number(-8, 8), -10.0f};
        if (chance(0.5)) {
            const GameObject& o = *objects_[pick(static_cast<int>(objects_.size()))];
            if (o.collider) {
                const Mat4 box = colliderBox(o.localToWorld(), *o.collider);
                const Vec3 corner =
                    box.point({chance(0.5) ? 0.5f : -0.5f, chance(0.5) ? 0.5f : -0.5f,
                               chance(0.5) ? 0.5f : -0.5f});
                const float nudge = chance(0.5) ? 0.0f : number(-1e-4f, 1e-4f);
                at = {corner.x + nudge, corner.y - nudge, -10.0f};
            }
        }
        // Now and then a ray at a slant, as no tap casts: every collider is tested for it.
        if (chance(0.05))
            return {at, Vec3{0.1f, -0.2f, 1.0f} * (1.0f / Vec3{0.1f, -0.2f, 1.0f}.length())};
        return {at, {0.0f, 0.0f, 1.0f}};
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(die_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(die_); }
    float number(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(die_); }

private:
    // Exactly where an older object is, box and all: the two are as near as each other, and the
    // older is the one hit.
    void twin(GameObject& o) {
        const GameObject& older = *objects_[pick(static_cast<int>(objects_.size()))];
        o.setParent(older.parent(), false);
        o.localPosition = older.localPosition;
        o.localRotation = older.localRotation;
        o.localScale = older.localScale;
        o.collider = older.collider;
        if (o.collider) o.collider->enabled = true;
    }
    Vec3 angles() { return {number(-180, 180), number(-180, 180), number(-180, 180)}; }
    float axis() {
        switch (pick(6)) {
            case 0:
                return 0.0f;
            case 1:
                return number(1e-4f, 1e-2f);
            case 2:
                return -number(0.1f, 3.0f);
            default:
                return number(0.05f, 4.0f);
        }
    }
    Vec3 scale() { return {axis(), axis(), axis()}; }

    std::mt19937 die_;
    std::vector<GameObject*> objects_;
};

TEST(EnginePickTest, TapCastsFindWhatTestingEveryColliderFinds) {
    int hits = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine engine;
        RandomScene scene(seed);
        scene.build(engine);
        for (int round = 0; round < 6; ++round) {
            for (int i = 0; i < 150; ++i) {
                const Ray ray = scene.ray();
                const auto expected = everyColliderTested(engine, ray);
                const auto found = engine.raycast(ray);
                ASSERT_EQ(found.has_value(), expected.has_value())
                    << "at " << ray.origin.x << ", " << ray.origin.y << " round " << round;
                if (!found) continue;
                ++hits;
                EXPECT_EQ(found->object->name, expected->object->name);
                EXPECT_EQ(found->distance, expected->distance);
            }
            scene.change();
        }
    }
    EXPECT_GT(hits, 1000) << "scenes where taps miss show nothing";
}

}  // namespace

namespace {

// A tap's ray from the camera, wherever it is on any screen shape, is one the pick grid answers:
// were the grid to step aside for them, picking would stay right and only the speed would go.
TEST(EnginePickTest, TheGridCoversTheCamerasRays) {
    const std::pair<int, int> screens[] = {
        {1280, 720}, {2400, 1080}, {844, 390}, {390, 844}, {1, 1}};
    for (const auto& [w, h] : screens) {
        Engine engine;  // the camera as a scene leaves it: only its half height set
        Camera& camera = engine.camera();
        camera.halfHeight = 5.0f;
        camera.setScreenSize(w, h);
        for (const Vec2 point : {Vec2{0.0f, 0.0f}, Vec2{static_cast<float>(w) / 2, 0.5f},
                                 Vec2{static_cast<float>(w), static_cast<float>(h)},
                                 Vec2{-40.0f, static_cast<float>(h) + 40.0f}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " +
                         std::to_string(point.x) + ", " + std::to_string(point.y));
            EXPECT_TRUE(PickGrid::covers(camera.screenPointToRay(point)));
        }
    }
}

}  // namespace

// Placement, templates, ray casts and the camera.
#include <gtest/gtest.h>

#include "platform/Engine.h"

using namespace platform;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Carries one reference into the copied tree, one out of it, a list and a plain value, so a single
// copy shows how each kind is treated.
class Linked : public Behaviour {
public:
    static void describe(TypeBuilder<Linked>& t) {
        t.name("Linked")
            .field("inside", &Linked::inside)
            .field("outside", &Linked::outside)
            .field("items", &Linked::items)
            .field("count", &Linked::count);
    }
    ObjectRef inside;
    ObjectRef outside;
    std::vector<ObjectRef> items;
    int count = 0;
    // Not listed in describe, so only create() sets it. The -1 would show that create() never ran,
    // and 0 that it ran before the fields were filled in.
    int createdWithCount = -1;
    void create() override { createdWithCount = count; }
};

// On its creation makes a copy of each of its young, as a customer makes its order icons.
class Breeder : public Behaviour {
public:
    static void describe(TypeBuilder<Breeder>& t) {
        t.name("Breeder").field("young", &Breeder::young);
    }
    std::vector<ObjectRef> young;
    // Instantiates while its own creation is still running. If the list names the template it sits
    // on, each copy starts more copies from inside this call.
    void create() override {
        for (const ObjectRef& y : young)
            instantiate(y, {}, {});
    }
};

TEST(TransformTest, EulerAnglesApplyZThenXThenY) {
    // Turned 90 about x, a point up the y axis goes to +z; then 90 about y takes it to +x.
    const Quat q = Quat::fromEuler({90, 90, 0});
    expectNear(q.rotate({0, 1, 0}), {1, 0, 0});
    expectNear(Quat::fromEuler({0, 0, 90}).rotate({1, 0, 0}), {0, 1, 0});
    // Compares what the rotations do to a vector, not the angles, since different angles can
    // describe the same turn. At 90 about x, the y and z turns share an axis and cannot be told
    // apart.
    for (const Vec3& e : {Vec3{90, 180, 0}, Vec3{10, 20, 30}, Vec3{0, 180, 0}, Vec3{350, 5, 270}}) {
        const Quat back = Quat::fromEuler(Quat::fromEuler(e).toEuler());
        expectNear(back.rotate({1, 2, 3}), Quat::fromEuler(e).rotate({1, 2, 3}));
    }
}

TEST(TransformTest, ReparentingKeepsWorldPlacement) {
    Engine engine;
    GameObject& bubble = engine.createObject("bubble");
    bubble.localPosition = {2, 3, 0};
    bubble.localScale = {2, 2, 1};
    bubble.setLocalEulerAngles({0, 180, 0});
    GameObject& icon = engine.createObject("icon");
    icon.setPosition({1, 1, -1});
    icon.localScale = {0.5f, 0.5f, 1};
    // By default the local values are reworked so that the world placement stays. The offset (-1,
    // -2, -1) is turned back by 180 about y to (1, -2, 1), then divided by the scale (2, 2, 1),
    // giving a local position of (0.5, -1, 1).
    icon.setParent(&bubble);
    expectNear(icon.position(), {1, 1, -1});
    expectNear(icon.lossyScale(), {0.5f, 0.5f, 1});
    bubble.setPosition({3, 3, 0});  // the child follows its parent
    expectNear(icon.position(), {2, 1, -1});
    icon.setParent(nullptr, false);
    EXPECT_EQ(bubble.children().size(), 0u);
}

TEST(TemplateTest, CopyIsDeepAndRedirectsInnerReferences) {
    Engine engine;
    GameObject& shared = engine.createObject("shared");
    GameObject& templ = engine.createTemplate("Customer");
    templ.tag = "customer";
    templ.renderer = Renderer{};
    templ.renderer->material.color = {1, 0, 0, 1};
    GameObject& anchor = engine.createTemplate("Anchor", &templ);
    anchor.localPosition = {0, 1, 0};
    auto& link = templ.addBehaviour<Linked>();
    link.inside = anchor.ref();
    link.outside = shared.ref();
    // Holds the template's own root as well as a child, so redirection has to cover the root and
    // reach into lists.
    link.items = {anchor.ref(), templ.ref()};
    link.count = 3;
    EXPECT_EQ(engine.findWithTag("customer"), nullptr);  // templates are not in the scene

    GameObject* copy = engine.instantiate(templ, {5, 0, 0}, Quat::fromEuler({0, 180, 0}));
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->getBehaviour<Linked>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->createdWithCount, 3);  // fields are set before creation
    GameObject* copiedAnchor = copy->findChild("Anchor");
    ASSERT_NE(copiedAnchor, nullptr);
    EXPECT_EQ(copied->inside.get(), copiedAnchor);
    // An object outside the copied tree is shared by template and copy, not duplicated.
    EXPECT_EQ(copied->outside.get(), &shared);
    EXPECT_EQ(copied->items[0].get(), copiedAnchor);
    EXPECT_EQ(copied->items[1].get(), copy);
    // The anchor's local offset lies along y, which a turn about y leaves alone, so the result is
    // the root position plus one unit up.
    expectNear(copiedAnchor->position(), {5, 1, 0});
    // Materials are values: changing the copy leaves the template alone.
    copy->renderer->material.color.g = 1;
    EXPECT_EQ(templ.renderer->material.color.g, 0.0f);
    EXPECT_EQ(engine.findWithTag("customer"), copy);
}

TEST(TemplateTest, CopiesThatCopyThemselvesWithoutEndAreUndoneWithOneLine) {
    Engine engine;
    GameObject& icon = engine.createTemplate("Icon");
    GameObject& customer = engine.createTemplate("Customer");
    auto& breeder = customer.addBehaviour<Breeder>();
    breeder.young = {icon.ref()};
    // Counts as two live objects: the customer and the one icon its create() makes. Templates are
    // not counted.
    ASSERT_NE(engine.instantiate(customer, {}, {}), nullptr);  // icons inside a creation: fine
    EXPECT_EQ(engine.liveObjects().size(), 2u);

    // Its icons are customers, three each: without a stop, 3^n copies.
    breeder.young = {customer.ref(), customer.ref(), customer.ref()};
    // Taken just before the runaway call, so the check below proves that one line is logged for
    // the whole collapse, not one for each copy that was given up.
    const std::size_t linesBefore = engine.log().lines().size();
    EXPECT_EQ(engine.instantiate(customer, {}, {}), nullptr);
    ASSERT_EQ(engine.log().lines().size(), linesBefore + 1);
    EXPECT_EQ(engine.log().lines().back().rfind("Template \"Customer\": ", 0), 0u);
    // The count is taken after a step, so it also covers work held over until then.
    engine.step(0.02);
    EXPECT_EQ(engine.liveObjects().size(), 2u);  // only the first customer and its icon

    // Guards against a stop that stays in force: after the refusal, the same template must be
    // usable again.
    breeder.young = {icon.ref()};
    EXPECT_NE(engine.instantiate(customer, {}, {}), nullptr);  // the next creation runs again
}

TEST(RaycastTest, PicksNearestSwitchedOnColliderOfAnActiveObject) {
    Engine engine;
    // The returned references are kept while more objects are created, so the engine must not move
    // existing objects when it adds one.
    auto box = [&](const char* name, float z) -> GameObject& {
        GameObject& o = engine.createObject(name);
        o.localPosition = {0, 0, z};
        o.collider = Collider{};
        return o;
    };
    // The boxes would be entered at 11.5, 9.5, 8.5 and 7.5 in the order made here. The two closest
    // are then ruled out, one by its collider and one by its object, which leaves 9.5 as the
    // answer.
    GameObject& far = box("far", 2);
    GameObject& near = box("near", 0);
    GameObject& nearer = box("nearer", -1);
    GameObject& nearest = box("nearest", -2);
    nearer.collider->enabled = false;
    nearest.setActive(false);
    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    auto hit = engine.raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &near);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    // The next ray must already ignore the object, with no step in between.
    engine.destroy(&near);
    EXPECT_EQ(engine.raycast(ray)->object, &far);
    EXPECT_FALSE(engine.raycast({{3, 0, -10}, {0, 0, 1}}));
}

TEST(RaycastTest, ColliderFollowsScaleRotationAndCenter) {
    Engine engine;
    GameObject& o = engine.createObject("wide");
    o.localScale = {4, 1, 1};
    o.setLocalEulerAngles({0, 0, 90});  // now tall instead of wide
    o.collider = Collider{};
    // The centre is in local units: 0.25 times the scale of 4 is 1, and the quarter turn sends it
    // up y. The box then spans y -1 to 3 and x -0.5 to 0.5. Without the centre it would span y -2
    // to 2, and the ray at y -1.1 would hit.
    o.collider->center = {0.25f, 0, 0};
    EXPECT_TRUE(engine.raycast({{0, 1.9f, -10}, {0, 0, 1}}));
    EXPECT_FALSE(engine.raycast({{0, -1.1f, -10}, {0, 0, 1}}));
    EXPECT_FALSE(engine.raycast({{1.5f, 0, -10}, {0, 0, 1}}));
}

TEST(CameraTest, ScreenWorldRoundTripAndRay) {
    Camera cam;
    cam.setScreenSize(1280, 720);
    cam.halfHeight = 5;
    // With no depth given, the point lies on the camera's own plane at z -10; the depth of 10 used
    // below brings it to z 0.
    const Vec3 centre = cam.screenToWorld({640, 360});
    expectNear(centre, {0, 0, -10});
    // Screen (0, 0) is the bottom left corner. The half width is the half height times the aspect,
    // 5 * 1280 / 720, about 8.89.
    expectNear(cam.screenToWorld({0, 0}, 10), {-5 * 1280.f / 720.f, -5, 0});
    const Vec3 world{3.25f, -1.5f, 0};
    // At 72 pixels to a unit (360 / 5), this point lands at about (874, 252).
    const Vec2 screen = cam.worldToScreen(world);
    const Vec3 back = cam.screenToWorld(screen, 10);
    expectNear(back, world);
    const Ray r = cam.screenPointToRay(screen);
    // The view does not narrow with distance: the ray starts at the point's own x and y and runs
    // straight along z, whatever pixel was picked.
    expectNear(r.origin, {3.25f, -1.5f, -10});
    expectNear(r.direction, {0, 0, 1});
}

}  // namespace

TEST(SceneGraph, ATurnedChildKeepsItsWorldSizeUnderAnUnevenlyScaledParent) {
    // An ingredient lying flat (a plane turned to face the camera) put on a wide plate.
    platform::Engine engine;
    platform::GameObject& plate = engine.createObject("Plate");
    plate.localScale = {2.6f, 1.3f, 1.0f};
    platform::GameObject& item = engine.createObject("Item");
    item.setEulerAngles({90.0f, 180.0f, 0.0f});
    item.localScale = {0.17f, 0.01f, 0.135f};
    // The turn lays the item's local z along world y, so its 0.135 must be divided by the plate's
    // 1.3, not by 1. Dividing axis by axis without regard to the turn would leave it 0.1755 tall.
    // Comparing whole matrices catches that, as well as any shift or skew.
    const platform::Mat4 before = item.localToWorld();
    item.setParent(&plate);
    const platform::Mat4 after = item.localToWorld();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(after.m[i], before.m[i], 1e-5f) << i;
}

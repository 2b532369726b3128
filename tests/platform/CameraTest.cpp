// The camera's fit of the 16:9 stage to any screen: the stage always shows whole, the view runs
// on to the screen's edges, and a 16:9 screen keeps the arithmetic it always had.
#include "platform/Camera.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::Area;
using platform::Camera;
using platform::SafeInsets;
using platform::Vec2;
using platform::Vec3;

constexpr float kStageHalfWidth = 5.0f * 16.0f / 9.0f;

Camera cameraFor(int w, int h) {
    Camera c;
    c.halfHeight = 5.0f;
    c.position = {0.0f, 0.0f, -10.0f};
    c.setScreenSize(w, h);
    return c;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(CameraTest, TheStageShowsWholeAndTheViewReachesTheScreensEdges) {
    struct Case {
        int w, h;
        bool wider;  // the view runs on left and right, else above and below
    };
    for (const Case c : {Case{1280, 720, true}, Case{1600, 720, true}, Case{2560, 1080, true},
                         Case{2402, 1082, true}, Case{1024, 768, false}, Case{720, 1280, false},
                         Case{1366, 768, true}, Case{1, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Camera cam = cameraFor(c.w, c.h);
        const Area stage = cam.stageArea();
        EXPECT_NEAR(stage.left, -kStageHalfWidth, 1e-4f);
        EXPECT_NEAR(stage.right, kStageHalfWidth, 1e-4f);
        EXPECT_NEAR(stage.bottom, -5.0f, 1e-5f);
        EXPECT_NEAR(stage.top, 5.0f, 1e-5f);

        // The screen's corners are the view's corners, and the view holds the stage.
        const Area view = cam.viewArea();
        const Vec3 low = cam.screenToWorld({0, 0});
        const Vec3 high = cam.screenToWorld({float(c.w), float(c.h)});
        EXPECT_NEAR(low.x, view.left, 1e-4f);
        EXPECT_NEAR(low.y, view.bottom, 1e-4f);
        EXPECT_NEAR(high.x, view.right, 1e-4f);
        EXPECT_NEAR(high.y, view.top, 1e-4f);
        EXPECT_LE(view.left, stage.left + 1e-4f);
        EXPECT_GE(view.top, stage.top - 1e-4f);
        if (c.wider) {
            EXPECT_FLOAT_EQ(view.top, 5.0f);
        } else {
            EXPECT_NEAR(view.right, kStageHalfWidth, 1e-4f);
        }
        // World units are square on the screen.
        EXPECT_NEAR(view.width() / view.height(), float(c.w) / float(c.h), 1e-4f);

        // The stage on the screen, and back.
        const Area onScreen = cam.stageOnScreen();
        const Vec3 corner = cam.screenToWorld({onScreen.left, onScreen.top});
        EXPECT_NEAR(corner.x, stage.left, 1e-3f);
        EXPECT_NEAR(corner.y, stage.top, 1e-3f);
        EXPECT_NEAR(onScreen.left, float(c.w) - onScreen.right, 0.01f) << "centred";
        EXPECT_NEAR(onScreen.bottom, float(c.h) - onScreen.top, 0.01f) << "centred";
    }
}

TEST(CameraTest, ASixteenByNineScreenKeepsItsArithmeticToTheBit) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{640, 360}}) {
        const Camera cam = cameraFor(w, h);
        EXPECT_TRUE(cam.screenIsStageShaped());
        const float aspect = float(w) / float(h);
        // As it was worked out before the screen could take another shape.
        for (const Vec2 p : {Vec2{0, 0}, Vec2{13.5f, 700.25f}, Vec2{float(w), float(h)}}) {
            const float u = p.x / float(w) * 2.0f - 1.0f;
            const float v = p.y / float(h) * 2.0f - 1.0f;
            const Vec3 world = cam.screenToWorld(p);
            EXPECT_TRUE(sameBits(world.x, u * (5.0f * aspect)));
            EXPECT_TRUE(sameBits(world.y, v * 5.0f));
        }
        EXPECT_EQ(cam.stageArea(), cam.viewArea());
        EXPECT_EQ(cam.stageOnScreen(), (Area{0, 0, float(w), float(h)}));
    }
    EXPECT_FALSE(cameraFor(1281, 720).screenIsStageShaped());
}

TEST(CameraTest, TheSafeAreaIsTheViewLessTheInsets) {
    Camera cam = cameraFor(2000, 900);  // 0.01 world units a pixel
    const Area view = cam.viewArea();
    EXPECT_EQ(cam.safeArea(), view);
    cam.setSafeInsets(SafeInsets{100, 20, 50, -30});  // a negative inset counts as none
    const Area safe = cam.safeArea();
    const float perPixel = view.width() / 2000.0f;
    EXPECT_NEAR(safe.left, view.left + 100 * perPixel, 1e-4f);
    EXPECT_NEAR(safe.top, view.top - 20 * perPixel, 1e-4f);
    EXPECT_NEAR(safe.right, view.right - 50 * perPixel, 1e-4f);
    EXPECT_FLOAT_EQ(safe.bottom, view.bottom);
}

}  // namespace

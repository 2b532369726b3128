// The real game scene in a window: the counter, the plate and a seated customer are drawn where
// the camera puts them, with their own art.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "DesktopTestKit.h"
#include "customers/CustomerController.h"
#include "platform/Engine.h"
#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/DesktopSession.h"
#include "support/ShippedGame.h"

using desktoptest::pixel;
using desktoptest::Rgba;
using desktoptest::similar;

namespace {

class GameSceneViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE(game.ok);
        platform::desktop::SessionSettings settings;
        settings.assetsDir = BUNSTACK_ASSETS_DIR;
        settings.window.software = true;
        settings.window.hidden = true;
        settings.sound = false;
        std::string error;
        session = platform::desktop::DesktopSession::open(engine, settings, error);
        ASSERT_TRUE(session) << error;
        ASSERT_TRUE(game.open("Game-c#"));
    }
    void TearDown() override { session.reset(); }

    // Runs the game until a customer sits at the counter; null when none does in 12 s.
    const bunstack::CustomerController* runUntilSeated() {
        for (int frame = 0; frame < 600; ++frame) {
            engine.step(0.02);
            for (platform::GameObject* c : engine.findAllWithTag("customer")) {
                const auto* customer = c->getBehaviour<bunstack::CustomerController>();
                // Read through the field table, as the dump shows it.
                const platform::Field* onSeat =
                    customer ? customer->type().field("isOnSeat") : nullptr;
                if (onSeat && onSeat->save(*customer, {}) == true) return customer;
            }
        }
        return nullptr;
    }
    bool resize(int w, int h) { return desktoptest::resize(*session, w, h); }
    desktoptest::Surface picture() { return desktoptest::picture(*session); }
    SDL_Point toPicture(const platform::Vec3& world) {
        const platform::Vec2 s = engine.camera().worldToScreen(world);
        return {static_cast<int>(s.x),
                static_cast<int>(static_cast<float>(engine.camera().screenHeight()) - s.y)};
    }
    // Share of the opaque pixels of the object's art, in the given band of its height (0 top,
    // 1 bottom), that the picture shows where the camera puts the object.
    double artMatch(SDL_Surface* shot, const platform::GameObject& o, float fromTop, float toTop) {
        const platform::Vec3 p = o.position();
        const platform::Vec3 s = o.lossyScale();
        const SDL_Point topLeft = toPicture({p.x - s.x / 2, p.y + s.y / 2, 0});
        const SDL_Point bottomRight = toPicture({p.x + s.x / 2, p.y - s.y / 2, 0});
        const int w = bottomRight.x - topLeft.x;
        const int h = bottomRight.y - topLeft.y;
        const std::string file = std::string(BUNSTACK_ASSETS_DIR) + "/art/" +
                                 o.renderer->material.mainTexture.name + ".svg";
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) return 0.0;
        desktoptest::Surface art(IMG_LoadSizedSVG_RW(rw, w, h));
        SDL_RWclose(rw);
        if (!art) return 0.0;
        desktoptest::Surface ref(SDL_ConvertSurfaceFormat(art.get(), SDL_PIXELFORMAT_RGBA32, 0));
        int compared = 0;
        int matched = 0;
        for (int y = static_cast<int>(static_cast<float>(ref->h) * fromTop) + 3;
             y < static_cast<int>(static_cast<float>(ref->h) * toTop) - 3; y += 5) {
            for (int x = 3; x < ref->w - 3; x += 5) {
                const Rgba want = pixel(ref.get(), x, y);
                if (want.a < 255) continue;
                const int px = topLeft.x + x;
                const int py = topLeft.y + y;
                if (px < 0 || py < 0 || px >= shot->w || py >= shot->h) continue;
                ++compared;
                if (similar(pixel(shot, px, py), want, 40)) ++matched;
            }
        }
        return compared < 50 ? 0.0 : static_cast<double>(matched) / compared;
    }

    testsupport::ShippedGame game;
    platform::Engine& engine = game.engine;
    std::unique_ptr<platform::desktop::DesktopSession> session;
};

TEST_F(GameSceneViewTest, CounterPlateAndSeatedCustomerAreDrawnWhereTheCameraPutsThem) {
    const bunstack::CustomerController* seated = runUntilSeated();
    ASSERT_NE(seated, nullptr) << "no customer sat down in 12 s";
    const auto shot = picture();
    ASSERT_TRUE(shot);

    const platform::GameObject* plate = engine.findWithTag("serverPlate");
    const platform::GameObject* counter = engine.findByName("ServingCounter");
    ASSERT_TRUE(plate && counter);
    EXPECT_GT(artMatch(shot.get(), *plate, 0.0f, 1.0f), 0.9) << "the plate";
    EXPECT_GT(artMatch(shot.get(), *counter, 0.0f, 0.25f), 0.7) << "the counter's top edge";
    // The customer stands behind the counter: only its head and shoulders show.
    EXPECT_GT(artMatch(shot.get(), seated->gameObject(), 0.1f, 0.55f), 0.8) << "the customer";

    // Not one flat colour: the wall above differs from the counter below.
    const SDL_Point wall = toPicture({0, 3.5f, 0});
    const SDL_Point top = toPicture(counter->position());
    EXPECT_FALSE(similar(pixel(shot.get(), wall.x, wall.y), pixel(shot.get(), top.x, top.y), 20));
}

// Art drawn at the same size frame after frame comes from copies stretched once; the picture
// must stay the one the renderer's own stretch gives on the first frame, also where art crosses
// the window's edge and, letterboxed, the picture's edge.
TEST_F(GameSceneViewTest, RedrawnFramesKeepTheFirstFramesPixels) {
    ASSERT_NE(runUntilSeated(), nullptr) << "no customer sat down in 12 s";
    // The plate straddles the picture's top edge (inside the window when letterboxed).
    platform::GameObject* plate = engine.findWithTag("serverPlate");
    ASSERT_TRUE(plate);
    plate->setPosition({0.0f, 5.0f, plate->position().z});
    const struct { int w, h; } windows[] = {{1280, 720}, {1280, 900}, {1000, 563}};
    for (const auto& size : windows) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        ASSERT_TRUE(resize(size.w, size.h));
        const auto first = picture();
        for (int redraw = 0; redraw < 3; ++redraw) {
            const auto again = picture();
            ASSERT_TRUE(first && again);
            ASSERT_EQ(first->h, again->h);
            for (int y = 0; y < first->h; ++y) {
                const auto* a = static_cast<const Uint8*>(first->pixels) + y * first->pitch;
                const auto* b = static_cast<const Uint8*>(again->pixels) + y * again->pitch;
                ASSERT_EQ(std::memcmp(a, b, static_cast<std::size_t>(first->w) * 4), 0)
                    << "row " << y << " differs on redraw " << redraw;
            }
        }
        EXPECT_GT(session->art().stretchedCopies(), 0u) << "nothing was stretched ahead";
    }
}

// On a tablet (4:3) the room runs on above the stage, on a wide screen (21:9) beside it: plain
// wall, never a mirrored copy of the awning, the window or the menu boards. The wall's colours
// are creams and its lower band light blue (green above 225 in all of them); the awning's pink,
// the window's frame and the boards' grey are darker in green.
TEST_F(GameSceneViewTest, PastTheStageTheWallRunsOnPlain) {
    engine.step(0.02);
    const struct {
        int w, h;
        SDL_Rect band;  // past the stage, clear of the HUD in the corners
    } shapes[] = {{1024, 768, {300, 62, 420, 32}}, {2560, 1080, {10, 150, 300, 350}}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        ASSERT_TRUE(resize(shape.w, shape.h));
        const auto shot = picture();
        ASSERT_TRUE(shot);
        int darker = 0;
        for (int y = shape.band.y; y < shape.band.y + shape.band.h; y += 2)
            for (int x = shape.band.x; x < shape.band.x + shape.band.w; x += 2)
                if (pixel(shot.get(), x, y).g < 225) ++darker;
        EXPECT_EQ(darker, 0) << "something of the room is copied past the stage";
    }
}

}  // namespace

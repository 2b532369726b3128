// The arithmetic of the picture: the window's pixels, mirrored faces, scrolling seams and art
// sizes.
// No display needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/PictureFit.h"
#include "platform/desktop/QuadGeometry.h"

using platform::ScreenQuad;
using platform::Vec2;
using platform::desktop::ArtLibrary;
using platform::desktop::PictureFit;
using platform::desktop::PixelRect;
using platform::desktop::QuadGeometry;

namespace {

// Checks plain arithmetic against tables of cases: how window points become picture pixels, how a
// screen face is flipped and scrolled, how it is cut into triangles, and how art sizes are
// rounded. The quad tests build their faces with upright(), and the scrolling test reads the
// emitted vertices back through piecesAlongX() as strips sorted from left to right. Quads and
// window points have y running down, while the points PictureFit returns have y running up.
TEST(PictureFitTest, ThePictureIsTheWholeWindowWhateverItsShape) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}}, {1000, 700, {0, 0, 1000, 700}},
        {2000, 720, {0, 0, 2000, 720}}, {720, 1280, {0, 0, 720, 1280}},
        {0, 0, {0, 0, 1, 1}},  // a minimised window has no size
    };
    for (const Case& c : cases) {
        PictureFit fit;
        fit.fit(c.w, c.h, c.w, c.h);
        EXPECT_EQ(fit.viewport(), c.expected) << c.w << "x" << c.h;
    }
}

TEST(PictureFitTest, WindowPointsBecomePicturePixelsFromTheBottomLeft) {
    struct Case {
        const char* what;
        int outW, outH, winW, winH;
        float x, y;  // window point, y down
        Vec2 expected;
    };
    // A point stands for its middle, so half a point is added before scaling. At high-DPI (640,
    // 360) becomes (640.5, 360.5) x 2 = (1281, 721), and turning y over in 1440 pixels gives 719,
    // written here as 1439 - 720.
    const Case cases[] = {
        {"top left point", 1280, 720, 1280, 720, 0, 0, {0.5f, 719.5f}},
        {"bottom right point", 1280, 720, 1280, 720, 1279, 719, {1279.5f, 0.5f}},
        {"near the top of a tall window", 1000, 700, 1000, 700, 500, 10, {500.5f, 689.5f}},
        {"high-DPI: two pixels a point", 2560, 1440, 1280, 720, 640, 360, {1281, 1439 - 720}},
        {"a wide window at high-DPI", 4000, 1440, 2000, 720, 1000, 0, {2001, 1439}},
    };
    for (const Case& c : cases) {
        PictureFit fit;
        fit.fit(c.outW, c.outH, c.winW, c.winH);
        const Vec2 p = fit.fromWindowPoint(c.x, c.y);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.what;
    }
    PictureFit tall;
    tall.fit(1000, 700, 1000, 700);
    // Normalised input runs from 0 to 1 with y down and gets no half pixel: 0.25 x 1000 = 250, and
    // 700 - 0.1 x 700 = 630.
    const Vec2 touch = tall.fromNormalised(0.25f, 0.1f);
    EXPECT_NEAR(touch.x, 250.0f, 1e-3);
    EXPECT_NEAR(touch.y, 630.0f, 1e-3);
}

// A face on screen as an upright w x h rectangle at (x, y) top left, u to the right, v up.
ScreenQuad upright(float x, float y, float w, float h) {
    ScreenQuad q;
    // Corner order is bottom left, bottom right, top left, top right; y runs down the screen, so
    // the bottom pair has y + h.
    q.corners = {Vec2{x, y + h}, Vec2{x + w, y + h}, Vec2{x, y}, Vec2{x + w, y}};
    return q;
}

TEST(QuadGeometryTest, FlipsOnlyFacesThatWouldShowMirrored) {
    struct Case {
        const char* what;
        ScreenQuad quad;
        bool mirrored;
    };
    ScreenQuad turned = upright(0, 0, 100, 50);  // turned half round about y: u runs left
    // Swapping left and right in both rows turns u round but leaves v alone, which is what makes a
    // face read mirrored.
    std::swap(turned.corners[0], turned.corners[1]);
    std::swap(turned.corners[2], turned.corners[3]);
    ScreenQuad upsideDown = upright(0, 0, 100, 50);  // turned half round about z: not mirrored
    // Both axes are reversed here, which is a plain rotation, so the picture is upside down but
    // its letters are not mirrored.
    upsideDown.corners = {Vec2{100, 0}, Vec2{0, 0}, Vec2{100, 50}, Vec2{0, 50}};
    ScreenQuad plane = turned;  // a plane's u runs from 1 to 0 along its x
    // The reversed u cancels the reversed corners: u still grows to the right on screen, so this
    // face must not be flipped.
    plane.u0 = 1;
    plane.u1 = 0;
    const Case cases[] = {
        {"facing the camera", upright(0, 0, 100, 50), false},
        {"turned about y", turned, true},
        {"turned about z", upsideDown, false},
        {"plane whose u runs backwards, turned", plane, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.quad.mirrored(), c.mirrored) << c.what;
        // The flip works in place, so it gets a copy. It is also called on faces that already read
        // correctly, which must stay that way.
        ScreenQuad q = c.quad;
        q.makeReadable();
        EXPECT_FALSE(q.mirrored()) << c.what;
    }
}

struct Piece {
    float left, right;        // screen x range
    float texLeft, texRight;  // texture u at those ends
};

// The pieces of an upright face along x, read back from the triangles.
std::vector<Piece> piecesAlongX(const ScreenQuad& q) {
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    QuadGeometry::append(q, SDL_Color{255, 255, 255, 255}, v, idx);
    // Each piece is four vertices and six indices, two triangles sharing a diagonal. Counting both
    // ways catches a piece that adds one without the other.
    EXPECT_EQ(idx.size() % 6, 0u);
    EXPECT_EQ(v.size() * 6, idx.size() * 4);
    for (int i : idx)
        EXPECT_LT(static_cast<std::size_t>(i), v.size());
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        // Vertices i and i + 1 are the piece's bottom left and right. Pieces whose bottom edge is
        // at another height belong to another row and would repeat the same x ranges.
        if (v[i].position.y != v[0].position.y) continue;  // one row is enough
        pieces.push_back(
            {v[i].position.x, v[i + 1].position.x, v[i].tex_coord.x, v[i + 1].tex_coord.x});
        // The seam is cut so that no piece reads past the texture's edge; the small margin is for
        // float rounding.
        for (std::size_t k = i; k < i + 4; ++k) {
            EXPECT_GE(v[k].tex_coord.x, -1e-5f);
            EXPECT_LE(v[k].tex_coord.x, 1.0f + 1e-5f);
        }
    }
    // Sorted so that the expected lists don't depend on the order in which the pieces are emitted.
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.left < b.left; });
    return pieces;
}

TEST(QuadGeometryTest, ScrollingCutsTheFaceAtTheWrapSeam) {
    struct Case {
        const char* what;
        float offset;
        std::vector<Piece> expected;
    };
    // With offset 0.25, u runs from 0.25 to 1.25 over 100 pixels. It reaches 1 after 75, and the
    // last 25 pixels start again from 0. With -0.25 the left edge wraps to 0.75, so the seam comes
    // after 25 pixels.
    const Case cases[] = {
        {"no scroll: one piece", 0.0f, {{0, 100, 0, 1}}},
        {"a quarter: the seam a quarter from the right",
         0.25f,
         {{0, 75, 0.25f, 1}, {75, 100, 0, 0.25f}}},
        {"backwards a quarter", -0.25f, {{0, 25, 0.75f, 1}, {25, 100, 0, 0.75f}}},
        {"whole turns change nothing", 3.0f, {{0, 100, 0, 1}}},
        {"far along, still precise", 10000.5f, {{0, 50, 0.5f, 1}, {50, 100, 0, 0.5f}}},
    };
    for (const Case& c : cases) {
        ScreenQuad q = upright(0, 0, 100, 50);
        q.scroll({c.offset, 0.0f});
        const std::vector<Piece> pieces = piecesAlongX(q);
        ASSERT_EQ(pieces.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i].left, c.expected[i].left, 1e-3) << c.what;
            EXPECT_NEAR(pieces[i].right, c.expected[i].right, 1e-3) << c.what;
            EXPECT_NEAR(pieces[i].texLeft, c.expected[i].texLeft, 1e-4) << c.what;
            EXPECT_NEAR(pieces[i].texRight, c.expected[i].texRight, 1e-4) << c.what;
        }
    }
}

TEST(QuadGeometryTest, VRunsUpThePictureAndBrokenOffsetsAreIgnored) {
    ScreenQuad q = upright(0, 0, 100, 50);
    // Neither value can be wrapped into a range; the four vertices asserted below mean one uncut
    // piece, as without scrolling.
    q.scroll({NAN, INFINITY});
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    QuadGeometry::append(q, SDL_Color{1, 2, 3, 4}, v, idx);
    ASSERT_EQ(v.size(), 4u);
    // Corner 0 is the bottom left on screen (y = 50): v = 0 is the picture's bottom row.
    EXPECT_FLOAT_EQ(v[0].position.y, 50.0f);
    EXPECT_FLOAT_EQ(v[0].tex_coord.y, 1.0f);
    EXPECT_FLOAT_EQ(v[2].tex_coord.y, 0.0f);
    EXPECT_EQ(v[3].color.a, 4);
}

TEST(ArtLibraryTest, SizeBucketsCoverTheNeedWithoutMuchToSpare) {
    int previous = 0;
    // Steps of 7% run from 1 to nearly 5000. The order of the buckets is checked at each step, the
    // fit only within the limits: a need of 100 must get between 100 and 121 pixels.
    for (float want = 1.0f; want < 5000.0f; want *= 1.07f) {
        const int bucket = ArtLibrary::bucketFor(want);
        EXPECT_GE(bucket, previous) << want;  // never smaller for a bigger need
        previous = bucket;
        if (want >= ArtLibrary::kMinPixels && want <= ArtLibrary::kMaxPixels) {
            EXPECT_GE(bucket, std::floor(want)) << want;
            EXPECT_LE(bucket, want * 1.2f + 1.0f) << want;
        }
    }
    EXPECT_EQ(ArtLibrary::bucketFor(0.0f), ArtLibrary::kMinPixels);
    EXPECT_EQ(ArtLibrary::bucketFor(-3.0f), ArtLibrary::kMinPixels);
    EXPECT_EQ(ArtLibrary::bucketFor(NAN), ArtLibrary::kMinPixels);
    EXPECT_EQ(ArtLibrary::bucketFor(1e9f), ArtLibrary::kMaxPixels);
}

}  // namespace

// The window draws what the camera sees: where, in what order, with what art and text.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "DesktopTestKit.h"
#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/TextPainter.h"
#include "roster/GameBehaviours.h"
#include "support/TempDir.h"

using desktoptest::pixel;
using desktoptest::Rgba;
using desktoptest::similar;

namespace {

// The names here are what the tests hand to load(). Each file entry is a path that SetUp writes in
// the temporary assets directory, so a new scene needs three things: an entry here, its JSON text
// below, and a write in SetUp.
const char* kBuildList = R"({"scenes": [
  {"name": "Shapes", "file": "scenes/shapes.json"},
  {"name": "Art", "file": "scenes/art.json"},
  {"name": "Texts", "file": "scenes/texts.json"},
  {"name": "Outlined", "file": "scenes/outlined.json"}]})";

// Plain coloured quads: depth, sort order, creation order, alpha, hiding, parents, rotation.
// Off a 16:9 screen: the backdrop reaches the window's edges, Straddle (across the stage's right
// edge) is cut at the stage, Corner keeps to the screen's top right corner.
const char* kShapes = R"({"camera": {"halfHeight": 5}, "objects": [
  {"name": "Backdrop", "position": [0, 0, 5], "scale": [17.8, 10, 1], "renderer": {"color": [0.2, 0.2, 0.2], "backdrop": true}},
  {"name": "Straddle", "position": [9.2, 0, 0], "scale": [1, 1, 1], "renderer": {"color": [1, 0, 1]}},
  {"name": "Corner", "anchor": "top-right", "position": [8.4, 4.5, 0], "scale": [0.6, 0.6, 1], "renderer": {"color": [0, 0, 1]}},
  {"name": "Red", "position": [-6, 3, 0], "scale": [2, 2, 1], "renderer": {"color": [1, 0, 0]},
   "collider": {"size": [1, 1, 0.1]}},
  {"name": "Near", "position": [0, 3, 0], "scale": [2, 2, 1], "renderer": {"color": [0, 1, 0]}},
  {"name": "Far", "position": [0.5, 3, 1], "scale": [2, 2, 1], "renderer": {"color": [0, 0, 1]}},
  {"name": "OnTop", "position": [4, 3, 0], "scale": [1, 1, 1], "renderer": {"color": [1, 0, 0], "order": 1}},
  {"name": "Under", "position": [4, 3, 0], "scale": [1, 1, 1], "renderer": {"color": [0, 1, 1]}},
  {"name": "First", "position": [6.5, 3, 0], "scale": [1, 1, 1], "renderer": {"color": [1, 1, 0]}},
  {"name": "Second", "position": [6.5, 3, 0], "scale": [1, 1, 1], "renderer": {"color": [1, 1, 1]}},
  {"name": "Glass", "position": [-6, -2, 0], "scale": [2, 2, 1], "renderer": {"color": [1, 0, 0, 0.5]}},
  {"name": "Off", "position": [-3, -2, 0], "scale": [1, 1, 1], "renderer": {"enabled": false, "color": [1, 0, 1]}},
  {"name": "Asleep", "active": false, "position": [0, -2, 0],
   "children": [{"name": "Kid", "renderer": {"color": [1, 0, 1]}}]},
  {"name": "Parent", "position": [3, -2, 0], "scale": [2, 2, 1], "renderer": {"color": [1, 0.5, 0]},
   "children": [{"name": "Kid", "position": [0.5, 0, -0.1], "scale": [0.5, 0.5, 1], "renderer": {"color": [0, 0, 1]}}]},
  {"name": "Tilted", "position": [-3, -4, 0], "rotation": [0, 0, 90], "scale": [1, 3, 1], "renderer": {"color": [0, 0, 1]}}
]})";

// The quadrant picture on every mesh and with every material setting.
const char* kArt = R"({"camera": {"halfHeight": 5}, "objects": [
  {"name": "Backdrop", "position": [0, 0, 5], "scale": [17.8, 10, 1], "renderer": {"color": [0.2, 0.2, 0.2]}},
  {"name": "Plain", "position": [-5, 2.5, 0], "scale": [4, 2, 1], "renderer": {"texture": "quadrants"}},
  {"name": "Turned", "position": [0, 2.5, 0], "rotation": [0, 180, 0], "scale": [4, 2, 1], "renderer": {"texture": "quadrants"}},
  {"name": "Plane", "position": [5, 2.5, 0], "rotation": [90, 180, 0], "scale": [0.4, 1, 0.2],
   "renderer": {"mesh": "plane", "texture": "quadrants"}},
  {"name": "ScrolledU", "position": [-5, -1, 0], "scale": [4, 2, 1], "renderer": {"texture": "quadrants", "offset": [0.5, 0]}},
  {"name": "ScrolledV", "position": [0, -1, 0], "scale": [4, 2, 1], "renderer": {"texture": "quadrants", "offset": [0, -2.5]}},
  {"name": "Tinted", "position": [5, -1, 0], "scale": [4, 2, 1], "renderer": {"texture": "quadrants", "color": [0.5, 0.5, 0.5]}},
  {"name": "Missing", "position": [-5, -4, 0], "scale": [4, 1.6, 1], "renderer": {"texture": "quadrants"}},
  {"name": "Box", "position": [0, -4, 0], "scale": [4, 1.6, 1], "renderer": {"mesh": "box", "texture": "quadrants"}}
]})";

// Each text has a picture row band of its own, because the test below finds ink by scanning whole
// rows. At 72 pixels per unit the bands around y 3, 0.5, -1.2 and -3.6 cover about rows 80-207,
// 260-387, 396-495 and 526-711. Moving or enlarging a text so that two bands meet would mix their
// measures. All four hold the same two letters, so their sizes can be compared directly.
const char* kTexts = R"({"camera": {"halfHeight": 5}, "objects": [
  {"name": "Backdrop", "position": [0, 0, 5], "scale": [17.8, 10, 1], "renderer": {"color": [1, 1, 1]}},
  {"name": "Left", "position": [-4, 3, 0], "text": {"text": "你好", "size": 1, "anchor": "left", "color": [0, 0, 0]}},
  {"name": "Middle", "position": [0, 0.5, 0], "text": {"text": "你好", "size": 1, "anchor": "center", "color": [0, 0, 1]}},
  {"name": "Right", "position": [4, -1.2, 0], "text": {"text": "你好", "size": 1, "anchor": "right", "color": [0, 0, 0]}},
  {"name": "Tall", "position": [-4, -3.6, 0], "scale": [1, 2, 1], "text": {"text": "你好", "size": 1, "anchor": "left", "color": [0, 0, 0]}}
]})";

// Gold letters on gold: only an outline shows where they are.
const char* kOutlined = R"({"camera": {"halfHeight": 5}, "objects": [
  {"name": "Backdrop", "position": [0, 0, 5], "scale": [17.8, 10, 1], "renderer": {"color": [1, 0.8, 0]}},
  {"name": "Outlined", "position": [0, 2, 0], "text": {"text": "$15", "size": 1.2, "color": [1, 0.8, 0], "outline": [0, 0, 0, 1]}},
  {"name": "Plain", "position": [0, -2, 0], "text": {"text": "$15", "size": 1.2, "color": [1, 0.8, 0]}}
]})";

const Rgba kRed{255, 0, 0};
const Rgba kGreen{0, 255, 0};
const Rgba kBlue{0, 0, 255};
const Rgba kYellow{255, 255, 0};
// The backdrop colour of the first two scenes: 0.2 * 255 = 51. A sample of this colour means that
// nothing was drawn over the backdrop there.
const Rgba kGrey{51, 51, 51};

// Every test gets its own assets directory and its own open window, then loads one scene by name,
// takes a picture and reads single pixels at world positions. Expected values therefore follow
// from the numbers in the JSON above, and changing a position, scale or colour there means
// changing the samples that rest on it.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first so that nothing is written or opened where there is no display to draw on. A
        // skip in SetUp also keeps the test body from running.
        SKIP_WITHOUT_DISPLAY();
        assets.write("build.json", kBuildList);
        assets.write("scenes/shapes.json", kShapes);
        assets.write("scenes/art.json", kArt);
        assets.write("scenes/texts.json", kTexts);
        assets.write("scenes/outlined.json", kOutlined);
        assets.write("art/quadrants.svg", desktoptest::kQuadrantsSvg);
        std::string error;
        // The directory is complete by the time the window is pointed at it. A fatal failure in
        // SetUp stops the test body, so no test runs on a window that did not open.
        ASSERT_TRUE(window.open(assets.path(), error)) << error;
    }
    // Returns void because ASSERT_TRUE leaves its function with a bare return. The engine's own
    // error text goes into the failure message.
    void load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(window.load(scene, error)) << error;
    }
    // Takes world units, not pixels. In a 1280 x 720 picture ten units fill the height, so one
    // unit is 72 pixels, and picture y runs downwards: (-6, 3) becomes (640 - 432, 360 - 216) =
    // (208, 144).
    Rgba at(SDL_Surface* s, float x, float y) {
        const SDL_Point p = window.toPicture(x, y);
        return pixel(s, p.x, p.y);
    }

    // Declared before the window because members are destroyed in reverse order: the window goes
    // first, while the directory it was opened on still exists.
    testsupport::TempDir assets;
    desktoptest::SceneWindow window;
};

TEST_F(SceneRendererTest, ColouredQuadsLandWhereTheCameraPutsThemInDepthOrder) {
    load("Shapes");
    // The sample points rest on this 16:9 size, where the stage fills the picture exactly. Another
    // size would change how many pixels the small margins around the edges are worth.
    ASSERT_EQ(window.engine.camera().screenWidth(), 1280);
    ASSERT_EQ(window.engine.camera().screenHeight(), 720);
    const auto picture = window.picture();
    ASSERT_TRUE(picture);
    struct Case {
        const char* what;
        float x, y;
        Rgba expected;
    };
    // The points are chosen so that the wrong rule gives another colour. Near covers x -1 to 1 and
    // Far -0.5 to 1.5, so 0.2 lies in both and 1.3 only in Far, which was made later but must
    // lose. OnTop was made before Under and wins by its order alone. Glass is half red over grey:
    // 255 / 2 + 51 / 2 = 153, and 51 / 2 = 25 for the other channels. The child sits at 3 + 0.5 *
    // 2 = 4, one unit wide. Tilted reaches x -4.5 only when turned, and would reach y -3.2 only
    // when not.
    const Case cases[] = {
        {"a quad's centre", -6, 3, kRed},
        {"just inside its corner", -6.95f, 3.95f, kRed},
        {"just outside it", -7.1f, 3, kGrey},
        {"nearer beats later-made further", 0.2f, 3, kGreen},
        {"further shows where the near one is not", 1.3f, 3, kBlue},
        {"higher sort order on top at equal depth", 4, 3, kRed},
        {"later made on top at equal depth and order", 6.5f, 3, {255, 255, 255}},
        {"alpha blends with what is behind", -6, -2, {153, 25, 25}},
        {"a switched-off renderer is not drawn", -3, -2, kGrey},
        {"a child of an inactive object is not drawn", 0, -2, kGrey},
        {"a parent's own quad", 2.5f, -2, {255, 128, 0}},
        {"a child placed by its parent's transform", 4, -2, kBlue},
        {"a quad turned about z lies along x", -4.2f, -4, kBlue},
        {"and no longer reaches up", -3, -3.2f, kGrey},
    };
    for (const Case& c : cases) {
        // The tolerance of 6 takes up rounding, such as 0.5 * 255 = 127.5 against the 128
        // expected, and stays far below the distance between any two colours in the table.
        EXPECT_PRED3(similar, at(picture.get(), c.x, c.y), c.expected, 6) << c.what;
    }
}

TEST_F(SceneRendererTest, ArtIsUprightNeverMirroredScrollsAndTints) {
    load("Art");
    const auto picture = window.picture();
    ASSERT_TRUE(picture);
    struct Case {
        const char* name;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    };
    // A tint multiplies the art's colour: 255 * 0.5 = 127.5, written here as 128.
    const Rgba halfRed{128, 0, 0}, halfGreen{0, 128, 0}, halfBlue{0, 0, 128},
        halfYellow{128, 128, 0};
    // An offset of half a picture along u swaps left and right. Along v, -2.5 is a whole number of
    // repeats plus a half, so it swaps top and bottom just as 0.5 would, and it also covers
    // negative offsets and offsets beyond one. Missing is left out because the next test changes
    // its texture.
    const Case cases[] = {
        {"Plain", kRed, kGreen, kBlue, kYellow},
        {"Turned", kRed, kGreen, kBlue, kYellow},  // turned half round, still reads left to right
        {"Plane", kRed, kGreen, kBlue, kYellow},   // a plane stood up to face the camera
        {"ScrolledU", kGreen, kRed, kYellow, kBlue},
        {"ScrolledV", kBlue, kYellow, kRed, kGreen},
        {"Tinted", halfRed, halfGreen, halfBlue, halfYellow},
        {"Box", kRed, kGreen, kBlue, kYellow},
    };
    for (const Case& c : cases) {
        // Positions come from the loaded objects, so moving one in the JSON needs no change here.
        // Changing its size on screen does, because the sample distances below are fixed.
        const platform::GameObject* o = window.engine.findByName(c.name);
        ASSERT_NE(o, nullptr) << c.name;
        const platform::Vec3 p = o->position();
        // Every object is 4 x 2 (the box 4 x 1.6) on screen; sample each quadrant's middle.
        const float dx = 1.0f, dy = 0.4f;
        // World y grows upwards, so the top samples add dy. Vertically 0.4 is the exact middle of
        // a quadrant for the box, and on the objects two units high it still lies well inside the
        // quadrant, which spans 0 to 1 from the centre.
        EXPECT_PRED3(similar, at(picture.get(), p.x - dx, p.y + dy), c.topLeft, 8) << c.name;
        EXPECT_PRED3(similar, at(picture.get(), p.x + dx, p.y + dy), c.topRight, 8) << c.name;
        EXPECT_PRED3(similar, at(picture.get(), p.x - dx, p.y - dy), c.bottomLeft, 8) << c.name;
        EXPECT_PRED3(similar, at(picture.get(), p.x + dx, p.y - dy), c.bottomRight, 8) << c.name;
    }
}

TEST_F(SceneRendererTest, MissingArtIsMagentaAndReportedOnce) {
    load("Art");
    // The loader refuses a scene naming art that is not there; the game may still set one.
    window.engine.findByName("Missing")->renderer->material.mainTexture.name = "no_such_art";
    // The first frame is drawn only for its effect on the log. With a second one after it, a
    // report made on every frame would be counted twice and fail the check below.
    window.picture();
    const auto picture = window.picture();
    EXPECT_PRED3(similar, at(picture.get(), -5, -4), (Rgba{255, 0, 255}), 2);
    const auto& lines = window.engine.log().lines();
    // Counts every log line that holds the name, whatever its wording, so a second message about
    // the same art from elsewhere would fail the test as well.
    const auto reports = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("no_such_art") != std::string::npos;
    });
    EXPECT_EQ(reports, 1);
}

TEST_F(SceneRendererTest, TextsAreDrawnAtTheirAnchorAndLineHeight) {
    load("Texts");
    ASSERT_TRUE(window.session->texts().ready()) << "no font found";
    // Both letters are checked before anything is measured, so a font without them is reported as
    // such and not only through odd sizes further down.
    EXPECT_TRUE(window.session->texts().covers(U'你'));
    EXPECT_TRUE(window.session->texts().covers(U'好'));
    const auto picture = window.picture();
    ASSERT_TRUE(picture);
    const float unit = 72.0f;  // pixels per world unit at 720 px for 10 units
    // The ink of a text: the box of its dark pixels within a band around its line.
    struct Ink {
        // Starts inside out, so the first dark pixel sets all four sides. If none is found maxX
        // stays below minX, which is what the ASSERT_GT checks below look for. They must come
        // before any use of height(), whose subtraction would overflow on these starting values.
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
        // Both end rows hold ink, hence the 1: rows 10 to 12 are three rows.
        int height() const { return maxY - minY + 1; }
    };
    // Only y limits the search. It runs over the full width, so a text that starts or ends in the
    // wrong place is still found and then fails on its position. The band is cut to the picture's
    // rows: a half band of 0.9 gives 64 pixels above and below the line.
    const auto inkAround = [&](float x, float y, float halfBand) {
        Ink ink;
        const SDL_Point c = window.toPicture(x, y);
        const int band = static_cast<int>(halfBand * unit);
        for (int py = std::max(0, c.y - band); py < std::min(picture->h, c.y + band); ++py) {
            for (int px = 0; px < picture->w; ++px) {
                const Rgba p = pixel(picture.get(), px, py);
                // Blue is left out of the test on purpose: the blue text has red and green near 0
                // and must count as ink like the black ones. White and the paler edge pixels are
                // passed over.
                if (p.r > 120 || p.g > 120) continue;
                ink.minX = std::min(ink.minX, px);
                ink.maxX = std::max(ink.maxX, px);
                ink.minY = std::min(ink.minY, py);
                ink.maxY = std::max(ink.maxY, py);
            }
        }
        return ink;
    };
    const Ink left = inkAround(-4, 3, 0.9f);
    const Ink middle = inkAround(0, 0.5f, 0.9f);
    const Ink right = inkAround(4, -1.2f, 0.7f);
    const Ink tall = inkAround(-4, -3.6f, 1.3f);
    ASSERT_GT(left.maxX, left.minX) << "no ink where the left text should be";
    ASSERT_GT(middle.maxX, middle.minX);
    ASSERT_GT(right.maxX, right.minX);
    ASSERT_GT(tall.maxX, tall.minX);

    // Only x is read from the converted point, here 640 - 4 * 72 = 352. The slack of 10 pixels
    // leaves room for the blank margin a font puts beside a letter.
    EXPECT_NEAR(left.minX, window.toPicture(-4, 0).x, 10) << "left anchor starts at the object";
    EXPECT_NEAR((middle.minX + middle.maxX) / 2.0, window.toPicture(0, 0).x, 6) << "centred";
    EXPECT_NEAR(right.maxX, window.toPicture(4, 0).x, 10) << "right anchor ends at the object";
    // The ink's middle may lie up to 14 pixels from the object's row, since letters need not sit
    // exactly in the middle of their line.
    EXPECT_NEAR((middle.minY + middle.maxY) / 2.0, window.toPicture(0, 0.5f).y, 0.2 * unit);
    // Two Chinese letters on a one-unit line: most of the line high, about twice as wide.
    EXPECT_GT(middle.height(), 0.55 * unit);
    // With the check above, the ink must be between about 40 and 72 pixels high on a line of 72.
    EXPECT_LT(middle.height(), 1.0 * unit);
    // The width is held against the measured height, not the line, so the check does not depend on
    // how much of the line a font fills: ink 60 high must be 96 to 144 wide.
    EXPECT_NEAR(middle.maxX - middle.minX, 2.0 * middle.height(), 0.4 * middle.height());
    // Twice the object's y scale, twice the line.
    EXPECT_NEAR(tall.height(), 2.0 * left.height(), 0.15 * left.height());
    // Drawn in its own colour.
    const SDL_Point c = window.toPicture(0, 0.5f);
    // One clearly blue pixel on the text's middle row is enough. The row also crosses gaps between
    // strokes and edges blended with the white backdrop, so not every pixel on it can be blue.
    bool sawBlue = false;
    for (int px = middle.minX; px <= middle.maxX && !sawBlue; ++px) {
        const Rgba p = pixel(picture.get(), px, c.y);
        sawBlue = p.r < 40 && p.g < 40 && p.b > 200;
    }
    EXPECT_TRUE(sawBlue) << "the centred text is blue";
}

TEST_F(SceneRendererTest, AnOutlinedTextReadsOnItsOwnColour) {
    load("Outlined");
    ASSERT_TRUE(window.session->texts().ready()) << "no font found";
    const auto picture = window.picture();
    ASSERT_TRUE(picture);
    // Dark pixels in the band of a text's line, and how far they reach left and right.
    struct Dark {
        // As with Ink, the sides start inside out and the first dark pixel sets them.
        int count = 0;
        int minX = INT_MAX;
        int maxX = INT_MIN;
    };
    // The band is 120 rows, more than the line's 86. For y 2 and -2 it covers rows 156-275 and
    // 444-563, inside the picture and apart from each other, so it needs no clamping. A text
    // nearer the top or bottom edge would.
    const auto darkAround = [&](float y) {
        Dark dark;
        const SDL_Point c = window.toPicture(0, y);
        for (int py = c.y - 60; py < c.y + 60; ++py) {
            for (int px = 0; px < picture->w; ++px) {
                const Rgba p = pixel(picture.get(), px, py);
                // Gold is 255, 204, 0, so neither the backdrop nor the letters can pass as dark.
                // What is counted comes from the black outline.
                if (p.r > 100 || p.g > 100) continue;
                ++dark.count;
                dark.minX = std::min(dark.minX, px);
                dark.maxX = std::max(dark.maxX, px);
            }
        }
        return dark;
    };
    const Dark outlined = darkAround(2);
    EXPECT_GT(outlined.count, 200) << "the outline rings the letters";
    // This is the control: the same words, size and colour without an outline must give no dark
    // pixel at all, which shows that the count above measures the outline and not the letters.
    EXPECT_EQ(darkAround(-2).count, 0) << "without one, gold on gold is lost";
    // Around "$15" on a line 86 pixels high: a little wider than its letters, centred.
    const int width = outlined.maxX - outlined.minX;
    EXPECT_GT(width, 90);
    EXPECT_LT(width, 190);
    EXPECT_NEAR((outlined.minX + outlined.maxX) / 2.0, window.toPicture(0, 0).x, 8);
}

TEST_F(SceneRendererTest, AWindowOfAnyShapeIsFilledAndOnlyTheStageShowsTheScene) {
    load("Shapes");
    // The stage is 16:9 and ten units high, so its right edge is at x = 8.89. Straddle spans 8.7
    // to 9.7 and so has a part on each side of it.
    const float stageHalfWidth = 5.0f * 16.0f / 9.0f;
    // One window is narrower than 16:9, one wider and one exactly that shape, so room beside the
    // stage, room above and below it, and no spare room are all covered.
    for (const auto& [w, h] : {std::pair{1000, 700}, std::pair{1400, 600}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(window.resize(w, h));
        // The picture starts at 0, 0 and is as large as the window. That is why points from
        // toPicture can be used below as pixels of the whole window's surface.
        EXPECT_EQ(window.session->window().pictureFit().viewport(),
                  (platform::desktop::PixelRect{0, 0, w, h}));
        EXPECT_EQ(window.engine.camera().screenWidth(), w);
        EXPECT_EQ(window.engine.camera().screenHeight(), h);
        window.engine.step(0.02);  // the anchor follows the new screen
        const auto whole = window.wholeWindow();
        ASSERT_TRUE(whole);
        ASSERT_EQ(whole->w, w);
        // The red quad sits where the camera puts it, and the backdrop reaches every corner.
        const SDL_Point red = window.toPicture(-6, 3);
        EXPECT_PRED3(similar, pixel(whole.get(), red.x, red.y), kRed, 6);
        for (const SDL_Point p :
             {SDL_Point{1, 1}, SDL_Point{w - 2, 1}, SDL_Point{1, h - 2}, SDL_Point{w - 2, h - 2}}) {
            EXPECT_PRED3(similar, pixel(whole.get(), p.x, p.y), kGrey, 6) << p.x << "," << p.y;
        }
        // Straddle shows inside the stage only.
        const SDL_Point in = window.toPicture(stageHalfWidth - 0.1f, 0);
        EXPECT_PRED3(similar, pixel(whole.get(), in.x, in.y), (Rgba{255, 0, 255}), 6);
        // Only a view that reaches past 9.5 has such a pixel to read; at 1280 x 720 it ends at
        // 8.89. The point lies within Straddle but off the stage, so grey there shows that the
        // quad was cut and the backdrop was not.
        if (window.engine.camera().viewArea().right > 9.5f) {
            const SDL_Point out = window.toPicture(9.5f, 0);
            EXPECT_PRED3(similar, pixel(whole.get(), out.x, out.y), kGrey, 6);
        }
        // Corner stands as far inside the screen's top right as it stands inside the stage's.
        const platform::Area view = window.engine.camera().viewArea();
        // In the scene Corner is 8.89 - 8.4 = 0.49 in from the stage's right edge and 5 - 4.5 =
        // 0.5 below its top. The same distances are taken from the view's edges here. At 1280 x
        // 720 view and stage agree, and the point is (8.4, 4.5) itself.
        const SDL_Point corner =
            window.toPicture(view.right - (stageHalfWidth - 8.4f), view.top - 0.5f);
        EXPECT_PRED3(similar, pixel(whole.get(), corner.x, corner.y), kBlue, 6);
    }
}

// The real loading screen: the logo is drawn where the scene puts it, upright and unmirrored,
// the same picture as the art file itself.
TEST(LoadingSceneTest, DrawsTheLogoFromItsArt) {
    SKIP_WITHOUT_DISPLAY();
    desktoptest::SceneWindow window;
    // Done before open and load, so the game's behaviours are in the registry by the time the real
    // scene is read.
    bunstack::registerGameBehaviours(window.engine.registry());
    std::string error;
    ASSERT_TRUE(window.open(BUNSTACK_ASSETS_DIR, error)) << error;
    ASSERT_TRUE(window.load("Loading", error)) << error;
    const auto picture = window.picture();
    ASSERT_TRUE(picture);

    const platform::GameObject* logo = window.engine.findByName("Logo");
    ASSERT_NE(logo, nullptr);
    const platform::Vec3 p = logo->position();
    const platform::Vec3 s = logo->lossyScale();
    // The logo's rectangle is its position plus and minus half its world scale. The top edge adds
    // to y because world y grows upwards while picture rows grow downwards.
    const SDL_Point topLeft = window.toPicture(p.x - s.x / 2, p.y + s.y / 2);
    const SDL_Point bottomRight = window.toPicture(p.x + s.x / 2, p.y - s.y / 2);
    // The art is rasterised at this size below, so one pixel of the reference stands for one pixel
    // of the picture and no scaling is needed to compare them.
    const int w = bottomRight.x - topLeft.x;
    const int h = bottomRight.y - topLeft.y;
    ASSERT_GT(w, 100);

    SDL_RWops* file =
        SDL_RWFromFile((std::string(BUNSTACK_ASSETS_DIR) + "/art/logo.svg").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    desktoptest::Surface art(IMG_LoadSizedSVG_RW(file, w, h));
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here, and before the check on
    // the result so that a failed load does not leak it.
    SDL_RWclose(file);
    ASSERT_TRUE(art);
    // Gives the reference a known channel order, red, green, blue, alpha in memory, whatever
    // format the loader chose.
    desktoptest::Surface reference(SDL_ConvertSurfaceFormat(art.get(), SDL_PIXELFORMAT_RGBA32, 0));

    int compared = 0, matched = 0;
    // Every seventh pixel in each direction is enough to tell the pictures apart. The margin of 4
    // keeps clear of the border, where rounding the corners to whole pixels could shift the edge.
    for (int y = 4; y < reference->h - 4; y += 7) {
        for (int x = 4; x < reference->w - 4; x += 7) {
            const Rgba want = pixel(reference.get(), x, y);
            if (want.a < 255) continue;  // only where the logo covers the background fully
            ++compared;
            // The reference point is moved by the logo's top left corner to find its place in the
            // picture. The wide tolerance of 40 allows for softer edges where the art was scaled
            // or filtered on its way to the screen.
            if (similar(pixel(picture.get(), topLeft.x + x, topLeft.y + y), want, 40)) ++matched;
        }
    }
    // Without a minimum, a reference with few opaque pixels would make the share below say little.
    ASSERT_GT(compared, 200);
    // Integer arithmetic, and strictly more than the bound: of 205 pixels compared, 205 * 9 / 10
    // gives 184, so 185 must match. The rest may differ along the edges between colours.
    EXPECT_GT(matched, compared * 9 / 10) << matched << " of " << compared << " logo pixels";

    // And the picture is not one flat colour.
    const Rgba corner = pixel(picture.get(), 5, 5);
    // Compares a pixel near the picture's corner with one in its middle column at half the logo's
    // height. A screen filled with one colour would give the same value for both.
    EXPECT_FALSE(similar(corner, pixel(picture.get(), picture->w / 2, topLeft.y + h / 2), 20));
}

}  // namespace

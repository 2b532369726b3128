// `bunstack --screenshot`: a fixed number of fixed steps in a window, the last frame saved.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "DesktopTestKit.h"
#include "support/TempDir.h"

#include "support/RunProgram.h"

using desktoptest::pixel;
using desktoptest::Rgba;
using desktoptest::similar;

namespace {

using Result = testsupport::ProgramResult;
const auto run = testsupport::runProgram;

class ScreenshotProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        // The program wants every scene the game loads by name; here they are all the board.
        std::string scenes = R"({"name": "Board", "file": "scenes/board.json"})";
        for (const char* name : {"Loading", "Menu-c#", "LevelSelection-c#", "Game-c#", "Shop-c#",
                                 "BuyCoinPack-c#", "Setting"}) {
            scenes += std::string(R"(, {"name": ")") + name + R"(", "file": "scenes/board.json"})";
        }
        assets.write("build.json", R"({"scenes": [)" + scenes + "]}");
        // A red quad top left that a script can click, on a grey backdrop with art that is
        // there but does not draw.
        assets.write("scenes/board.json", R"({"camera": {"halfHeight": 5}, "objects": [
          {"name": "Backdrop", "position": [0, 0, 5], "scale": [17.8, 10, 1], "renderer": {"color": [0.2, 0.2, 0.2]}},
          {"name": "Target", "position": [-6, 3, 0], "scale": [2, 2, 1], "renderer": {"color": [1, 0, 0]}},
          {"name": "Lost", "position": [6, -3, 0], "renderer": {"texture": "lost_art"}}]})");
        assets.write("art/lost_art.svg", "not a picture");
        common = "--assets '" + assets.path() + "' --prefs '" + assets.file("prefs.sqlite") + "'";
    }
    testsupport::TempDir assets;
    std::string common;
};

TEST_F(ScreenshotProgramTest, SavesThePictureOfTheLastFrame) {
    const std::string png = assets.file("shot.png");
    const Result r = run("--screenshot '" + png + "' --frames 3 " + common);
    ASSERT_EQ(r.code, 0) << r.out;
    // The log goes to standard output as in the headless run.
    EXPECT_NE(r.out.find("Art 'lost_art' is missing"), std::string::npos) << r.out;
    desktoptest::Surface shot(IMG_Load(png.c_str()));
    ASSERT_TRUE(shot) << IMG_GetError();
    desktoptest::Surface rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
    EXPECT_EQ(rgba->w, 1280);
    EXPECT_EQ(rgba->h, 720);
    EXPECT_PRED3(similar, pixel(rgba.get(), 208, 144), (Rgba{255, 0, 0}), 4);
    EXPECT_PRED3(similar, pixel(rgba.get(), 640, 360), (Rgba{51, 51, 51}), 4);
    EXPECT_PRED3(similar, pixel(rgba.get(), 640 + 6 * 72, 360 + 3 * 72), (Rgba{255, 0, 255}), 4);
}

TEST_F(ScreenshotProgramTest, AScriptPlaysInsteadOfThePlayer) {
    // The run reads the --input script: a bad line stops it before any frame is drawn, and a
    // good one plays on its frame (its tap at nobody is reported there).
    assets.write("bad.txt", "2 tap nowhere\n");
    const Result bad = run("--screenshot '" + assets.file("x.png") + "' --frames 3 --input '" +
                           assets.file("bad.txt") + "' " + common);
    EXPECT_EQ(bad.code, 2) << bad.out;
    EXPECT_NE(bad.out.find("bad.txt line 1"), std::string::npos) << bad.out;
    EXPECT_FALSE(std::filesystem::exists(assets.file("x.png")));

    assets.write("good.txt", "2 tap @Nobody\n");
    const Result good = run("--screenshot '" + assets.file("y.png") + "' --frames 3 --input '" +
                            assets.file("good.txt") + "' " + common);
    EXPECT_EQ(good.code, 0) << good.out;
    EXPECT_NE(good.out.find("no live object named 'Nobody'"), std::string::npos) << good.out;
}

TEST_F(ScreenshotProgramTest, APictureThatCannotBeWrittenFailsWithOneLine) {
    const Result r =
        run("--screenshot '" + assets.file("no/such/dir/shot.png") + "' --frames 1 " + common);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("bunstack: cannot write"), std::string::npos) << r.out;
}

}  // namespace

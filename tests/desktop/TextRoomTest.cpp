// The room the game reckons a text takes, against what the window's font draws: never narrower,
// so a floating amount kept on the stage by it is never cut at the edge, and not so wide that
// texts stand far in from the edge for nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "platform/TextExtent.h"
#include "platform/desktop/TextPainter.h"
#include "support/SoftwareCanvas.h"

using platform::TextExtent;
using platform::desktop::TextPainter;

TEST(TextRoom, TheReckonedWidthHoldsWhatTheFontDraws) {
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    platform::Log log;
    TextPainter painter(canvas.renderer, log);
    if (!painter.ready()) GTEST_SKIP() << "no font on this machine";
    constexpr float kLinePx = 80.0f;
    for (const std::string text :
         {"$127", "$-10", "- $15", "-$100", "$2147483647", "价格 100 + 小费 15 + 速度奖励 27",
          "price 100 + tips 15 + speed -2", "0000000000", "WWWW", "mmmm", "已拥有",
          "two\nlines, the second longer"}) {
        SCOPED_TRACE(text);
        const float drawn =
            painter.bounds(text, platform::TextAnchor::Center, {640, 360}, kLinePx, 1.0f).w;
        const float reckoned = TextExtent::widestLine(text) * kLinePx;

        EXPECT_GE(reckoned, drawn);
        EXPECT_LE(reckoned, 1.5f * drawn);
    }
}

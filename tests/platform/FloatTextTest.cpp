// Floats as the store and the log write them: the web build's own text for floats is the native
// library's, byte for byte, and reads back as the same value.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/web/shims/FloatText.h"

namespace {

using floattext::Style;

template <class T>
std::string viaLibrary(T value, std::chars_format* format) {
    char buffer[512];
    const auto r = format ? std::to_chars(buffer, buffer + sizeof buffer, value, *format)
                          : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// What the native build writes for the floats the game keeps and logs: prices, times, volumes,
// positions, the extremes. Under node these are checked against the web build's library.
TEST(FloatTextTest, TheGamesFloatsReadAsTheNativeBuildWritesThem) {
    struct Case {
        float value;
        const char* plain;
        const char* fixed;
    };
    const Case cases[] = {
        {0.02f, "0.02", "0.02"},
        {0.1f, "0.1", "0.1"},
        {0.3f, "0.3", "0.3"},
        {1.5f, "1.5", "1.5"},
        {28.0f, "28", "28"},
        {-4.4f, "-4.4", "-4.4"},
        {0.0f, "0", "0"},
        {-0.0f, "-0", "-0"},
        {1e-7f, "1e-07", "0.0000001"},
        {123456792.0f, "123456792", "123456792"},
        {1e21f, "1e+21", "1000000020040877342720"},
        {3.4028235e38f, "3.4028235e+38", "340282346638528859811704183484516925440"},
        {1e-45f, "1e-45", "0.000000000000000000000000000000000000000000001"},
        {16777217.0f, "16777216", "16777216"},
        {0.6562984f, "0.6562984", "0.6562984"},
        {1.0f / 3.0f, "0.33333334", "0.33333334"},
    };
    for (const Case& c : cases) {
        std::chars_format fixed = std::chars_format::fixed;
        EXPECT_EQ(viaLibrary(c.value, nullptr), c.plain) << c.plain;
        EXPECT_EQ(viaLibrary(c.value, &fixed), c.fixed) << c.fixed;
        float back = 0.0f;
        const std::string text = c.plain;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(r.ec, std::errc()) << c.plain;
        EXPECT_EQ(r.ptr, text.data() + text.size()) << c.plain;
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.plain;
    }
}

TEST(FloatTextTest, ReadingStopsWhereTheNumberDoesAndRefusesWhatIsNone) {
    struct Case {
        const char* text;
        bool ok;
        std::size_t used;
        float value;
    };
    const Case cases[] = {
        {"12.5", true, 4, 12.5f}, {"-3", true, 2, -3.0f},     {"7x", true, 1, 7.0f},
        {"1e5", true, 3, 1e5f},   {"inf", true, 3, INFINITY}, {"+1", false, 0, 0.0f},
        {" 1", false, 0, 0.0f},   {"", false, 0, 0.0f},       {"abc", false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        const char* end = c.text + std::strlen(c.text);
        const auto r = std::from_chars(c.text, end, value);
        EXPECT_EQ(r.ec == std::errc(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text), c.used) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    float big = 0.0f;
    const char* huge = "1e999";
    EXPECT_EQ(std::from_chars(huge, huge + 5, big).ec, std::errc::result_out_of_range);
}

#ifndef __EMSCRIPTEN__
// The web build's way of writing floats, tried here against the native library on a large
// spread of floats and doubles: every bit pattern class, seeded.
template <class T, class Bits>
void compareMany(int count) {
    std::mt19937_64 random(20261225);
    int checked = 0;
    for (int i = 0; i < count; ++i) {
        const Bits bits = static_cast<Bits>(random());
        T value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value)) continue;
        std::chars_format fixed = std::chars_format::fixed;
        std::chars_format scientific = std::chars_format::scientific;
        ASSERT_EQ(floattext::text(value, Style::Plain), viaLibrary(value, nullptr)) << bits;
        ASSERT_EQ(floattext::text(value, Style::Fixed), viaLibrary(value, &fixed)) << bits;
        ASSERT_EQ(floattext::text(value, Style::Scientific), viaLibrary(value, &scientific))
            << bits;
        ++checked;
    }
    EXPECT_GT(checked, count / 2);
}

TEST(FloatTextTest, TheWebBuildsTextIsTheNativeLibrarysForAnyFloat) {
    compareMany<float, std::uint32_t>(100000);
    compareMany<double, std::uint64_t>(20000);
}

// Where the shortest digits are easiest to get wrong: at a power of two the float below is
// nearer than the one above, next to a power of ten the digit count changes, and a mantissa's
// parity decides whether a halfway text reads back.
TEST(FloatTextTest, FloatsAtPowersOfTwoAndTenAndTheirNeighboursAreTheNativeLibrarys) {
    std::vector<float> values;
    for (int e = -149; e <= 127; ++e)
        values.push_back(std::ldexp(1.0f, e));
    for (int e = -45; e <= 38; ++e)
        values.push_back(std::strtof(("1e" + std::to_string(e)).c_str(), nullptr));
    for (float v : std::vector<float>(values)) {
        if (!std::isfinite(v) || v == 0.0f) continue;
        float below = v, above = v;
        for (int step = 0; step < 3; ++step) {
            below = std::nextafter(below, 0.0f);
            above = std::nextafter(above, INFINITY);
            values.push_back(below);
            values.push_back(above);
        }
    }
    for (float v : values) {
        if (!std::isfinite(v)) continue;
        std::chars_format fixed = std::chars_format::fixed;
        ASSERT_EQ(floattext::text(v, Style::Plain), viaLibrary(v, nullptr)) << v;
        ASSERT_EQ(floattext::text(v, Style::Fixed), viaLibrary(v, &fixed)) << v;
    }
}
#endif

}  // namespace

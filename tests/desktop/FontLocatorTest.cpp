// Which font the texts use: BUNSTACK_FONT when it names a readable file, else the Chinese-capable
// family through fontconfig, with a note when something was off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop/FontLocator.h"

using platform::desktop::FontLocator;

namespace {

// Runs the font lookup against the process environment, which the fixture saves, clears and puts
// back around each test. SetUp looks up once with the variable unset to learn the system's own
// font path; the cases then use that path both as a readable setting and as the expected fallback.
// Without a clean first lookup the test is skipped.
class FontLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string at once, since the pointer from getenv need not survive the setenv
        // and unsetenv calls that follow.
        if (const char* before = std::getenv(FontLocator::kEnvironment)) saved = before;
        unsetenv(FontLocator::kEnvironment);
        std::string note;
        const auto found = FontLocator::find(note);
        if (!found || !note.empty()) GTEST_SKIP() << "the family is not installed: " << note;
        systemFont = found->path;
    }
    void TearDown() override {
        if (saved)
            setenv(FontLocator::kEnvironment, saved->c_str(), 1);
        else
            unsetenv(FontLocator::kEnvironment);
    }
    // Holds no value when the variable was unset, so TearDown can tell that apart from set but
    // empty.
    std::optional<std::string> saved;
    std::string systemFont;
};

TEST_F(FontLocatorTest, TheSettingWinsWhenItsFileCanBeRead) {
    struct Case {
        const char* what;
        std::string setting;
        std::string expectedPath;
        bool noted;
    };
    const Case cases[] = {
        {"set to a readable font", systemFont, systemFont, false},
        {"set to a missing file: fontconfig's choice, and a note", "/no/such/font.ttf", systemFont,
         true},
        {"set but empty: as if unset", "", systemFont, false},
    };
    for (const Case& c : cases) {
        setenv(FontLocator::kEnvironment, c.setting.c_str(), 1);
        std::string note;
        const auto found = FontLocator::find(note);
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->path, c.expectedPath) << c.what;
        EXPECT_EQ(!note.empty(), c.noted) << c.what << ": " << note;
        if (c.noted) {
            EXPECT_NE(note.find("/no/such/font.ttf"), std::string::npos) << note;
        }
    }
}

}  // namespace

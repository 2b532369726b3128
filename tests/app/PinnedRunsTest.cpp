// A few shipped scripts, played headless on their seeds, end on known figures: the money and the
// clock on the HUD and a hash of the whole closing dump. Runs are otherwise only compared with
// each other (native with web, before with after), so a change that moves every build the same
// way would go unseen. A change that is meant to move them updates the figures here and says why
// in its commit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

struct Pinned {
    const char* script;  // under the source tree
    const char* scene;   // empty: the build list's first scene
    int seed;
    int frames;
    const char* money;  // the HUD's texts at the end
    const char* clock;
    std::uint64_t dumpHash;  // FNV-1a of the closing dump's bytes
};

// clang-format off
const Pinned kPinned[] = {
    {"docs/screenshots/payment.txt", "Game-c#", 5, 452, "$149", "00 : 10", 6746496824187352062ull},
    {"docs/screenshots/bot-level1.txt", "", 6, 1664, "$340", "01 : 31", 2640553106641734945ull},
    {"tests/kitchen/scripts/serve_cheeseburger.txt", "Game-c#", 6, 900, "$144", "00 : 18",
     9621037315700587838ull},
    {"tests/side_requests/scripts/product_and_coffee.txt", "Game-c#", 8, 1500, "$154", "00 : 30",
     15001165793011876669ull},
};
// clang-format on

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hudText(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump.at("objects"))
        if (o.value("path", "") == path) return o.value("text", "");
    return "(no " + path + ")";
}

TEST(PinnedRunsTest, ShippedScriptsEndOnTheirKnownFigures) {
    SKIP_WITHOUT_PROCESSES();
    testsupport::TempDir dir("pinned");
    for (const Pinned& p : kPinned) {
        SCOPED_TRACE(p.script);
        const std::string dumpFile = dir.file("dump.json");
        std::remove(dumpFile.c_str());
        std::ostringstream args;
        args << "--headless --seed " << p.seed << " --frames " << p.frames << " --input '"
             << BUNSTACK_ASSETS_DIR << "/../" << p.script << "' --prefs '"
             << dir.file(std::to_string(p.seed) + p.scene + ".sqlite") << "' --dump '" << dumpFile
             << "'";
        if (*p.scene) args << " --scene '" << p.scene << "'";
        const auto r = testsupport::runProgram(args.str());
        ASSERT_EQ(r.code, 0) << r.out;
        std::ifstream in(dumpFile, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const auto dump = nlohmann::json::parse(bytes, nullptr, false);
        ASSERT_FALSE(dump.is_discarded()) << "the dump is not JSON";
        const std::string money = hudText(dump, "Hud/MoneyText");
        const std::string clock = hudText(dump, "Hud/TimeText");
        const std::uint64_t hash = fnv1a(bytes);
        EXPECT_EQ(money, p.money);
        EXPECT_EQ(clock, p.clock);
        EXPECT_EQ(hash, p.dumpHash) << "the closing dump changed; now {\"" << p.script << "\", \""
                                    << p.scene << "\", " << p.seed << ", " << p.frames << ", \""
                                    << money << "\", \"" << clock << "\", " << hash << "ull}";
    }
}

}  // namespace

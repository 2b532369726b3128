// The bot reads the screen through the fields the behaviours declare: a field it cannot read
// stops it with a line naming the class and the field, instead of a guess it would play on.
#include <gtest/gtest.h>

#include <string>

#include "bot/SceneReader.h"
#include "kitchen/GrillController.h"
#include "platform/Engine.h"

namespace {

using bunstack::bot::SceneReader;

struct Grill {
    platform::Engine engine;
    SceneReader reader{engine};
    bunstack::GrillController& grill =
        engine.createObject("Grill").addBehaviour<bunstack::GrillController>();
};

TEST(SceneReader, ADeclaredFieldOfItsKindReadsAndLeavesNoProblem) {
    Grill g;
    g.grill.isEmpty = false;
    EXPECT_FALSE(g.reader.declared<bool>(g.grill, "isEmpty"));
    EXPECT_EQ(g.reader.problem(), "");
}

TEST(SceneReader, AFieldItCannotReadIsTheProblemItStopsOn) {
    struct Case {
        const char* what;
        std::string (*read)(Grill&);
        const char* problem;
    };
    const Case cases[] = {
        {"not declared",
         [](Grill& g) { return std::to_string(g.reader.declared<bool>(g.grill, "isOnSeat")); },
         "cannot read GrillController.isOnSeat: the class declares no such field"},
        {"another kind",
         [](Grill& g) { return std::to_string(g.reader.declared<int>(g.grill, "isWarm")); },
         "cannot read GrillController.isWarm: not a whole number"},
        {"not a list",
         [](Grill& g) {
             return std::to_string(g.reader.declared<std::vector<int>>(g.grill, "isWarm").size());
         },
         "cannot read GrillController.isWarm: not a list of whole numbers"},
    };
    for (const Case& c : cases) {
        Grill g;
        EXPECT_EQ(c.read(g), "0") << c.what << ": reads as nothing";
        EXPECT_EQ(g.reader.problem(), c.problem) << c.what;
        g.reader.declared<bool>(g.grill, "alsoMissing");
        EXPECT_EQ(g.reader.problem(), c.problem) << c.what << ": the first problem is kept";
    }
}

}  // namespace

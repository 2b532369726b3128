// Effects placed on objects that cannot carry them are refused when the scene loads.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "roster/GameBehaviours.h"
#include "support/SceneFolder.h"

namespace {

// Loads small scenes whose effect behaviours sit on unsuitable objects and checks that each is
// refused with an error naming the object and field, then checks that the game's own effect files
// pass. Both tests write a build list into a scene folder and register the game's behaviours with
// the engine before anything is loaded, so that the type names in the scenes are known.
TEST(EffectsSceneDataTest, AnEffectWithoutItsComponentIsNamedInOneLine) {
    struct Case {
        const char* object;
        const char* expected;
    };
    // The last two rows each break one half of the same rule: Elsewhere has a text but is no child
    // of Amount, and Blank is a child but has no text.
    const std::vector<Case> cases = {
        {R"({"name": "Bare", "behaviours": [{"type": "TextMeshController"}]})",
         R"(scenes/main.json: object "Bare", field "TextMeshController.myText": the object has no text)"},
        {R"({"name": "Bare", "text": {"text": "x"}, "behaviours": [{"type": "TextureScroller"}]})",
         R"(scenes/main.json: object "Bare", field "TextureScroller.damper": the object has no renderer)"},
        // The line beneath an amount rises and grows with it only as its child.
        {R"({"name": "Amount", "text": {"text": ""}, "behaviours": [{"type": "TextMeshController",
             "fields": {"breakdownLine": {"ref": "Elsewhere"}}}]}, {"name": "Elsewhere", "text": {}})",
         R"(scenes/main.json: object "Amount", field "TextMeshController.breakdownLine": must name a child of the text with a text of its own)"},
        {R"({"name": "Amount", "text": {"text": ""}, "behaviours": [{"type": "TextMeshController",
             "fields": {"breakdownLine": {"ref": "Amount/Blank"}}}], "children": [{"name": "Blank"}]})",
         R"(field "TextMeshController.breakdownLine": must name a child of the text with a text of its own)"},
    };
    // Folder and engine are new for each case, so nothing from an earlier scene can affect the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        testsupport::SceneFolder assets;
        assets.write("build.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"}]})");
        assets.write("scenes/main.json", std::string(R"({"objects": [)") + c.object + "]}");
        platform::Engine engine;
        bunstack::registerGameBehaviours(engine.registry());
        const std::string error = assets.load(engine, "Main");
        // Looked for as a part of the message, so a row may leave out the file and object, as the
        // last one does.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // A refused scene must not leave some of its objects behind.
        EXPECT_TRUE(engine.liveObjects().empty());
    }
}

TEST(EffectsSceneDataTest, TheGamesEffectFilesLoad) {
    testsupport::SceneFolder assets;
    assets.copyFromGame("templates/effects.json");
    assets.copyFromGame("scenes/loading.json");
    // Lists just the two files copied above, so the check does not depend on the rest of the
    // game's data.
    assets.write("build.json", R"({"scenes": [{"name": "Loading", "file": "scenes/loading.json"}],
                                  "templates": ["templates/effects.json"]})");
    platform::Engine engine;
    bunstack::registerGameBehaviours(engine.registry());
    // An empty string means the folder opened without an error.
    ASSERT_EQ(assets.open(engine), "");
    std::string error;
    EXPECT_TRUE(assets.library().validateAll(engine, error)) << error;
    EXPECT_NE(engine.findTemplate("FloatingMoneyText"), nullptr);
}

}  // namespace

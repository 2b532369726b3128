// Scene data binding a button to a behaviour's operation: only declared operations, refused at
// load with one line, and never a call into an object that is gone.
#include <gtest/gtest.h>

#include "platform/BoundOperation.h"
#include "platform/Engine.h"
#include "support/SceneFolder.h"

using namespace platform;

namespace {

class Lamp : public Behaviour {
public:
    static void describe(TypeBuilder<Lamp>& t) {
        t.name("Lamp").buttonOperation("switchOn", &Lamp::switchOn).hostCallable("dim", &Lamp::dim);
    }
    void switchOn() { ++switched; }
    void dim() {}
    // Public, but no button may call it.
    void smash() { ++smashed; }
    int switched = 0;
    int smashed = 0;
};

class Switch : public Behaviour {
public:
    static void describe(TypeBuilder<Switch>& t) {
        t.name("Switch").field("operation", &Switch::operation);
    }
    BoundOperation operation;
};

class BoundOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.registry().add<Lamp>();
        engine.registry().add<Switch>();
        folder.write("build.json", R"({"scenes": [{"name": "Room", "file": "scenes/room.json"}]})");
    }

    // Loads a room with a lamp and a switch whose operation is `operation`; "" or the error.
    std::string load(const std::string& operation) {
        folder.write("scenes/room.json", R"({"objects": [
            {"name": "Lamp", "behaviours": [{"type": "Lamp"}]},
            {"name": "Shelf"},
            {"name": "Switch", "behaviours": [{"type": "Switch", "fields": {"operation": )" +
                                             operation + "}}]}]}");
        return folder.load(engine, "Room");
    }
    Switch& theSwitch() { return *engine.findByName("Switch")->getBehaviour<Switch>(); }
    Lamp& lamp() { return *engine.findByName("Lamp")->getBehaviour<Lamp>(); }

    testsupport::SceneFolder folder;
    Engine engine;
};

TEST_F(BoundOperationTest, DeclaredOperationIsCalledOnItsObject) {
    ASSERT_EQ(load(R"({"ref": "Lamp", "call": "Lamp.switchOn"})"), "");
    EXPECT_TRUE(theSwitch().operation.invoke());
    EXPECT_TRUE(theSwitch().operation.invoke());
    EXPECT_EQ(lamp().switched, 2);
    EXPECT_EQ(lamp().smashed, 0);
}

TEST_F(BoundOperationTest, AnythingUndeclaredIsRefusedInOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"ref": "Lamp", "call": "Lamp.smash"})", "Lamp offers no operation 'smash' to buttons"},
        {R"({"ref": "Lamp", "call": "Lamp.dim"})", "Lamp offers no operation 'dim' to buttons"},
        {R"({"ref": "Lamp", "call": "Lamp.switchon"})",
         "Lamp offers no operation 'switchon' to buttons"},
        {R"({"ref": "Shelf", "call": "Lamp.switchOn"})", "\"Shelf\" carries no Lamp"},
        {R"({"ref": "Attic", "call": "Lamp.switchOn"})", "no object \"Attic\" in the scene"},
        {R"({"ref": "Lamp", "call": "switchOn"})",
         "call: expected \"Behaviour.operation\", got 'switchOn'"},
        {R"({"ref": "Lamp"})", "expected a button operation"},
        {R"("Lamp.switchOn")", "expected a button operation"},
    };
    for (const auto& [operation, problem] : cases) {
        SCOPED_TRACE(operation);
        const std::string error = load(operation);
        EXPECT_EQ(
            error.rfind("scenes/room.json: object \"Switch\", field \"Switch.operation\": ", 0), 0u)
            << error;
        EXPECT_NE(error.find(problem), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST_F(BoundOperationTest, GoneTargetIsNotCalled) {
    ASSERT_EQ(load(R"({"ref": "Lamp", "call": "Lamp.switchOn"})"), "");
    const BoundOperation bound = theSwitch().operation;
    engine.destroy(engine.findByName("Lamp"));
    EXPECT_FALSE(bound.invoke()) << "destroyed, not yet freed";
    engine.step(0.02);
    EXPECT_FALSE(bound.invoke()) << "freed";
}

}  // namespace

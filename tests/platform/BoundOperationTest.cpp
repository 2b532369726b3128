// Scene data binding a button to a behaviour's operation: only declared operations, refused at
// load with one line, and never a call into an object that is gone.
#include <gtest/gtest.h>

#include "platform/BoundOperation.h"
#include "platform/ButtonTable.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "support/SceneFolder.h"

using namespace platform;

namespace {

// Checks how text in a scene file becomes an action a button can call, and how bad text is refused
// during the load. Small behaviours declare their operations in describe, the fixture registers
// them with the engine, and a helper splices one JSON fragment into a room, loads it and returns
// the error, empty on success. Registration in SetUp must come before a load, because the room
// names these types. The first tests cover a single operation held in a field; the later ones
// inherit the fixture and cover a table that picks an entry for a given button.
class Lamp : public Behaviour {
public:
    static void describe(TypeBuilder<Lamp>& t) {
        // dim is declared too, but through hostCallable, so a button asking for it is refused just
        // like the undeclared smash.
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
        // The argument goes in as raw JSON, so a case can pass an object, a bare string or an
        // object with a key left out. Shelf has no behaviours, which makes it a target that exists
        // but carries no Lamp.
        folder.write("scenes/room.json", R"({"objects": [
            {"name": "Lamp", "behaviours": [{"type": "Lamp"}]},
            {"name": "Shelf"},
            {"name": "Switch", "behaviours": [{"type": "Switch", "fields": {"operation": )" +
                                             operation + "}}]}]}");
        return folder.load(engine, "Room");
    }
    // Both lookups are dereferenced unchecked, so call this only after a load that returned an
    // empty string.
    Switch& theSwitch() { return *engine.findByName("Switch")->getBehaviour<Switch>(); }
    Lamp& lamp() { return *engine.findByName("Lamp")->getBehaviour<Lamp>(); }

    testsupport::SceneFolder folder;
    Engine engine;
};

TEST_F(BoundOperationTest, DeclaredOperationIsCalledOnItsObject) {
    ASSERT_EQ(load(R"({"ref": "Lamp", "call": "Lamp.switchOn"})"), "");
    // invoke reports whether the call was made. Calling twice and expecting a count of 2 shows
    // that a binding is not used up by its first call.
    EXPECT_TRUE(theSwitch().operation.invoke());
    EXPECT_TRUE(theSwitch().operation.invoke());
    EXPECT_EQ(lamp().switched, 2);
    EXPECT_EQ(lamp().smashed, 0);
}

// The cases fail at different points: the operation's name (matched by exact case), the behaviour
// on the target, the target itself, the dotted form of the call, and the shape of the JSON value.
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
        // rfind from position 0 can match only at the very start, so the message must open with
        // the file, object and field before it states the problem.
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
    // The object outlives destroy until the next step, so the two checks see different states:
    // first marked as destroyed, then freed. The copied binding must notice both by itself.
    engine.destroy(engine.findByName("Lamp"));
    EXPECT_FALSE(bound.invoke()) << "destroyed, not yet freed";
    engine.step(0.02);
    EXPECT_FALSE(bound.invoke()) << "freed";
}

// A screen's table of buttons: each entry binds a button (or a tag) to an operation that a
// behaviour on the screen's own object declares; anything else is refused at load in one line.
class Panel : public Behaviour {
public:
    // The check hands the table the panel's own object, because an entry's behaviour is looked up
    // on the screen and not on the button that was tapped.
    static void describe(TypeBuilder<Panel>& t) {
        t.name("Panel")
            .field("buttons", &Panel::buttons)
            .buttonOperation("ring", &Panel::ring)
            .check([](const Panel& p) { return p.buttons.check("buttons", p.gameObject()); });
    }
    // co_return makes this a coroutine, yet the test reads rungBy straight after invoke with no
    // engine step between, so the push has to happen before invoke returns. An empty reference is
    // recorded as an empty name.
    Sequence ring(ObjectRef button) {
        rungBy.push_back(button ? button->name : "");
        co_return;
    }
    ButtonTable buttons;
    std::vector<std::string> rungBy;
};

class ButtonTableTest : public BoundOperationTest {
protected:
    void SetUp() override {
        BoundOperationTest::SetUp();
        engine.registry().add<Panel>();
    }
    // Screen carries both a Lamp and a Panel, so entries may call either. Knob and Card have
    // colliders and Shelf has none; only Card is tagged.
    std::string loadPanel(const std::string& buttons) {
        folder.write("scenes/room.json", R"({"objects": [
            {"name": "Screen", "behaviours": [{"type": "Lamp"},
                {"type": "Panel", "fields": {"buttons": )" +
                                             buttons + R"(}}]},
            {"name": "Knob", "collider": {}},
            {"name": "Card", "tag": "card", "collider": {}},
            {"name": "Shelf"}]})");
        return folder.load(engine, "Room");
    }
    GameObject& named(const char* name) { return *engine.findByName(name); }
};

TEST_F(ButtonTableTest, FirstEntryThatMatchesCallsItsOperationWithTheButton) {
    ASSERT_EQ(loadPanel(R"([{"tag": "card", "call": "Panel.ring"},
                            {"ref": "Knob", "call": "Lamp.switchOn"},
                            {"ref": "Card", "call": "Lamp.switchOn"}])"),
              "");
    GameObject& screen = named("Screen");
    const ButtonTable& table = screen.getBehaviour<Panel>()->buttons;
    // Knob lacks the tag, so it skips entry 0 and takes entry 1, which switches the lamp once.
    // Card matches entry 0 by its tag and rings the panel; entry 2 also names Card but is not
    // reached, so switched stays at 1.
    for (const char* name : {"Knob", "Card"}) {
        const ButtonBinding* entry = table.choose(named(name));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(ButtonTable::invoke(screen, *entry, named(name).ref()));
    }
    EXPECT_EQ(table.choose(named("Shelf")), nullptr);
    EXPECT_EQ(screen.getBehaviour<Lamp>()->switched, 1) << "the tag was listed first for Card";
    EXPECT_EQ(screen.getBehaviour<Panel>()->rungBy, std::vector<std::string>{"Card"});
}

TEST_F(ButtonTableTest, AnythingUndeclaredIsRefusedInOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"ref": "Knob", "call": "Lamp.smash"}])",
         "entry 0: no behaviour on \"Screen\" offers Lamp.smash to buttons"},
        {R"([{"ref": "Knob", "call": "Switch.switchOn"}])",
         "no behaviour on \"Screen\" offers Switch.switchOn"},
        {R"([{"tag": "card", "call": "Panel.ring"}, {"ref": "Attic", "call": "Panel.ring"}])",
         "entry 1: no object \"Attic\" in the scene"},
        {R"([{"ref": "Shelf", "call": "Panel.ring"}])", "\"Shelf\" has no collider to tap"},
        {R"([{"call": "Panel.ring"}])", "entry 0: expected {\"ref\" or \"tag\", \"call\"}"},
        {R"([{"ref": "Knob", "tag": "card", "call": "Panel.ring"}])", "expected {\"ref\" or"},
        // Two keys, one of them misspelt: neither a button nor a tag is named.
        {R"([{"rf": "Knob", "call": "Panel.ring"}])", "entry 0: expected {\"ref\" or"},
        {R"([{"tag": "card", "cal": "Panel.ring"}])", "entry 0: expected {\"ref\" or"},
        {R"([{"ref": "Knob", "tag": "card"}])", "entry 0: expected {\"ref\" or"},
        {R"([{"ref": "Knob", "call": "ring"}])", "expected \"Behaviour.operation\""},
        {R"({"ref": "Knob", "call": "Panel.ring"})", "expected a list of buttons"},
    };
    // Each pass rewrites the same room file and loads it again into the same engine, so a case
    // must not depend on what an earlier one left behind.
    for (const auto& [buttons, problem] : cases) {
        SCOPED_TRACE(buttons);
        const std::string error = loadPanel(buttons);
        EXPECT_EQ(error.rfind("scenes/room.json: object \"Screen\", field \"Panel.buttons\": ", 0),
                  0u)
            << error;
        EXPECT_NE(error.find(problem), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace

// Scene files: loading, references, and refusals that name file, object and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/SceneLibrary.h"
#include "support/TempDir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A list inside a list inside a list..., far past any depth the loader takes.
const std::string kDeepList = std::string(100000, '[') + std::string(100000, ']');

// Wraps raw JSON members in the smallest scene that reaches a Seat's fields: one object "A" with
// one Seat. The text goes in as it stands, without braces or escaping, so a case can put in
// numbers or nesting that a JSON writer would refuse. Errors then carry the path
// objects[0].behaviours[0].fields, or object "A", field "Seat...".
std::string seatWith(const std::string& fields) {
    return R"({"objects": [{"name": "A", "behaviours": [{"type": "Seat", "fields": {)" + fields +
           "}}]}]}";
}

// Objects each the only child of the one before: "L/L/L/...".
std::string nestedChildren(int levels) {
    // The innermost object comes first, and each turn of the loop wraps one more parent round it.
    // With levels at 1 or less the loop does not run and a single object without children is left.
    std::string node = R"({"name": "L"})";
    for (int i = 1; i < levels; ++i)
        node = R"({"name": "L", "children": [)" + node + "]}";
    // For 18 levels this makes 18 objects with 17 "children" lists between them, one past the
    // limit of 16. The JSON itself is then 2 + 18 + 17 = 37 deep, still under the general limit of
    // 64, so it is the children limit that has to speak up.
    return R"({"objects": [)" + node + "]}";
}

// A behaviour with one field of each kind the cases need: number, integer, single reference, list
// of references, list of flags, list of materials and sound clip. The field names given in
// describe() are the ones the scene texts and the expected error lines use, so renaming one means
// changing those texts too.
class Seat : public Behaviour {
public:
    static void describe(TypeBuilder<Seat>& t) {
        // Marking "customers" as copied at creation is what lets the loader look for templates
        // that copy each other without end. It goes by this mark and not by what create() does,
        // since create() here copies nothing. Echo listing Echo, or Hen listing Egg whose Shell
        // lists Hen, is refused because of it.
        t.name("Seat")
            .field("patience", &Seat::patience)
            .field("customers", &Seat::customers)
            .field("anchor", &Seat::anchor)
            .field("free", &Seat::free)
            .field("moods", &Seat::moods)
            .field("sfx", &Seat::sfx)
            .field("price", &Seat::price)
            .copiesAtCreation("customers")
            .check([](const Seat& s) -> std::optional<FieldProblem> {
                // A value can have the right type and still be refused here: patience 0 is a fine
                // number, yet it gives "Seat.patience": must be above 0. The problem names the
                // bare field, and the error line puts the class name in front.
                if (s.patience <= 0) return FieldProblem{"patience", "must be above 0"};
                return std::nullopt;
            });
    }
    // The starting value must itself pass the check above, because a Seat whose data leaves
    // patience out, such as the one in Guest, keeps 30.
    float patience = 30;
    // The data fills this with entries like {"template": "Guest"}, so each one refers to a
    // template to copy and not to an object in the scene.
    std::vector<ObjectRef> customers;
    // The data fills this with {"ref": "Counter/Seat1"}, a path of names from the top of the
    // scene, or from the template's own root when the Seat sits in a template.
    ObjectRef anchor;
    std::vector<bool> free;
    std::vector<Material> moods;
    SoundClip sfx;
    // The integer cases aim at this type's limits: -2147483649 is one below the smallest 32-bit
    // int, and 18446744073709551615 is the largest unsigned 64-bit value. Both must be refused
    // rather than wrapped round into some other price.
    int price = 0;
    // Left out of describe() so that scene data cannot set it; only create() does.
    bool createdWithAnchor = false;
    // Records whether the anchor was already resolved when creation ran. Were create() called
    // before the references are filled in, this would stay false and the first test would fail.
    void create() override { createdWithAnchor = static_cast<bool>(anchor); }
};

// A till has no price of its own: the data must give it one.
class Till : public Behaviour {
public:
    static void describe(TypeBuilder<Till>& t) {
        // A required field has to appear in the data even though the member below has an initial
        // value. "open" is an ordinary field and may be left out, so giving only "open": false
        // still fails, with "Till.price": not given.
        t.name("Till").required("price", &Till::price).field("open", &Till::open);
    }
    int price = 0;
    bool open = true;
};

// Gives each test its own temporary assets folder, engine and library. SetUp() writes everything
// but scenes/main.json; load() adds that file and goes through the whole start-up. Tests change
// the set-up by overwriting or removing files with the same relative names, before load() for the
// build list and the templates.
class SceneLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders have to exist before the first write(), since an output stream creates files
        // but no folders.
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "art");
        // Scene data names a picture without folder or ending, so "counter" stands for
        // art/counter.svg. These three are all the art there is, which is why "countr" and "c" are
        // refused in the cases below.
        for (const char* picture : {"counter", "a", "b"})
            write(std::string("art/") + picture + ".svg", "<svg/>");
        // Behaviour types must be registered before a scene is loaded, as the "type" texts are
        // looked up by the name given in describe(). "Nobody" and "Nope" fail because nothing
        // registers them.
        engine.registry().add<Seat>();
        engine.registry().add<Till>();
        // Makes "coin" the one known clip; a Seat whose sfx is "boom" is refused against this
        // list.
        engine.sound().setClipLengths({{"coin", 0.3f}});
        // The order matters to the tests: "Other" is entry 1, and the validation test expects its
        // missing file to be reported as scenes[1].file.
        write("build.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"},
                                           {"name": "Other", "file": "scenes/other.json"}],
                               "templates": ["shared.json"]})");
        // The anchor's path starts with the template's own name and points at a grandchild inside
        // it. That gives the first test a reference which has to be moved over to the copy when
        // Guest is instantiated.
        write("shared.json", R"({"templates": [
            {"name": "Guest", "tag": "customer", "children": [{"name": "Bubble",
              "children": [{"name": "Anchor"}]}],
             "behaviours": [{"type": "Seat", "fields": {"anchor": {"ref": "Guest/Bubble/Anchor"}}}]}
        ]})");
        // A valid scene with the required single object, so that only the tests that replace or
        // remove this file see "Other" fail.
        write("scenes/other.json", R"({"objects": [{"name": "Floor"}]})");
    }
    void write(const std::string& name, const std::string& text) {
        // Opening the stream empties an existing file, so a second write replaces the first. The
        // stream is a temporary that closes at the end of the statement, which puts the text on
        // disk before the loader opens the file.
        std::ofstream(dir / name) << text;
    }
    // Opens the library and loads "Main"; returns the error line ("" on success).
    std::string load(const std::string& mainScene) {
        write("scenes/main.json", mainScene);
        std::string error;
        // The library is opened afresh on each call, so a build.json that a test has just
        // rewritten is the one that counts. A null result means the list itself was refused, and
        // the reason is in error.
        library = SceneLibrary::open(dir.string(), error);
        if (!library) return error;
        // The engine finds scenes by name through this source, so it has to be set before "Main"
        // is asked for.
        engine.setSceneSource(library.get());
        // Shared templates go in before the scene, because the scene's fields may refer to them,
        // as {"template": "Guest"} does. It also means a scene that defines its own "Guest" is
        // caught as a duplicate.
        if (!library->loadSharedTemplates(engine, error)) return error;
        if (!engine.loadSceneNow("Main", &error)) return error;
        return "";
    }
    // Must stay declared above dir: members are initialised in the order of declaration, and dir
    // is a reference obtained from this object.
    testsupport::TempDir temp;
    const fs::path& dir = temp.dir();
    Engine engine;
    std::unique_ptr<SceneLibrary> library;
};

// One scene that uses most features at once and must load without error, followed by a look at
// what each part became in the engine.
TEST_F(SceneLibraryTest, LoadsObjectsComponentsAndReferences) {
    // "Controller" refers to "Counter/Seat1", which comes later in the list and sits under an
    // inactive object. References can therefore be resolved only once all objects exist, and the
    // search must not skip inactive ones.
    const std::string error = load(R"({
      "camera": {"halfHeight": 6},
      "objects": [
        {"name": "Controller", "tag": "GameController", "position": [1, 2, 3],
         "renderer": {"texture": "counter", "color": [1, 0.5, 0.5, 1]}, "sound": {"clip": "coin"},
         "behaviours": [{"type": "Seat", "fields": {
            "customers": [{"template": "Guest"}], "anchor": {"ref": "Counter/Seat1"},
            "free": [true, false], "sfx": "coin",
            "moods": [{"color": [1, 1, 1, 1], "texture": "a"}, {"texture": "b"}]}}]},
        {"name": "Counter", "active": false, "children": [{"name": "Seat1", "position": [0, 1, 0]}]}
      ]})");
    // Stops the test here with the error line shown; the checks after it would mean nothing
    // without a loaded scene.
    ASSERT_EQ(error, "");
    EXPECT_EQ(engine.camera().halfHeight, 6.0f);
    GameObject* controller = engine.findWithTag("GameController");
    ASSERT_NE(controller, nullptr);
    auto* seat = controller->getBehaviour<Seat>();
    ASSERT_NE(seat, nullptr);
    EXPECT_TRUE(seat->createdWithAnchor);  // creation runs after every field is set
    EXPECT_EQ(seat->anchor->path(), "Counter/Seat1");
    EXPECT_EQ(seat->free, (std::vector<bool>{true, false}));
    ASSERT_EQ(seat->moods.size(), 2u);
    // The second mood gives a texture and no colour, so this also shows that a material may be
    // given in part.
    EXPECT_EQ(seat->moods[1].mainTexture.name, "b");
    ASSERT_EQ(seat->customers.size(), 1u);
    // The entry holds the template itself, which can be copied directly without looking it up by
    // name again.
    GameObject* guest = engine.instantiate(*seat->customers[0], {}, {});
    ASSERT_NE(guest, nullptr);
    // The copy's anchor must be the Anchor under the copy's own Bubble. If the reference were
    // carried over unchanged it would still point into the template, and this comparison of
    // addresses would fail.
    EXPECT_EQ(guest->getBehaviour<Seat>()->anchor.get(), guest->findChild("Bubble/Anchor"));
    EXPECT_EQ(controller->sound->clip.name, "coin");
}

// Runs each faulty scene through load() on the same engine. A row is a scene text and the start of
// its error line; to cover a new refusal, add a row.
TEST_F(SceneLibraryTest, BadFilesAreRefusedWithOneLineNamingFileObjectAndField) {
    // Two kinds of error line occur. Text that fails while being parsed starts with Scene "Main":
    // and gives a position such as objects[0].name, as no object is known yet. Faults found in
    // well-formed data start with the file and give the object's path, such as "A/B", and the
    // field.
    struct Case {
        std::string scene;
        std::string expected;  // how the error line starts
        std::string ending{};  // and how it ends, where the middle is long
    };
    // Some numbers sit at edges. 1e999 is too large for a double and fails in parsing, while 1e39
    // parses but exceeds a float's maximum of about 3.4e38. 3e38 fits a float and falls to the
    // camera's own range of 0.5 to 500. Scales [900, 1, 1] and [1, 900, 1] are each within 1000
    // and reach only 900 on any one axis, yet are refused, so the limit of 10000 is not taken axis
    // by axis: 900 times 900 is 810000.
    const Case cases[] = {
        {R"({"objects": [)", "Scene \"Main\": scenes/main.json: not valid JSON"},
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "Nobody"}]}]})",
         "scenes/main.json: object \"A\", field \"behaviours[0].type\": unknown behaviour "
         "'Nobody'"},
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "Seat", "fields": {"patiance": 3}}]}]})",
         "scenes/main.json: object \"A\", field \"Seat.patiance\": Seat has no such field"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "behaviours": [{"type": "Seat",
            "fields": {"patience": "long"}}]}]}]})",
         "scenes/main.json: object \"A/B\", field \"Seat.patience\": expected a number"},
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "Seat", "fields": {"anchor": {"ref": "Nope"}}}]}]})",
         "scenes/main.json: object \"A\", field \"Seat.anchor\": no object \"Nope\" in the scene"},
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "Seat", "fields": {"customers": [{"template": "Ghost"}]}}]}]})",
         "scenes/main.json: object \"A\", field \"Seat.customers\": entry 0: no template named "
         "'Ghost'"},
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "Seat", "fields": {"patience": 0}}]}]})",
         "scenes/main.json: object \"A\", field \"Seat.patience\": must be above 0"},
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "Seat", "fields": {"free": [1]}}]}]})",
         "scenes/main.json: object \"A\", field \"Seat.free\": entry 0: expected true or false"},
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "Seat", "fields": {"sfx": "boom"}}]}]})",
         "scenes/main.json: object \"A\", field \"Seat.sfx\": unknown sound clip 'boom'"},
        {R"({"objects": [{"name": "A", "renderer": {"mesh": "sphere"}}]})",
         "scenes/main.json: object \"A\", field \"renderer.mesh\": expected quad, plane or box"},
        {R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
         "scenes/main.json: object \"A\", field \"positon\": unknown key"},
        {R"({"objects": [{"tag": "x"}]})", "scenes/main.json: under \"/\": field \"name\""},
        // Numbers no field can hold.
        {seatWith(R"("price": 18446744073709551615)"),
         "scenes/main.json: object \"A\", field \"Seat.price\": integer 18446744073709551615 "
         "is out of range"},
        {seatWith(R"("price": -2147483649)"),
         "scenes/main.json: object \"A\", field \"Seat.price\": integer -2147483649 is out of "
         "range"},
        {seatWith(R"("price": 1e10)"),
         "scenes/main.json: object \"A\", field \"Seat.price\": integer 10000000000.0 is out of "
         "range"},
        {seatWith(R"("patience": 1e39)"),
         "scenes/main.json: object \"A\", field \"Seat.patience\": number 1e+39 is out of range"},
        {R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})",
         "scenes/main.json: object \"A\", field \"position\": number -1e+39 is out of range"},
        {R"({"objects": [{"name": "A", "text": {"size": 1e39}}]})",
         "scenes/main.json: object \"A\", field \"text.size\": number 1e+39 is out of range"},
        {seatWith(R"("free": [true], "price": 1e999)"),
         "Scene \"Main\": scenes/main.json: at objects[0].behaviours[0].fields.price: number "
         "1e999 is too large"},
        // Nesting past the stated depths.
        {seatWith(R"("moods": )" + kDeepList),
         "Scene \"Main\": scenes/main.json: at objects[0].behaviours[0].fields.moods[0][0]",
         "[0]: nested more than 64 deep"},
        {nestedChildren(18), "scenes/main.json: object \"L/L/L/L/",
         "\": children nest more than 16 deep"},
        // Keys nothing reads.
        {R"({"camera": {"halfHeight": 5, "zoom": 2}, "objects": [{"name": "Floor"}]})",
         "scenes/main.json: field \"camera.zoom\": unknown key"},
        // Numbers that load but that nothing on a screen can work with.
        {R"({"camera": {"halfHeight": 1e39}, "objects": [{"name": "Floor"}]})",
         "scenes/main.json: field \"camera.halfHeight\": expected a number from 0.5 to 500"},
        {R"({"camera": {"halfHeight": 0}, "objects": [{"name": "Floor"}]})",
         "scenes/main.json: field \"camera.halfHeight\": expected a number from 0.5 to 500"},
        {R"({"camera": {"halfHeight": 3e38}, "objects": [{"name": "Floor"}]})",
         "scenes/main.json: field \"camera.halfHeight\": expected a number from 0.5 to 500"},
        {R"({"camera": {"halfHeight": 0.01}, "objects": [{"name": "Floor"}]})",
         "scenes/main.json: field \"camera.halfHeight\": expected a number from 0.5 to 500"},
        {R"({"objects": [{"name": "A", "scale": [1e38, 1, 1]}]})",
         "scenes/main.json: object \"A\", field \"scale\": each axis must lie between -1000 and "
         "1000"},
        {R"({"objects": [{"name": "A", "scale": [900, 1, 1], "children": [{"name": "B",
            "scale": [1, 900, 1]}]}]})",
         "scenes/main.json: object \"A/B\", field \"scale\": with the scales of the objects "
         "above it, it grows beyond 10000"},
        {R"({"objects": [{"name": "A", "position": [0, 1e6, 0]}]})",
         "scenes/main.json: object \"A\", field \"position\": each axis must lie between -1000 "
         "and 1000"},
        {R"({"objects": [{"name": "A", "text": {"text": "big", "size": 400}}]})",
         "scenes/main.json: object \"A\", field \"text.size\": expected a size above 0 and at "
         "most 10"},
        {R"({"objects": [{"name": "A", "text": {"text": "none", "size": 0}}]})",
         "scenes/main.json: object \"A\", field \"text.size\": expected a size above 0 and at "
         "most 10"},
        {R"({"objects": [{"name": "A", "text": {"text": "big", "largeSize": 11}}]})",
         "scenes/main.json: object \"A\", field \"text.largeSize\": expected a size above 0 and "
         "at most 10"},
        {R"({"objects": [{"name": "A", "text": {"text": "none", "largeSize": -1}}]})",
         "scenes/main.json: object \"A\", field \"text.largeSize\": expected a size above 0 and "
         "at most 10"},
        // A screen with nothing on it would wait for ever.
        {"{}", "scenes/main.json: field \"objects\": a scene needs a list of at least one object"},
        {R"({"objects": []})",
         "scenes/main.json: field \"objects\": a scene needs a list of at least one object"},
        {R"({"camera": {"halfHeight": 5}, "templates": [{"name": "Lonely"}]})",
         "scenes/main.json: field \"objects\": a scene needs a list of at least one object"},
        {R"({"objects": [{"name": "A", "renderer": {"texture": "a", "shine": 1}}]})",
         "scenes/main.json: object \"A\", field \"renderer.shine\": unknown key"},
        // What reaches past the stage on a screen of another shape.
        {R"({"objects": [{"name": "A", "children": [{"name": "Coin", "anchor": "middle"}]}]})",
         "scenes/main.json: object \"A/Coin\", field \"anchor\": unknown anchor \"middle\": "
         "expected top-left, top, top-right, left, right, bottom-left, bottom or bottom-right"},
        {R"({"objects": [{"name": "A", "anchor": true}]})",
         "scenes/main.json: object \"A\", field \"anchor\": expected top-left, top"},
        {R"({"objects": [{"name": "Wall", "renderer": {"backdrop": ["left", "up"]}}]})",
         "scenes/main.json: object \"Wall\", field \"renderer.backdrop\": unknown side \"up\": "
         "expected left, right, top or bottom"},
        {R"({"objects": [{"name": "Wall", "renderer": {"backdrop": 1}}]})",
         "scenes/main.json: object \"Wall\", field \"renderer.backdrop\": expected true, false "
         "or a list of sides"},
        {R"({"objects": [{"name": "A", "sound": {"clip": "coin", "loop": true}}]})",
         "scenes/main.json: object \"A\", field \"sound.loop\": unknown key"},
        {R"({"objects": [{"name": "A", "tag": "x", "name": "B"}]})",
         "Scene \"Main\": scenes/main.json: at objects[0].name: key \"name\" is given twice"},
        // Names.
        {R"({"templates": [{"name": "T"}, {"name": "T"}], "objects": [{"name": "Floor"}]})",
         "scenes/main.json: object \"T\", field \"name\": template \"T\" is given twice"},
        {R"({"templates": [{"name": "Guest"}], "objects": [{"name": "Floor"}]})",
         "scenes/main.json: object \"Guest\", field \"name\": template \"Guest\" is given twice"},
        {R"({"objects": [{"name": "Counter", "children": [{"name": "Seat\n1"}]}]})",
         "scenes/main.json: under \"Counter\": field \"name\": a name has no line breaks"},
        {R"({"objects": [{"name": "A", "tag": "x\u001b[2J"}]})",
         "scenes/main.json: object \"A\", field \"tag\": a tag has no line breaks"},
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "No\nbody\u001b"}]}]})",
         "scenes/main.json: object \"A\", field \"behaviours[0].type\": unknown behaviour "
         "'No\\nbody\\x1b'"},
        {R"({"objects": [{"name": "Counter", "children": [{"name": "Seat"}, {"name": "Stool"},
            {"name": "Seat", "position": [2, 0, 0]}]}]})",
         "scenes/main.json: object \"Counter/Seat\", field \"name\": another object under "
         "\"Counter\" is named \"Seat\" too, and objects are found by name: give each its own"},
        {R"({"objects": [{"name": "Floor"}, {"name": "Floor"}]})",
         "scenes/main.json: object \"Floor\", field \"name\": another object at the top of the "
         "scene is named \"Floor\" too, and objects are found by name: give each its own"},
        // Colours past what a screen shows, scales that hide or turn over, colliders that
        // take no tap or every tap.
        {R"({"objects": [{"name": "A", "renderer": {"color": [1, 2, 0.5, 1]}}]})",
         "scenes/main.json: object \"A\", field \"renderer.color\": each component must lie "
         "between 0 and 1 (2 does not)"},
        {R"({"objects": [{"name": "A", "text": {"text": "x", "outline": [0, 0, 0, -0.5]}}]})",
         "scenes/main.json: object \"A\", field \"text.outline\": each component must lie "
         "between 0 and 1 (-0.5 does not)"},
        {seatWith(R"("moods": [{"color": [0.5, 0.5, 255]}])"),
         "scenes/main.json: object \"A\", field \"Seat.moods\": entry 0: color: each component "
         "must lie between 0 and 1 (255 does not)"},
        {R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})",
         "scenes/main.json: object \"A\", field \"scale\": each axis must be above 0 (at 0 the "
         "object and its taps vanish, below 0 it is drawn inside out)"},
        {R"({"objects": [{"name": "A", "scale": [-1, 1, 1]}]})",
         "scenes/main.json: object \"A\", field \"scale\": each axis must be above 0"},
        {R"({"objects": [{"name": "A", "collider": {"size": [1, -0.1, 1]}}]})",
         "scenes/main.json: object \"A\", field \"collider.size\": each axis must lie between 0 "
         "and 100 (a larger box would take the taps of the whole screen)"},
        {R"({"objects": [{"name": "A", "collider": {"size": [100.5, 1, 1]}}]})",
         "scenes/main.json: object \"A\", field \"collider.size\": each axis must lie between 0 "
         "and 100"},
        // Pictures the art folder does not have.
        {R"({"objects": [{"name": "A", "renderer": {"texture": "countr"}}]})",
         "scenes/main.json: object \"A\", field \"renderer.texture\": no picture \"countr\" in "
         "the art folder"},
        {R"({"objects": [{"name": "A", "renderer": {"texture": "../scenes/other.json"}}]})",
         "scenes/main.json: object \"A\", field \"renderer.texture\": no picture "
         "\"../scenes/other.json\" in the art folder"},
        {seatWith(R"("moods": [{"texture": "a"}, {"texture": "c"}])"),
         "scenes/main.json: object \"A\", field \"Seat.moods\": entry 1: texture: no picture "
         "\"c\" in the art folder"},
        // A field the class has no value of its own for.
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "Till"}]}]})",
         "scenes/main.json: object \"A\", field \"Till.price\": not given, and Till has no "
         "value of its own for it: the data must set it"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "behaviours": [{"type": "Till",
            "fields": {"open": false}}]}]}]})",
         "scenes/main.json: object \"A/B\", field \"Till.price\": not given"},
        // Templates whose copies copy each other in their creation, round and round.
        {R"({"templates": [{"name": "Echo", "behaviours": [{"type": "Seat",
            "fields": {"customers": [{"template": "Echo"}]}}]}], "objects": [{"name": "Floor"}]})",
         "scenes/main.json: object \"Echo\", field \"Seat.customers\": its template's copies "
         "would create copies without end (\"Echo\", which copies \"Echo\")"},
        {R"({"templates": [
            {"name": "Hen", "behaviours": [{"type": "Seat", "fields": {"customers": [{"template": "Guest"}, {"template": "Egg"}]}}]},
            {"name": "Egg", "children": [{"name": "Shell", "behaviours": [{"type": "Seat",
              "fields": {"customers": [{"template": "Hen"}]}}]}]}],
            "objects": [{"name": "Floor"}]})",
         "scenes/main.json: object \"Egg/Shell\", field \"Seat.customers\": its template's "
         "copies would create copies without end (\"Hen\", which copies \"Egg\", which copies "
         "\"Hen\")"},
    };
    for (const Case& c : cases) {
        // The deep-list case is over 200000 characters long, so the trace and the failure messages
        // show only the beginning.
        SCOPED_TRACE(c.scene.substr(0, 200));
        const std::string error = load(c.scene);
        // Searching backwards from position 0 can match only at position 0, so this is a "starts
        // with" check that does not scan the rest of a long line.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error.substr(0, 300);
        // A row that gives no ending passes here, since every string ends with an empty one.
        EXPECT_TRUE(error.ends_with(c.ending)) << error.substr(0, 300);
        // Names from the data may hold line breaks and are quoted in the message, so they must be
        // escaped: the behaviour type with a newline in it is expected back with a backslash and
        // an n.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_TRUE(engine.liveObjects().empty());  // nothing half-loaded
    }
}

// A scene change that fails must leave the old scene running and usable, and the reason must reach
// the log.
TEST_F(SceneLibraryTest, FailedLoadKeepsTheRunningScene) {
    ASSERT_EQ(load(R"({"objects": [{"name": "Keep", "tag": "k"}]})"), "");
    // The file is replaced after the library was opened, so the test relies on a scene's file
    // being read when the scene is loaded.
    write("scenes/other.json", R"({"objects": [{"name": "X", "behaviours": [{"type": "Nope"}]}]})");
    // This only asks for the change and succeeds because "Other" is listed; the broken contents
    // come to light in the step that follows, where no caller is waiting for an error text.
    ASSERT_TRUE(engine.loadScene("Other"));
    engine.step(0.02);
    EXPECT_NE(engine.findWithTag("k"), nullptr);
    EXPECT_EQ(engine.activeSceneName(), "Main");
    // With no error argument in a queued load, the log is where the reason can be found, and it
    // must be the last line there.
    EXPECT_NE(engine.log().lines().back().find("unknown behaviour 'Nope'"), std::string::npos);
}

TEST_F(SceneLibraryTest, ASceneCannotBorrowTheTemplatesOfTheSceneItReplaces) {
    ASSERT_EQ(load(R"({"templates": [{"name": "Local"}], "objects": [{"name": "Floor"}]})"), "");
    // "Local" belongs to "Main" and "Guest" is shared. Only entry 0 may be refused; the line would
    // look the same if "Guest" were lost too, as the first bad entry is the one reported.
    write("scenes/other.json", R"({"objects": [{"name": "A", "behaviours": [{"type": "Seat",
        "fields": {"customers": [{"template": "Local"}, {"template": "Guest"}]}}]}]})");
    std::string error;
    EXPECT_FALSE(engine.loadSceneNow("Other", &error));  // "Local" goes with "Main"
    EXPECT_EQ(error,
              "scenes/other.json: object \"A\", field \"Seat.customers\": entry 0: no "
              "template named 'Local'");
}

TEST_F(SceneLibraryTest, SceneWithoutAFileIsFoundAtValidation) {
    ASSERT_EQ(load(R"({"objects": [{"name": "Floor"}]})"), "");
    // Removed after a successful load of "Main", so the running scene is fine and only a check of
    // the whole list can notice the gap.
    fs::remove(dir / "scenes/other.json");
    std::string error;
    // Goes through the listed scenes without switching to them, and blames the entry in
    // build.json, since that is where the unreadable path is written.
    EXPECT_FALSE(library->validateAll(engine, error));
    EXPECT_EQ(error, "build.json: field \"scenes[1].file\": cannot read \"scenes/other.json\"");
}

// Calls open() directly, as a bad build list must be refused before an engine or a scene comes
// into play.
TEST_F(SceneLibraryTest, BuildListErrors) {
    // A sound entry to build on, so that each row has one fault. The file a.json is not written
    // anywhere, which means these refusals must come from the list's own text. "sounds" and
    // "extra" are keys the list does not know, yet the number and the nesting are reported first,
    // because parsing comes before the check of keys.
    const std::string a = R"({"name": "A", "file": "a.json"})";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"scenes": [)" + a + R"(, {"name": "A", "file": "b.json"}]})",
         "build.json: field \"scenes[1]\": scene \"A\" is listed twice"},
        {R"({"scenes": []})", "build.json: field \"scenes\": expected a non-empty list"},
        {R"({"scenes": [{"name": "A", "file": "a.json", "music": "m.ogg"}]})",
         "build.json: field \"scenes[0].music\": unknown key"},
        {R"({"scenes": [{"name": "A\tB", "file": "a.json"}]})",
         "build.json: field \"scenes[0].name\": a name has no line breaks"},
        {R"({"scenes": [{"name": "A", "file": "../../etc/passwd"}]})",
         "build.json: field \"scenes[0].file\": expected a path inside the assets folder"},
        {R"({"scenes": [)" + a + R"(], "templates": ["t.json", "u.json", "t.json"]})",
         "build.json: field \"templates[2]\": \"t.json\" is listed twice"},
        {R"({"scenes": [)" + a + R"(], "sounds": 1e999})",
         "build.json: at sounds: number 1e999 is too large"},
        {R"({"scenes": [)" + a + R"(], "extra": )" + kDeepList + "}",
         "build.json: at extra[0][0][0]"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.substr(0, 200));
        write("build.json", text);
        std::string error;
        // Failure is told in two ways at once: no library is returned, and error holds the line
        // checked below.
        EXPECT_EQ(SceneLibrary::open(dir.string(), error), nullptr);
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error.substr(0, 300);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST_F(SceneLibraryTest, AFileTheBuildListNamesThatCannotBeReadIsNamedWithTheList) {
    write("build.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"}],
                           "templates": ["shared.json", "spare.json"]})");
    EXPECT_EQ(load(R"({"objects": [{"name": "Floor"}]})"),
              "build.json: field \"templates[1]\": cannot read \"spare.json\"");
    // shared.json comes first in the list and is valid, yet its Guest must not remain after
    // spare.json fails: the shared templates are taken over together or not at all.
    EXPECT_EQ(engine.findTemplate("Guest"), nullptr);
}

TEST_F(SceneLibraryTest, SharedTemplateErrors) {
    // more.json comes second, so Guest is already known when it is read. That makes the first row
    // a duplicate across two files rather than within one.
    write("build.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"}],
                           "templates": ["shared.json", "more.json"]})");
    const std::pair<std::string, std::string> cases[] = {
        {R"({"templates": [{"name": "Guest"}]})",
         "more.json: object \"Guest\", field \"name\": template \"Guest\" is given twice"},
        {R"({"templates": [{"name": "Tray", "children": )" + kDeepList + "}]}",
         "more.json: at templates[0].children[0][0]"},
        {R"({"templates": [{"name": "Tray", "children": [{"name": "A"}, {"name": "B", "tag": 7}]}]})",
         "more.json: object \"Tray/B\", field \"tag\": expected a text"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.substr(0, 200));
        write("more.json", text);
        // The scene passed in is valid, so whatever error comes back must stem from the shared
        // templates, which load() takes in before the scene.
        EXPECT_EQ(load(R"({"objects": [{"name": "Floor"}]})").rfind(expected, 0), 0u);
        EXPECT_EQ(engine.findTemplate("Guest"), nullptr);  // nothing of a failed load is kept
    }
}

}  // namespace

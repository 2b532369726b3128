// Kitchen data a game cannot work with is refused at load with one line naming the file, the
// object and the field; the shipped kitchen is laid out so that every press finds its object.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kitchen/IngredientsController.h"
#include "platform/GameObject.h"
#include "support/GameWorld.h"
#include "support/ShippedGame.h"

using namespace bunstack;
using namespace bunstack::testing;
using nlohmann::json;

namespace {

// The smallest kitchen the loader takes, and the base for every refusal case below. PattyBox has
// factoryID 2, which counts from 1 and so picks the second entry, Patty; since it needs
// processing, Patty's three looks matter. NoMover is used by nothing here and waits for the case
// that puts it into the ingredient list. The cases reach values by array position, so keep the
// order of the templates and objects.
json kitchenScene() {
    return json::parse(R"({
      "templates": [
        {"name": "Bun", "renderer": {"mesh": "plane"}, "collider": {"mesh": true},
         "behaviours": [{"type": "ProductMover"}]},
        {"name": "Patty", "renderer": {"mesh": "plane"}, "collider": {"mesh": true},
         "behaviours": [{"type": "ProductMover", "fields": {
           "beforeAfterMat": [{"texture": "raw"}, {"texture": "cooked"}, {"texture": "burnt"}]}}]},
        {"name": "NoMover", "renderer": {}}
      ],
      "objects": [
        {"name": "PattyBox", "tag": "ingredient", "collider": {}, "behaviours": [
          {"type": "IngredientsController", "fields": {"factoryID": 2, "needsProcess": true,
           "itemPick": null,
           "ingredientsArray": [{"template": "Bun"}, {"template": "Patty"}]}}]},
        {"name": "Grill", "tag": "grill", "renderer": {}, "children": [{"name": "Light", "renderer": {}}],
         "behaviours": [{"type": "GrillController", "fields": {"lightGO": {"ref": "Grill/Light"},
           "statusMat": [{}, {}, {}], "frySfx": null, "readySfx": null, "overburnSfx": null}}]},
        {"name": "Bin", "tag": "trashbin", "renderer": {}, "behaviours": [
          {"type": "TrashBinController", "fields": {"state": ["closed", "open"], "deleteSfx": null}}]}
      ]
    })");
}

}  // namespace

// Loads the good kitchen once, then reloads it with a single value changed per case, and checks
// that the returned error names the file, the object and the field.
TEST(KitchenSceneData, UnusableKitchenDataIsRefused) {
    {
        // The unchanged kitchen must load with an empty error first; otherwise a case below could
        // be refused for a reason that has nothing to do with its changed value.
        GameWorld world;
        testsupport::SceneFolder folder("kitchen");
        ASSERT_EQ(folder.loadGame(world.engine, kitchenScene()), "");
    }
    // JSON pointers go by index: object 0 is PattyBox, 1 the Grill, 2 the Bin, and template 1 is
    // Patty.
    const std::string box = "/objects/0/behaviours/0/fields";
    const struct {
        const char* what;
        std::string pointer;
        json value;
        const char* object;
        const char* field;
    } cases[] = {
        {"ingredient ID 0", box + "/factoryID", 0, "PattyBox", "IngredientsController.factoryID"},
        {"an ID past the list", box + "/factoryID", 3, "PattyBox",
         "IngredientsController.factoryID"},
        {"a template that cannot be dragged",
         box + "/ingredientsArray/1",
         {{"template", "NoMover"}},
         "PattyBox",
         "IngredientsController.ingredientsArray"},
        {"a raw one without its burnt look", "/templates/1/behaviours/0/fields/beforeAfterMat",
         json::array({json::object(), json::object()}), "PattyBox",
         "IngredientsController.ingredientsArray"},
        {"a light with two looks", "/objects/1/behaviours/0/fields/statusMat",
         json::array({json::object(), json::object()}), "Grill", "GrillController.statusMat"},
        {"no light", "/objects/1/behaviours/0/fields/lightGO", nullptr, "Grill",
         "GrillController.lightGO"},
        {"a bin with one door", "/objects/2/behaviours/0/fields/state", json::array({"closed"}),
         "Bin", "TrashBinController.state"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world and folder for each case, so nothing loaded by one case reaches the next.
        GameWorld world;
        testsupport::SceneFolder folder("kitchen");
        json scene = kitchenScene();
        // Writing through a pointer adds a missing key instead of failing, so a misspelt field
        // name would leave the good value in place and test nothing.
        scene[json::json_pointer(c.pointer)] = c.value;
        const std::string error = folder.loadGame(world.engine, scene);
        EXPECT_NE(error.find("scenes/game.json"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("object \"") + c.object + "\""), std::string::npos)
            << error;
        EXPECT_NE(error.find(std::string("field \"") + c.field + "\""), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

namespace {

// A flat rectangle seen from the front. The comparisons are strict, so boxes that only share an
// edge, one ending at x = 1 and the next starting there, don't overlap.
struct Box {
    float left, right, bottom, top;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// Where a collider covers the screen, on the counter's plane.
Box screenBox(const GameObject& o) {
    // The object must have a collider: it is dereferenced without a test.
    const auto& c = *o.collider;
    const platform::Mat4 m = o.localToWorld();
    // Starts inside out, so the first corner replaces all four sides.
    Box b{1e9f, -1e9f, 1e9f, -1e9f};
    for (float dx : {-0.5f, 0.5f}) {
        for (float dy : {-0.5f, 0.5f}) {
            // Corners lie half a size from the centre and go through the object's full transform,
            // so parents, scale and rotation count. With no transform, a 2 by 1 collider centred
            // on the origin gives -1 to 1 across and -0.5 to 0.5 up. A turned collider gets the
            // upright box around it, which is larger than itself.
            const Vec3 p = m.point(c.center.get() + Vec3{dx * c.size->x, dy * c.size->y, 0.0f});
            b = {std::min(b.left, p.x), std::max(b.right, p.x), std::min(b.bottom, p.y),
                 std::max(b.top, p.y)};
        }
    }
    return b;
}

}  // namespace

TEST(KitchenSceneData, OneDispenserPerIngredientOnTheWorktopEachPressFindingItsOwn) {
    testsupport::ShippedGame game;
    ASSERT_TRUE(game.open("Game-c#"));
    game.step();
    std::map<int, const GameObject*> byId;
    std::set<std::string> names;
    std::vector<const GameObject*> pressable;
    std::size_t ingredients = 0;
    for (const GameObject* o : game.engine.findAllWithTag("ingredient")) {
        const auto* d = o->getBehaviour<IngredientsController>();
        ASSERT_NE(d, nullptr) << o->name;
        // Each dispenser overwrites this, so the count compared after the loop is the last one's;
        // it relies on all of them carrying a list of the same length.
        ingredients = d->ingredientsArray.size();
        // emplace refuses a key already there, so a repeated ID shows up as false.
        EXPECT_TRUE(byId.emplace(d->factoryID, o).second) << "two make ID " << d->factoryID;
        EXPECT_TRUE(names.insert(o->name).second) << o->name;
        for (const auto& t : d->ingredientsArray)
            EXPECT_NE(t->name, o->name) << "a cooked ingredient would press as the dispenser";
        const Box b = screenBox(*o);
        EXPECT_GE(b.left, -8.6f) << o->name;
        EXPECT_LE(b.right, 2.9f) << o->name;
        // The height may lie between -3.9 and -3.3.
        EXPECT_NEAR(o->position().y, -3.6f, 0.3f) << o->name;
        EXPECT_FALSE(o->children().empty()) << o->name << " shows what it gives";
        pressable.push_back(o);
    }
    // With no ID repeated, equal counts leave no ingredient without its dispenser, given that IDs
    // outside the list are refused at load.
    EXPECT_EQ(byId.size(), ingredients) << "one dispenser per ingredient";
    for (const char* tag : {"serverPlate", "sideRequest", "candy", "buyMoreCandy"}) {
        for (const GameObject* o : game.engine.findAllWithTag(tag))
            if (o->collider) pressable.push_back(o);
    }
    // Starting j after i compares each pair once and no object with itself.
    for (std::size_t i = 0; i < pressable.size(); ++i) {
        for (std::size_t j = i + 1; j < pressable.size(); ++j) {
            EXPECT_FALSE(screenBox(*pressable[i]).overlaps(screenBox(*pressable[j])))
                << pressable[i]->name << " and " << pressable[j]->name;
        }
    }
    // Nothing on the grill's spot is in front of a patty laid there.
    const GameObject* grill = game.engine.findWithTag("grill");
    ASSERT_NE(grill, nullptr);
    // The seat comes from ProductMover's own function, so the check follows if the patty's place
    // on the grill is changed there.
    const Vec3 seat = ProductMover::grillSeat(grill->position());
    for (const GameObject* o : game.engine.liveObjects()) {
        // A hidden panel (the pause panel) takes no press until it shows.
        if (!o->collider || !o->collider->enabled || !o->activeInHierarchy()) continue;
        // Depth plays no part: a collider whose box holds the seat's x and y fails wherever it
        // stands in z, and the grill itself is not excepted.
        const Box b = screenBox(*o);
        const bool covers =
            b.left < seat.x && seat.x < b.right && b.bottom < seat.y && seat.y < b.top;
        EXPECT_FALSE(covers) << o->name << " would take the press meant for the patty";
    }
}

// A small restaurant built in code: a menu of ingredients, products and side requests, one
// customer look, and a game controller with texts, end panel and upgrades. Tests change the
// drafts (templates) before opening the game, so that creation sees their values.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "customers/CustomerController.h"
#include "customers/ProductManager.h"
#include "game/MainGameController.h"
#include "game/ShopUpgrade.h"
#include "kitchen/ProductMover.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"
#include "platform/SceneLibrary.h"
#include "roster/GameBehaviours.h"
#include "side_requests/SideRequestMover.h"
#include "support/SceneFolder.h"

namespace bunstack::testing {

using platform::GameObject;
using platform::Vec3;
using testsupport::SceneFolder;

constexpr double kStep = 0.02;  // the game scene's target rate
// The height and depth match those of the seats below, so a customer coming in from here has only
// x to cover.
const Vec3 kDoor{-11.0f, 0.8f, 0.2f};
const Vec3 kFacingRoom{0.0f, 180.0f, 0.0f};

// A field as the dump shows it; private state included.
inline nlohmann::json field(const platform::Behaviour& b, std::string_view name) {
    // The name is looked up among the fields the behaviour's type lists, which is how private
    // members are reached without friend access.
    const platform::Field* f = b.type().field(name);
    // An unknown name marks the test as failed but lets it run on. The null returned then looks
    // the same as an empty reference, so read the failure message first.
    if (!f) {
        ADD_FAILURE() << "no field " << name;
        return nullptr;
    }
    // JSON cannot hold an object, so a reference is written as the object's path, or as null when
    // it points at nothing.
    return f->save(b, [](const platform::ObjectRef& r) -> nlohmann::json {
        return r ? nlohmann::json(r->path()) : nlohmann::json(nullptr);
    });
}

// Writes a field the way a scene file would; private state included.
inline void setField(platform::Behaviour& b, std::string_view name, const nlohmann::json& value) {
    const platform::Field* f = b.type().field(name);
    // A fatal assertion leaves only this function, not the test that called it, so the test goes
    // on with the field unchanged.
    ASSERT_NE(f, nullptr) << name;
    // The loader answers with an error text, and an empty one means the value was accepted.
    ASSERT_EQ(f->load(b, value, platform::FieldLoadContext{}), "") << name;
}

// The ids count from 1 in the order the GameWorld constructor makes the ingredients: {1, 2, 3, 1}
// is Bun, Patty, Cheese, Bun.
struct Recipe {
    std::string name;
    int price;
    std::vector<int> ids;
};

// Works in two stages. The constructor fills the engine with templates, which a test may still
// change. Then openGame() or walkIn() makes live copies, and step() or stepUntil() moves time on.
// A change to a draft reaches only the copies made after it.
class GameWorld {
public:
    GameWorld() {
        registerGameBehaviours(engine.registry());
        // These names are the ones makeCustomer() and buildController() assign to their sound
        // fields. A new sound there needs a length here too.
        engine.sound().setClipLengths({{"coin", 0.3f},
                                       {"wrong", 0.3f},
                                       {"pop", 0.1f},
                                       {"time_up", 0.5f},
                                       {"win", 1.0f},
                                       {"lose", 1.0f}});
        // A fixed seed gives the same random draws on each run, so a test can rely on their
        // outcome.
        engine.random().setSeed(1);
        // The order matters, because the recipes below name ingredients by their place in this
        // list.
        for (const char* name : {"Bun", "Patty", "Cheese", "Lettuce"})
            ingredients.push_back(&makeIngredient(std::string("Ingredient-") + name));
        for (const Recipe& r :
             {Recipe{"Product-Plain", 100, {1, 2, 1}}, Recipe{"Product-Cheesy", 120, {1, 2, 3, 1}},
              Recipe{"Product-Green", 90, {1, 4, 1}}}) {
            products.push_back(&makeProduct(r));
        }
        // Cola has no looks, so it gets neither before-and-after materials nor a texture. Coffee
        // covers the other case, with two.
        sides.push_back(&makeSideRequest("SideRequest-Cola", {}));
        sides.push_back(&makeSideRequest("SideRequest-Coffee", {"coffee_empty", "coffee_full"}));
        // Made after the three lists are filled, because makeCustomer() copies them as they stand.
        // An ingredient, product or side request added later does not reach this guest by itself.
        guest = &makeCustomer("Guest");
        for (const auto& [item, tip] : {std::pair{1, 2}, {2, 5}, {3, 8}})
            upgrades.push_back(&makeUpgrade(item, tip));
    }

    // A shop upgrade as the upgrades file describes one.
    GameObject& makeUpgrade(int itemIndex, int tip) {
        GameObject& t = engine.createTemplate("ShopUpgrade-" + std::to_string(itemIndex));
        auto& u = t.addBehaviour<ShopUpgrade>();
        u.itemIndex = itemIndex;
        // The price follows from the index: item 3 costs 300.
        u.itemPrice = 100 * itemIndex;
        u.tip = tip;
        return t;
    }

    GameObject& makeIngredient(const std::string& name) {
        GameObject& t = engine.createTemplate(name);
        t.localScale = {0.05f, 0.01f, 0.02f};
        // The renderer is an optional part, so it has to be created before its mesh can be set.
        t.renderer.emplace();
        t.renderer->mesh = platform::Mesh::Plane;
        t.addBehaviour<ProductMover>();
        return t;
    }

    GameObject& makeProduct(const Recipe& r) {
        GameObject& t = engine.createTemplate(r.name);
        t.renderer.emplace();
        auto& p = t.addBehaviour<ProductManager>();
        p.price = r.price;
        p.ingredientsIDs = r.ids;
        // Kept equal to the length of the id list, so Product-Cheesy gets 4. A test that changes
        // one on a draft should change the other.
        p.totalIngredients = static_cast<int>(r.ids.size());
        return t;
    }

    GameObject& makeSideRequest(const std::string& name, const std::vector<std::string>& looks) {
        GameObject& t = engine.createTemplate(name);
        t.renderer.emplace();
        auto& mover = t.addBehaviour<SideRequestMover>();
        for (const auto& look : looks)
            mover.beforeAfterMat.push_back({{}, {look}, {}});
        // The request starts with its first look, coffee_empty for the coffee. The check matters
        // because front() on an empty vector is undefined.
        if (!looks.empty()) t.renderer->material.mainTexture = {looks.front()};
        return t;
    }

    // A customer look: body, bubble with order anchor and six icon places, patience bar.
    GameObject& makeCustomer(const std::string& name) {
        GameObject& root = engine.createTemplate(name);
        root.tag = "customer";
        root.renderer.emplace();
        root.addSound();
        GameObject& bubble = engine.createTemplate("Bubble", &root);
        bubble.localPosition = {0.0f, 2.0f, 0.3f};
        bubble.localScale = {0.95f, 0.95f, 0.95f};
        bubble.renderer.emplace();
        // A child of the bubble, so its position is relative to the bubble and it moves and scales
        // along with it.
        GameObject& anchor = engine.createTemplate("Anchor", &bubble);
        anchor.localPosition = {0.3f, 0.2f, 0.05f};
        GameObject& barBg = engine.createTemplate("BarBG", &root);
        barBg.localPosition = {1.0f, 0.0f, 0.2f};
        barBg.localScale = {0.8f, 0.2f, 1.0f};
        barBg.renderer.emplace();
        // Hangs under the background bar, so the scales multiply: the height comes to 0.2 * 0.7 =
        // 0.14, while the width stays the full 0.8.
        GameObject& barFg = engine.createTemplate("BarFG", &barBg);
        barFg.localScale = {1.0f, 0.7f, 1.0f};
        barFg.renderer.emplace();

        auto& c = root.addBehaviour<CustomerController>();
        c.positionDummy = &anchor;
        c.requestBubble = &bubble;
        c.patienceBarBG = &barBg;
        c.patienceBarFG = &barFg;
        // The places rise in steps of 0.2, from y = -0.5 for Place-1 to y = 0.5 for Place-6. Six
        // are more than the longest recipe above needs, which has four ingredients.
        for (int j = 0; j < 6; ++j) {
            GameObject& place = engine.createTemplate("Place-" + std::to_string(j + 1), &bubble);
            place.localPosition = {-0.9f, -0.5f + 0.2f * static_cast<float>(j), 0.05f};
            c.helperIngredientDummies.push_back(&place);
        }
        for (int m = 0; m < 4; ++m)
            c.customerMoods.push_back({{}, {"mood" + std::to_string(m)}, {}});
        // The pointers are copied in list order, so positions in the customer's lists agree with
        // those in this world's lists.
        for (GameObject* p : products)
            c.availableProducts.push_back(p);
        for (GameObject* i : ingredients)
            c.availableIngredients.push_back(i);
        for (GameObject* s : sides)
            c.availableSideReqs.push_back(s);
        c.orderIsOkSfx = {"coin"};
        c.orderIsNotOkSfx = {"wrong"};
        c.receivedSomethingGoodSfx = {"pop"};
        return root;
    }

    // Changes made here are seen by customers created afterwards, not by those already in the
    // room.
    CustomerController& guestDraft() { return *guest->getBehaviour<CustomerController>(); }

    // A customer straight from the door, seated at x as the game controller would do it.
    CustomerController& walkIn(float seatX = -5.0f, int seat = 0) {
        GameObject* customer =
            engine.instantiate(*guest, kDoor, platform::Quat::fromEuler(kFacingRoom));
        auto& c = *customer->getBehaviour<CustomerController>();
        // Set on the live copy before any further step, so the template keeps its own values. Only
        // the customer learns of the seat: the game controller's list of free seats is not
        // touched.
        c.mySeat = seat;
        c.destination = {seatX, 0.8f, 0.2f};
        return c;
    }

    // The game controller's template; change it, then openGame().
    MainGameController& controllerDraft() {
        // Built on the first call only. Later calls return the same draft, so changes add up, and
        // entries added to `upgrades` count only if they come before that first call.
        if (!controllerTemplate) buildController();
        return *controllerTemplate->getBehaviour<MainGameController>();
    }

    MainGameController& openGame() {
        // Makes sure the template exists even when the test changed nothing on it.
        controllerDraft();
        GameObject* live = engine.instantiate(*controllerTemplate, {}, {});
        // gameObject(), part() and textOf() look at this object, so they need openGame() first. A
        // second call points them at the newer copy.
        game = live;
        return *live->getBehaviour<MainGameController>();
    }

    GameObject& gameObject() { return *game.get(); }
    GameObject& part(std::string_view path) {
        GameObject* o = game->findChild(path);
        // A mistyped path ends the test with its name in the message, instead of a null
        // dereference later.
        if (!o) throw std::runtime_error("no part " + std::string(path));
        return *o;
    }
    // The part must carry a text, as Money, Goal and Clock do; EndPanel, for one, has none.
    std::string textOf(std::string_view path) { return part(path).text->text; }

    // Each frame is kStep long, so step(50) advances the game by one second.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step(kStep);
    }
    // Steps until the condition holds; returns the frames stepped, or -1 after `limit`.
    int stepUntil(const std::function<bool()>& done, int limit) {
        // The step comes before the check, so a condition that already holds still costs one frame
        // and gives 1. A limit of 0 gives -1 without stepping.
        for (int i = 1; i <= limit; ++i) {
            engine.step(kStep);
            if (done()) return i;
        }
        return -1;
    }

    // Picks customers by their behaviour rather than by tag or name. The pointers are borrowed
    // from live objects, so ask again after stepping.
    std::vector<CustomerController*> liveCustomers() {
        std::vector<CustomerController*> found;
        for (GameObject* o : engine.liveObjects()) {
            if (auto* c = o->getBehaviour<CustomerController>()) found.push_back(c);
        }
        return found;
    }

    // Counts lines, not occurrences: a line that holds the text twice adds 1, and an empty text
    // matches every line.
    int linesContaining(std::string_view part) {
        int n = 0;
        for (const auto& line : engine.log().lines())
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    // Declared before the pointers and the reference below, so it is destroyed after them.
    platform::Engine engine;
    std::vector<GameObject*> ingredients;
    std::vector<GameObject*> products;
    std::vector<GameObject*> sides;
    std::vector<GameObject*> upgrades;
    GameObject* guest = nullptr;
    GameObject* controllerTemplate = nullptr;
    platform::ObjectRef game;

private:
    void buildController() {
        GameObject& root = engine.createTemplate("GameController");
        root.tag = "GameController";
        root.addSound();
        // Adds a child of the controller with an empty text on it, and returns it for the matching
        // field.
        auto text = [&](const char* name) {
            GameObject& t = engine.createTemplate(name, &root);
            t.text.emplace();
            return &t;
        };
        auto& c = root.addBehaviour<MainGameController>();
        c.moneyText = text("Money");
        c.missionText = text("Goal");
        c.timeText = text("Clock");
        GameObject& panel = engine.createTemplate("EndPanel", &root);
        // The end panel starts hidden, and its children, the status and the next button, hang
        // under it.
        panel.setActive(false);
        GameObject& status = engine.createTemplate("Status", &panel);
        status.renderer.emplace();
        c.endGamePlane = &panel;
        c.endGameStatus = &status;
        c.nextButton = &engine.createTemplate("Next", &panel);
        // The winning picture comes first and the losing one second, the same order as in
        // smallGameScene().
        c.endGameTextures = {{"won"}, {"lost"}};
        // Three items, Upgrade-1 to Upgrade-3, to go with the three upgrades whose indices run
        // from 1 to 3.
        for (int i = 1; i <= 3; ++i)
            c.additionalItems.push_back(
                &engine.createTemplate("Upgrade-" + std::to_string(i), &root));
        for (GameObject* u : upgrades)
            c.shopUpgrades.push_back(u);
        c.customers = {guest};
        // Four flags for the four positions below, which lie 3.6 apart. Add or remove a seat in
        // both lists.
        c.availableSeatForCustomers = {true, true, true, true};
        c.seatPositions = {
            {-5.4f, 0.8f, 0.2f}, {-1.8f, 0.8f, 0.2f}, {1.8f, 0.8f, 0.2f}, {5.4f, 0.8f, 0.2f}};
        c.freeplayGoalBallance = 500;
        c.timeEndSfx = {"time_up"};
        c.winSfx = {"win"};
        c.loseSfx = {"lose"};
        // Set last; from here on controllerDraft() finds the template and does not build a second
        // one.
        controllerTemplate = &root;
    }
};

// The smallest game scene: one product, one ingredient, one customer look, two seats.
inline nlohmann::json smallGameScene() {
    // Parsed anew on each call, so a test can edit its copy freely. In the text, "template" names
    // an entry of the template list, while "ref" gives a path from a root object down to a child.
    // The product uses the only ingredient twice, hence the ids [1, 1] and two places in the
    // bubble.
    return nlohmann::json::parse(R"({
      "templates": [
        {"name": "Plain", "renderer": {}, "behaviours": [{"type": "ProductManager",
          "fields": {"price": 50, "totalIngredients": 2, "ingredientsIDs": [1, 1]}}]},
        {"name": "Bun", "renderer": {"mesh": "plane"}, "behaviours": [{"type": "ProductMover"}]},
        {"name": "Guest", "tag": "customer", "renderer": {}, "sound": {},
         "children": [
           {"name": "Bubble", "children": [{"name": "Anchor"}, {"name": "Place-1"},
                                           {"name": "Place-2"}]},
           {"name": "BarBG", "children": [{"name": "BarFG", "renderer": {}}]}],
         "behaviours": [{"type": "CustomerController", "fields": {
           "customerMoods": [{}, {}, {}, {}],
           "positionDummy": {"ref": "Guest/Bubble/Anchor"},
           "requestBubble": {"ref": "Guest/Bubble"},
           "patienceBarBG": {"ref": "Guest/BarBG"},
           "patienceBarFG": {"ref": "Guest/BarBG/BarFG"},
           "availableProducts": [{"template": "Plain"}],
           "availableIngredients": [{"template": "Bun"}],
           "helperIngredientDummies": [{"ref": "Guest/Bubble/Place-1"},
                                       {"ref": "Guest/Bubble/Place-2"}],
           "availableSideReqs": [], "money3dText": null, "orderIsOkSfx": null,
           "orderIsNotOkSfx": null, "receivedSomethingGoodSfx": null}}]}
      ],
      "objects": [
        {"name": "GameController", "tag": "GameController", "sound": {},
         "children": [
           {"name": "Money", "text": {}}, {"name": "Goal", "text": {}}, {"name": "Clock", "text": {}},
           {"name": "EndPanel", "active": false,
            "children": [{"name": "Status", "renderer": {}}, {"name": "Next"}]}],
         "behaviours": [{"type": "MainGameController", "fields": {
           "customers": [{"template": "Guest"}],
           "availableSeatForCustomers": [true, true],
           "seatPositions": [[-4, 0.8, 0.2], [2, 0.8, 0.2]],
           "endGamePlane": {"ref": "GameController/EndPanel"},
           "endGameStatus": {"ref": "GameController/EndPanel/Status"},
           "endGameTextures": ["won", "lost"],
           "nextButton": {"ref": "GameController/EndPanel/Next"},
           "moneyText": {"ref": "GameController/Money"},
           "missionText": {"ref": "GameController/Goal"},
           "timeText": {"ref": "GameController/Clock"},
           "additionalItems": [], "shopUpgrades": [], "timeEndSfx": null, "winSfx": null,
           "loseSfx": null}}]}
      ]
    })");
}

// Where the small scene keeps the fields of its customer look and of its game controller.
inline const char* const kGuestFields = "/templates/2/behaviours/0/fields";
// These are JSON pointers that count positions from 0: Plain is template 0 and Guest template 2.
// Reordering the arrays in smallGameScene() means changing them as well.
inline const char* const kPlainFields = "/templates/0/behaviours/0/fields";
inline const char* const kControllerFields = "/objects/0/behaviours/0/fields";

}  // namespace bunstack::testing

/*
 * Runs one customer from the door to the way out. create() draws the order, pictures it in the
 * bubble and starts the walk to the seat, where the patience begins to drain. Once seated,
 * lateFrame measures whether a carried item is within reach, and the receive methods judge what is
 * handed over. Payment, a wrong item and patience running out all lead to leave(), which lets the
 * first of them through, frees the seat and destroys the object. Sequences and methods talk
 * through shared flags, so the order in which these are set matters.
 */
#include "customers/CustomerController.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "customers/CustomerMood.h"
#include "customers/CustomerReach.h"
#include "customers/CustomerSettlement.h"
#include "customers/CustomerWalk.h"
#include "customers/OrderBubble.h"
#include "customers/OrderDraw.h"
#include "customers/OrderReceipt.h"
#include "customers/PatienceBar.h"
#include "customers/ProductManager.h"
#include "customers/RecipeCheck.h"
#include "effects/TextMeshController.h"
#include "game/HandOver.h"
#include "game/MainGameController.h"
#include "game/PlaySettings.h"
#include "game/SceneTags.h"
#include "platform/GameObject.h"
#include "platform/GameTime.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"

namespace bunstack {

using platform::FieldProblem;
using platform::GameObject;
using platform::Vec3;
using Item = HandOver::Item;

namespace {

constexpr float kShrunkScale = 0.01f;
// Scales are floats: a pop that ends a hair short of its target still counts as done.
constexpr float kScaleSlack = 1e-4f;

constexpr std::size_t kMoodCount = CustomerMood::kLooks;
constexpr int kMoodContent = CustomerMood::kContent;
constexpr int kMoodPaid = CustomerMood::kPaid;
constexpr int kMoodWrongDelivery = CustomerMood::kWrongDelivery;
constexpr float kWayOutX = CustomerWalk::kWayOutX;

constexpr const char* kCandyTag = scene_tags::kDeliveryCandy;
constexpr const char* kSideRequestTag = scene_tags::kDeliverySideRequest;

// Without a precision, to_chars writes the fewest digits that read back as the same float, and
// fixed keeps it from using an exponent: 40.0f gives "40" and 12.5f gives "12.5". The largest
// float takes 39 digits, so the buffer has room.
std::string shortestDecimal(float value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// Gives null both for an empty reference and for an object that lacks the behaviour, so a caller
// that must tell the two apart has to check the reference first.
template <class T>
const T* behaviourOn(const platform::ObjectRef& ref) {
    const GameObject* o = ref.get();
    return o ? o->getBehaviour<T>() : nullptr;
}

std::optional<FieldProblem> patienceAboveZero(const CustomerController& c) {
    // Written as "not above 0" so that NaN, which fails every comparison, is refused as well.
    // Infinity would pass that half and is caught by isfinite.
    if (!(c.customerPatience > 0.0f) || !std::isfinite(c.customerPatience)) {
        return FieldProblem{"customerPatience", "must be a number of seconds above 0"};
    }
    return std::nullopt;
}

// A customer who does not walk never reaches the door, and its seat is never freed.
std::optional<FieldProblem> walksAtSomeSpeed(const CustomerController& c) {
    if (!(c.speed > 0.0f)) return FieldProblem{"speed", "must be above 0"};
    return std::nullopt;
}

std::optional<FieldProblem> everyMoodHasALook(const CustomerController& c) {
    if (c.customerMoods.size() < kMoodCount) {
        return FieldProblem{"customerMoods",
                            "needs 4 looks (content, impatient, paid, wrong), has " +
                                std::to_string(c.customerMoods.size())};
    }
    return std::nullopt;
}

std::optional<FieldProblem> bubbleAndBarAreThere(const CustomerController& c) {
    const std::pair<const char*, const platform::ObjectRef*> parts[] = {
        {"positionDummy", &c.positionDummy},
        {"requestBubble", &c.requestBubble},
        {"patienceBarFG", &c.patienceBarFG},
        {"patienceBarBG", &c.patienceBarBG}};
    for (const auto& [name, ref] : parts) {
        if (!ref->get()) return FieldProblem{name, "must name an object of the customer"};
    }
    return std::nullopt;
}

std::optional<FieldProblem> noEmptyEntries(const char* field,
                                           const std::vector<platform::ObjectRef>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].get()) return FieldProblem{field, "entry " + std::to_string(i) + " is empty"};
    }
    return std::nullopt;
}

std::optional<FieldProblem> menuIsUsable(const CustomerController& c) {
    if (c.availableProducts.empty()) {
        return FieldProblem{"availableProducts", "needs at least one product template"};
    }
    // Must run before the loop, which reads the name of each entry through its reference.
    if (auto problem = noEmptyEntries("availableProducts", c.availableProducts)) return problem;
    for (std::size_t i = 0; i < c.availableProducts.size(); ++i) {
        const ProductManager* product = behaviourOn<ProductManager>(c.availableProducts[i]);
        const std::string entry =
            "entry " + std::to_string(i) + " (\"" + c.availableProducts[i]->name + "\")";
        if (!product) return FieldProblem{"availableProducts", entry + " has no ProductManager"};
        // A product on the menu is ordered, served and paid for: it needs both.
        if (product->price < 1) {
            return FieldProblem{"availableProducts",
                                entry + " costs " + std::to_string(product->price) +
                                    ": a product customers may order needs a price of 1 or more"};
        }
        if (product->totalIngredients < 1) {
            return FieldProblem{"availableProducts",
                                entry +
                                    " has no ingredients: a product customers may order is "
                                    "made of at least one"};
        }
    }
    // 0 passes as a valid index, though drawOrder takes it as the sign to draw a product at
    // random.
    if (c.customerNeeds < 0 ||
        static_cast<std::size_t>(c.customerNeeds) >= c.availableProducts.size()) {
        return FieldProblem{"customerNeeds", std::to_string(c.customerNeeds) +
                                                 " is not an index of availableProducts"};
    }
    return std::nullopt;
}

std::optional<FieldProblem> templatesAreThere(const CustomerController& c) {
    if (auto p = noEmptyEntries("availableIngredients", c.availableIngredients)) return p;
    if (auto p = noEmptyEntries("availableSideReqs", c.availableSideReqs)) return p;
    return noEmptyEntries("helperIngredientDummies", c.helperIngredientDummies);
}

// Product templates of a template file listed after this one are not filled in yet when this
// runs; for those the order picture skips what does not fit, with a warning.
std::optional<FieldProblem> recipesFitTheBubble(const CustomerController& c) {
    for (const auto& product : c.availableProducts) {
        const ProductManager* recipe = behaviourOn<ProductManager>(product);
        if (!recipe) continue;
        // The clamp keeps a negative total from turning into a huge unsigned count: -1 becomes 0,
        // not the largest size_t.
        const auto count = static_cast<std::size_t>(std::max(recipe->totalIngredients, 0));
        if (count > c.helperIngredientDummies.size()) {
            return FieldProblem{"helperIngredientDummies",
                                "has " + std::to_string(c.helperIngredientDummies.size()) +
                                    " icon places; \"" + product->name + "\" needs " +
                                    std::to_string(count)};
        }
        // Stops at the shorter of the stated total and the ID list, the same cut that learnRecipe
        // makes later.
        for (std::size_t j = 0; j < count && j < recipe->ingredientsIDs.size(); ++j) {
            const int id = recipe->ingredientsIDs[j];
            // Ingredient IDs count from 1, so with 5 templates the IDs 1 to 5 are accepted and 0
            // or 6 is a problem.
            if (id < 1 || static_cast<std::size_t>(id) > c.availableIngredients.size()) {
                return FieldProblem{"availableIngredients", "has no template for ingredient ID " +
                                                                std::to_string(id) + " of \"" +
                                                                product->name + "\""};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void CustomerController::describe(platform::TypeBuilder<CustomerController>& t) {
    using C = CustomerController;
    // A field is known by the string given here, not by its C++ member, so changing a string cuts
    // off data that still uses the old one. Working state such as hasPaid, partWasWrong and
    // heldSeconds is not declared.
    t.name("CustomerController")
        .field("customerPatience", &C::customerPatience)
        .field("customerNeeds", &C::customerNeeds)
        .required("positionDummy", &C::positionDummy)
        .field("showProductIngredientHelpers", &C::showProductIngredientHelpers)
        .required("orderIsOkSfx", &C::orderIsOkSfx)
        .required("orderIsNotOkSfx", &C::orderIsNotOkSfx)
        .required("receivedSomethingGoodSfx", &C::receivedSomethingGoodSfx)
        .required("customerMoods", &C::customerMoods)
        .field("moodIndex", &C::moodIndex)
        .field("mySeat", &C::mySeat)
        .field("destination", &C::destination)
        .field("gameController", &C::gameController)
        .field("deliveryPlate", &C::deliveryPlate)
        .field("isCloseEnoughToDelivery", &C::isCloseEnoughToDelivery)
        .field("isCloseEnoughToCandy", &C::isCloseEnoughToCandy)
        .field("isCloseEnoughToSideRequest", &C::isCloseEnoughToSideRequest)
        .required("availableProducts", &C::availableProducts)
        .required("availableIngredients", &C::availableIngredients)
        .required("helperIngredientDummies", &C::helperIngredientDummies)
        .required("availableSideReqs", &C::availableSideReqs)
        .field("customerName", &C::customerName)
        .field("productIngredients", &C::productIngredients)
        .field("productIngredientsIDs", &C::productIngredientsIDs)
        .field("currentCustomerPatience", &C::currentCustomerPatience)
        .field("isOnSeat", &C::isOnSeat)
        .field("customerSideReq", &C::customerSideReq)
        .field("sideRequestIsFulfilled", &C::sideRequestIsFulfilled)
        .field("mainOrderIsFulfilled", &C::mainOrderIsFulfilled)
        .field("isOnlyAskingForDrink", &C::isOnlyAskingForDrink)
        .required("patienceBarFG", &C::patienceBarFG)
        .required("patienceBarBG", &C::patienceBarBG)
        .field("patienceBarSliderFlag", &C::patienceBarSliderFlag)
        .field("leaveTime", &C::leaveTime)
        .field("creationTime", &C::creationTime)
        .field("isLeaving", &C::isLeaving)
        .required("requestBubble", &C::requestBubble)
        .required("money3dText", &C::money3dText)
        .field("startingPosition", &C::startingPosition)
        .field("productImage", &C::productImage)
        .field("helperIngredients", &C::helperIngredients)
        .field("sideReq", &C::sideReq)
        .field("speed", &C::speed)
        .field("timeVariance", &C::timeVariance)
        .field("distanceToDelivery", &C::distanceToDelivery)
        .field("frameDistanceToDelivery", &C::frameDistanceToDelivery)
        .field("distanceToCandy", &C::distanceToCandy)
        .field("deliveryCandy", &C::deliveryCandy)
        .field("distanceToSideRequest", &C::distanceToSideRequest)
        .field("frameDistanceToSideRequest", &C::frameDistanceToSideRequest)
        .field("deliverySideRequest", &C::deliverySideRequest)
        // The order's pictures in the bubble are copies, made as the customer is created.
        .copiesAtCreation("availableProducts")
        .copiesAtCreation("availableIngredients")
        .copiesAtCreation("availableSideReqs")
        .check(patienceAboveZero)
        .check(walksAtSomeSpeed)
        .check(everyMoodHasALook)
        .check(bubbleAndBarAreThere)
        .check(menuIsUsable)
        .check(templatesAreThere)
        .check(recipesFitTheBubble)
        .check([](const C& c) {
            return TextMeshController::floatingTextTemplate(c.money3dText, "money3dText");
        });
}

// ---- creation ----

void CustomerController::create() {
    // The bubble and both bars stay hidden during the walk in; arriveAtSeat shows them again.
    for (const auto* part : {&requestBubble, &patienceBarFG, &patienceBarBG}) {
        if (GameObject* o = part->get()) o->setActive(false);
    }
    // Kept before the relaxed pace may change customerPatience, because settle() hands both values
    // to the reckoning.
    normalPatience = customerPatience;
    // The bar's first texture is remembered here, so that showLastThird can be given it on later
    // frames and after a refill.
    if (const GameObject* bar = patienceBarFG.get(); bar && bar->renderer)
        patienceLook = bar->renderer->material.mainTexture;
    if (MainGameController::relaxedPace)
        customerPatience = PlaySettings::relaxedPatience(customerPatience);
    // Has to follow the change of pace, since it fills currentCustomerPatience from
    // customerPatience.
    resetState();
    creationTime = time().time();
    startingPosition = gameObject().position();
    gameController = findWithTag(scene_tags::kGameController);
    deliveryPlate = findWithTag(scene_tags::kServerPlate);
    // The order must be drawn before its picture is built: the picture, the recipe and the icons
    // all read customerNeeds and customerSideReq. The depth shift comes after both, so that
    // renderers the picture adds under the customer are shifted too.
    drawOrder();
    buildOrderPicture();
    drawnBehindTheSeated(true);
    startSequence(goToSeat());
}

void CustomerController::resetState() {
    isCloseEnoughToDelivery = false;
    isCloseEnoughToCandy = false;
    isCloseEnoughToSideRequest = false;
    sideRequestIsFulfilled = false;
    mainOrderIsFulfilled = false;
    isOnlyAskingForDrink = false;
    isOnSeat = false;
    isLeaving = false;
    hasPaid = false;
    partWasWrong = false;
    // -1 means "has not happened" for both frame numbers. noteWholeOrder relies on it to record
    // just the first frame.
    wholeOrderFrame = -1;
    patienceEndFrame = -1;
    moodIndex = kMoodContent;
    leaveTime = 0.0f;
    // -1 stands for no drink; other values are used as an index into availableSideReqs.
    customerSideReq = -1;
    currentCustomerPatience = customerPatience;
}

// ---- the order ----

void CustomerController::drawOrder() {
    customerName = "Customer_" + std::to_string(OrderDraw::nameNumber(random()));
    gameObject().name = customerName;
    // Any other value set beforehand is kept, which gives the customer a fixed order.
    if (customerNeeds == 0) {
        customerNeeds = OrderDraw::product(random(), prefs(), availableProducts.size(),
                                           [this](const std::string& why) { warn(why); });
    }
    drawSideRequest();
    announceOrder();
}

void CustomerController::drawSideRequest() {
    bool drinkOnly = false;
    OrderDraw::sideRequest(random(), static_cast<int>(availableSideReqs.size()), customerSideReq,
                           drinkOnly);
    if (!drinkOnly) return;
    // The burger counts as delivered from the start, so the drink alone completes the order and
    // lateFrame can settle it. customerNeeds still names a product, which is why other code has to
    // ask isOnlyAskingForDrink.
    mainOrderIsFulfilled = true;
    isOnlyAskingForDrink = true;
    log().write(customerName + " only wants a drink! (no main order)");
}

void CustomerController::announceOrder() {
    if (isOnlyAskingForDrink) return;
    const GameObject* product = orderedProduct();
    if (!product) {
        warn("product " + std::to_string(customerNeeds) + " is not on the menu; no order");
        return;
    }
    log().write(customerName + " would like a " + product->name + " and can wait for " +
                shortestDecimal(customerPatience) + " seconds");
    const GameObject* side =
        customerSideReq == -1 ? nullptr
                              : availableSideReqs[static_cast<std::size_t>(customerSideReq)].get();
    if (side) log().write(customerName + " also likes a " + side->name);
}

GameObject* CustomerController::orderedProduct() const {
    // The index is checked again at each use, and callers get null for a product that is not on
    // the menu.
    if (customerNeeds < 0 || static_cast<std::size_t>(customerNeeds) >= availableProducts.size()) {
        return nullptr;
    }
    return availableProducts[static_cast<std::size_t>(customerNeeds)].get();
}

const ProductManager* CustomerController::orderedRecipe() const {
    const GameObject* product = orderedProduct();
    return product ? product->getBehaviour<ProductManager>() : nullptr;
}

// Looks the behaviour up afresh at each call and gives null when the controller object is gone or
// was not found; giveSeatBack then does nothing.
MainGameController* CustomerController::mainGame() const {
    const GameObject* controllerObject = gameController.get();
    return controllerObject ? controllerObject->getBehaviour<MainGameController>() : nullptr;
}

void CustomerController::warn(const std::string& problem) {
    log().write(customerName + ": " + problem);
}

// ---- the order picture ----

GameObject* CustomerController::pictureHolder() const {
    GameObject* bubble = requestBubble.get();
    // Without a bubble the customer itself holds the pictures, so the result can be dereferenced
    // without a check.
    return bubble ? bubble : &gameObject();
}

Vec3 CustomerController::anchorPosition() const {
    const GameObject* anchor = positionDummy.get();
    return anchor ? anchor->position() : pictureHolder()->position();
}

void CustomerController::buildOrderPicture() {
    // The product comes first because the side request's picture is built with productImage at
    // hand. For a drink-only order the drink then moves to the anchor and the product picture is
    // switched off.
    showProductPicture();
    if (customerSideReq != -1) showSideRequestPicture();
    if (isOnlyAskingForDrink) {
        if (GameObject* drink = sideReq.get()) drink->setPosition(anchorPosition());
        if (GameObject* picture = productImage.get()) picture->setActive(false);
    }
    learnRecipe();
    showIngredientIcons();
}

void CustomerController::showProductPicture() {
    GameObject* product = orderedProduct();
    if (!product) return;
    GameObject* picture =
        OrderBubble::showProduct(*this, product, anchorPosition(), *pictureHolder());
    if (picture) productImage = picture;
}

void CustomerController::showSideRequestPicture() {
    const auto index = static_cast<std::size_t>(customerSideReq);
    if (customerSideReq < 0 || index >= availableSideReqs.size()) return;
    GameObject* picture = OrderBubble::showSideRequest(
        *this, availableSideReqs[index], anchorPosition(), *pictureHolder(), productImage.get());
    if (picture) sideReq = picture;
}

void CustomerController::learnRecipe() {
    productIngredientsIDs.clear();
    productIngredients = 0;
    const ProductManager* recipe = orderedRecipe();
    if (!recipe) return;
    // Takes the smaller of the stated total and the IDs really listed: a total of 5 with 3 IDs
    // gives a recipe of 3. receiveOrder compares the plate with this shortened list.
    const auto count = std::min(static_cast<std::size_t>(std::max(recipe->totalIngredients, 0)),
                                recipe->ingredientsIDs.size());
    productIngredientsIDs.assign(recipe->ingredientsIDs.begin(),
                                 recipe->ingredientsIDs.begin() + static_cast<long>(count));
    productIngredients = static_cast<int>(count);
}

void CustomerController::showIngredientIcons() {
    // Sized up front with empty references, so that icon j belongs to ingredient j even when an
    // earlier icon was left out.
    helperIngredients.assign(productIngredientsIDs.size(), nullptr);
    for (std::size_t j = 0; j < productIngredientsIDs.size(); ++j) {
        const int id = productIngredientsIDs[j];
        const std::string icon = "icon " + std::to_string(j);
        if (id < 1 || static_cast<std::size_t>(id) > availableIngredients.size()) {
            warn("no icon template for ingredient ID " + std::to_string(id) + "; " + icon +
                 " left out");
            continue;
        }
        const GameObject* place =
            j < helperIngredientDummies.size() ? helperIngredientDummies[j].get() : nullptr;
        if (!place) {
            warn("no place in the bubble for " + icon + "; left out");
            continue;
        }
        // A customer who only wants a drink shows the drink alone: an ingredient column without
        // its burger reads as a picture gone missing.
        const bool shown = showProductIngredientHelpers && !isOnlyAskingForDrink;
        helperIngredients[j] =
            OrderBubble::showIcon(*this, availableIngredients[static_cast<std::size_t>(id - 1)],
                                  place->position(), *pictureHolder(), j, shown);
    }
}

// ---- walking ----

void CustomerController::walkStep(float phase) {
    // The starting height, not the current one, is passed as the base, so a height reached in one
    // step is not taken as the base of the next.
    gameObject().setPosition(CustomerWalk::step(gameObject().position(), startingPosition.y,
                                                time().timeExact(), phase, time().deltaTime(),
                                                speed));
}

platform::Sequence CustomerController::goToSeat() {
    // The random phase keeps customers who walk in at the same time from moving in step.
    timeVariance = random().range(0.0f, 1.0f);
    while (!isOnSeat) {
        walkStep(timeVariance);
        // Customers walk towards larger x and have arrived on the first frame that reaches or
        // passes the destination. Their position is not set back to it, so they may sit a fraction
        // of a step beyond.
        if (gameObject().position().x < destination.x) {
            co_await platform::waitFrame();
            continue;
        }
        arriveAtSeat();
    }
}

// Walking in or out, a customer passes behind the seated ones, bubble and all: by the order it
// is drawn in only, as its place in the room decides what it can be handed.
void CustomerController::drawnBehindTheSeated(bool behind) {
    // Smaller z is nearer the viewer. With the body at z 0 and the bubble at -1, lookDepth is 1
    // and the offset 1.05, which puts even the bubble behind a seated body at the same depth.
    const float body = gameObject().position().z;
    float lookDepth = 0.0f;  // how far in front of the body its bubble and bar stand
    const auto eachRenderer = [this](auto&& visit) {
        // Walks the whole tree under the customer with a stack of its own, so pictures nested in
        // the bubble are reached as well.
        std::vector<GameObject*> parts{&gameObject()};
        while (!parts.empty()) {
            GameObject* part = parts.back();
            parts.pop_back();
            if (part->renderer) visit(*part);
            parts.insert(parts.end(), part->children().begin(), part->children().end());
        }
    };
    // The deepest reach has to be known before any offset is set, as all parts get the same one
    // and so keep their order among themselves.
    eachRenderer(
        [&](GameObject& part) { lookDepth = std::max(lookDepth, body - part.position().z); });
    constexpr float kJustBehind = 0.05f;
    const float offset = behind ? lookDepth + kJustBehind : 0.0f;
    eachRenderer([&](GameObject& part) { part.renderer->drawDepthOffset = offset; });
}

void CustomerController::arriveAtSeat() {
    isOnSeat = true;
    drawnBehindTheSeated(false);
    // The drain starts on the next frame.
    patienceBarSliderFlag = true;
    for (const auto* part : {&requestBubble, &patienceBarFG, &patienceBarBG}) {
        if (GameObject* o = part->get()) o->setActive(true);
    }
}

// Pops an object out to _out, then shrinks it away and hides it; just the x scale changes. The
// reference is passed by value because the sequence lives on after the call that started it.
platform::Sequence CustomerController::animate([[maybe_unused]] float _time,
                                               platform::ObjectRef _go, float _in, float _out) {
    float t = 0.0f;
    do {
        // Looked up again after each wait, since the object may have been destroyed in between.
        GameObject* target = _go.get();
        if (!target) co_return;
        // At 10 per second the pop takes about 0.1 seconds; the shrinking below runs at 2 per
        // second and takes about 0.5.
        t += 10.0f * time().deltaTime();
        const platform::Vec3 scale = target->localScale;
        target->localScale = {platform::smoothStep(_in, _out, t), scale.y, scale.z};
        co_await platform::waitFrame();
    } while (t <= 1.0f);
    GameObject* popped = _go.get();
    // If something else has made the object narrower than _out meanwhile, the shrinking is skipped
    // and the object stays as it is.
    if (!popped || popped->localScale->x < _out - kScaleSlack) co_return;
    float r = 0.0f;
    do {
        GameObject* target = _go.get();
        if (!target) co_return;
        r += 2.0f * time().deltaTime();
        const platform::Vec3 scale = target->localScale;
        target->localScale = {platform::smoothStep(_out, kShrunkScale, r), scale.y, scale.z};
        if (target->localScale->x <= kShrunkScale + kScaleSlack) target->setActive(false);
        co_await platform::waitFrame();
    } while (r <= 1.0f);
}

// ---- patience and mood ----

void CustomerController::frame() {
    // The mood is refreshed each frame, while the drain is a sequence of its own that needs
    // starting just once.
    if (patienceBarSliderFlag) startSequence(patienceBar());
    updateCustomerMood();
}

platform::Sequence CustomerController::patienceBar() {
    // Lowered before the first wait, so that the next frame() does not start a second drain beside
    // this one.
    patienceBarSliderFlag = false;
    const int targetRate = time().targetFrameRate();
    while (currentCustomerPatience > 0.0f) {
        if (MainGameController::guideHoldsTime) {
            // The guide is showing the player a step: the patience, and the bonus it pays, wait.
            heldSeconds += time().deltaTime();
            co_await platform::waitFrame();
            continue;
        }
        // The number and the bar are both moved by the same count of frames, so they stay in step
        // at any frame rate.
        const float frames = PatienceBar::framesIn(time().deltaTime(), targetRate);
        currentCustomerPatience -= PatienceBar::drainedBy(frames);
        if (GameObject* bar = patienceBarFG.get()) {
            PatienceBar::shorten(*bar, customerPatience, frames);
            PatienceBar::showLastThird(*bar, patienceLook, currentCustomerPatience,
                                       customerPatience);
        }
        co_await platform::waitFrame();
    }
    // Noted before leave() is started, for earnedPayment to set against the frame in which the
    // order became whole. If the customer is already on its way out, leave() ends at once.
    patienceEndFrame = time().frameCount();
    GameObject* bar = patienceBarFG.get();
    if (bar && bar->renderer) bar->renderer->enabled = false;
    startSequence(leave());
}

void CustomerController::updateCustomerMood() {
    // Once the customer is leaving, the mood is frozen: the paid or wrong-delivery look set just
    // before leave() would otherwise be overwritten from the patience.
    if (!isLeaving)
        moodIndex = CustomerMood::forPatience(currentCustomerPatience, customerPatience);
    CustomerMood::show(gameObject(), customerMoods, moodIndex);
}

void CustomerController::fillCustomerPatience() {
    // Refills to the customer's own full patience, which is the longer one at the relaxed pace.
    // The number and the bar are reset together, and the bar's look is chosen again for the new
    // value.
    currentCustomerPatience = customerPatience;
    if (GameObject* bar = patienceBarFG.get()) {
        PatienceBar::refill(*bar);
        PatienceBar::showLastThird(*bar, patienceLook, currentCustomerPatience, customerPatience);
    }
}

// ---- leaving ----

platform::Sequence CustomerController::leave() {
    // Several paths start this sequence: settle(), a wrong item and the end of the patience. The
    // second one to arrive stops here, so the seat is given back once.
    if (isLeaving) co_return;
    isLeaving = true;
    startSequence(animate(0.0f, patienceBarBG, 0.7f, 0.8f));
    co_await platform::waitSeconds(0.3);
    // This pop and shrink takes about 0.6 seconds and the wait after it 0.4, so the bubble is
    // still closing as the customer sets off.
    startSequence(animate(0.0f, requestBubble, 0.75f, 0.95f));
    co_await platform::waitSeconds(0.4);
    // Back behind the seated customers before the first step, as on the way in.
    drawnBehindTheSeated(true);
    while (gameObject().position().x < kWayOutX) {
        walkStep(0.0f);
        // Checked right after the step, so that the seat is freed in the frame the customer gets
        // there, not one later.
        if (gameObject().position().x >= kWayOutX) break;
        co_await platform::waitFrame();
    }
    // The seat is still taken during the walk out. It is handed back before destroy, while mySeat
    // and the controller reference are still at hand.
    giveSeatBack();
    destroy(&gameObject());
}

void CustomerController::giveSeatBack() {
    MainGameController* controller = mainGame();
    // A negative mySeat means no seat was taken. The size check below guards against a number
    // beyond the controller's list.
    if (!controller || mySeat < 0) return;
    const auto seat = static_cast<std::size_t>(mySeat);
    if (seat < controller->availableSeatForCustomers.size()) {
        controller->availableSeatForCustomers[seat] = true;
    }
}

// ---- receipt: who is within reach of what is held ----

void CustomerController::lateFrame() {
    if (isOnSeat) {
        reachForWhatIsCarried();
    } else {
        // Still walking in: whatever is held is meant for someone already seated.
        isCloseEnoughToDelivery = false;
        isCloseEnoughToCandy = false;
        isCloseEnoughToSideRequest = false;
    }
    // Comes after the reach checks and runs each frame until hasPaid is set. This is where an
    // order with a drink gets paid, whichever part was delivered last.
    if (CustomerSettlement::isDue(mainOrderIsFulfilled, sideRequestIsFulfilled, hasPaid)) settle();
}

// An item that is not being carried is not measured, so its flag keeps the last result.
void CustomerController::reachForWhatIsCarried() {
    const bool wantsADrink = customerSideReq != -1;
    if (CustomerReach::isCarried(Item::Plate, wantsADrink)) checkDistanceToDelivery();
    if (CustomerReach::isCarried(Item::Candy, wantsADrink)) checkDistanceToCandy();
    if (CustomerReach::isCarried(Item::SideRequest, wantsADrink)) checkDistanceToSideRequest();
}

void CustomerController::checkDistanceToDelivery() {
    const GameObject* plate = deliveryPlate.get();
    if (!plate) return;
    // Measured from both the body and the bubble; withinReach is the verdict on the two, and the
    // distances are stored beside it.
    const auto m = CustomerReach::measure(Item::Plate, gameObject(), requestBubble.get(), *plate);
    distanceToDelivery = m.fromBody;
    frameDistanceToDelivery = m.fromBubble;
    isCloseEnoughToDelivery = m.withinReach;
}

void CustomerController::checkDistanceToCandy() {
    const auto m = CustomerReach::measureCarried(Item::Candy, *this, requestBubble.get(),
                                                 deliveryCandy, kCandyTag);
    if (m) distanceToCandy = m->fromBody;
    // No measurement means not in reach, while distanceToCandy keeps its last value.
    isCloseEnoughToCandy = m && m->withinReach;
}

void CustomerController::checkDistanceToSideRequest() {
    const auto m = CustomerReach::measureCarried(Item::SideRequest, *this, requestBubble.get(),
                                                 deliverySideRequest, kSideRequestTag);
    if (m) {
        distanceToSideRequest = m->fromBody;
        frameDistanceToSideRequest = m->fromBubble;
    }
    isCloseEnoughToSideRequest = m && m->withinReach;
}

bool CustomerController::withinReachOf(HandOver::Item item) const {
    switch (item) {
        case Item::Plate:
            return isCloseEnoughToDelivery;
        case Item::SideRequest:
            return isCloseEnoughToSideRequest;
        case Item::Candy:
            return isCloseEnoughToCandy;
    }
    // Reached just for a value outside the three items. The switch has no default, which lets
    // compilers warn when a new item is not handled.
    return false;
}

// ---- receipt: what is handed over ----

void CustomerController::receiveOrder(const std::vector<int>& _getOrder) {
    // Compared with the list learnRecipe stored, not with the product template.
    if (RecipeCheck::matches(_getOrder, productIngredientsIDs)) {
        orderIsCorrect();
    } else {
        OrderIsIncorrect();
    }
}

void CustomerController::orderIsCorrect() {
    log().write("Order is correct.");
    // With no drink to wait for, the customer pays right here. sideRequestIsFulfilled stays false
    // for such an order, so it does not count as whole in noteWholeOrder.
    if (customerSideReq == -1) {
        settle();
        return;
    }
    OrderReceipt::hideProduct(productImage, helperIngredients);
    // Set before noteWholeOrder, which reads it. If the drink came first, the order is whole now
    // and lateFrame settles it.
    mainOrderIsFulfilled = true;
    noteWholeOrder();
    playSfx(receivedSomethingGoodSfx);
}

void CustomerController::OrderIsIncorrect() {
    log().write("Order is not correct.");
    // Goes into earnedPayment. A wrong drink comes through here too, so it sends the customer away
    // even after a correct burger.
    partWasWrong = true;
    // Has to be set before leave() raises isLeaving, since from then on the mood stays as it is.
    moodIndex = kMoodWrongDelivery;
    OrderReceipt::crossOut(*this, requestBubble.get());
    playSfx(orderIsNotOkSfx);
    startSequence(leave());
}

void CustomerController::receiveSideRequest(int _ID) {
    const int index = OrderReceipt::drinkIndex(_ID);
    log().write(OrderReceipt::drinkLine(gameObject().name, index, customerSideReq));
    // The ID is first turned into an index, because customerSideReq is one. A customer who wants
    // no drink has -1, so a drink with a valid index counts as wrong.
    if (index != customerSideReq) {
        OrderIsIncorrect();
        return;
    }
    OrderReceipt::hidePicture(sideReq);
    playSfx(receivedSomethingGoodSfx);
    // No payment here: the flag is enough, and lateFrame settles once the main order is fulfilled
    // as well. For a drink-only customer that is already so.
    sideRequestIsFulfilled = true;
    noteWholeOrder();
}

void CustomerController::receiveCandy() {
    log().write(gameObject().name + " received a candy!");
    playSfx(receivedSomethingGoodSfx);
    // The waiting time used at payment still runs from creationTime; candy refills the patience
    // but does not shorten the wait.
    fillCustomerPatience();
}

// ---- payment ----

void CustomerController::settle() {
    // Both orderIsCorrect and lateFrame can get here, so hasPaid keeps the money from being
    // counted twice. An order that has not earned payment leaves everything untouched.
    if (hasPaid || !earnedPayment()) return;
    hasPaid = true;
    moodIndex = kMoodPaid;
    // Runs from creation, so the walk in counts, less the time the guide held. Created at 10, paid
    // at 40 and held for 5 gives 25 seconds.
    const float waited = time().time() - creationTime - heldSeconds;
    const auto paid = CustomerSettlement::reckon(orderedRecipe(), mainGame(), prefs(),
                                                 customerPatience, normalPatience, waited);
    MainGameController::earnMoney(paid.total);
    CustomerSettlement::hideBubble(requestBubble.get());
    CustomerSettlement::show(*this, money3dText, paid);
    playSfx(orderIsOkSfx);
    startSequence(leave());
}

bool CustomerController::earnedPayment() const {
    // The frame numbers let the rule weigh an order completed around the moment the patience
    // ended; -1 in either means it has not happened.
    return CustomerSettlement::earned(customerSideReq != -1, partWasWrong, wholeOrderFrame,
                                      patienceEndFrame);
}

void CustomerController::noteWholeOrder() {
    // The last test keeps the first frame on record if this is called again.
    if (mainOrderIsFulfilled && sideRequestIsFulfilled && wholeOrderFrame < 0)
        wholeOrderFrame = time().frameCount();
}

void CustomerController::playSfx(const platform::SoundClip& clip) {
    // A customer without a sound source stays silent, and a clip that is already playing is not
    // started over it.
    if (auto& source = gameObject().sound) source->playUnlessPlaying(clip);
}

}  // namespace bunstack

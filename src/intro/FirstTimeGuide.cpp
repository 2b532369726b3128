/*
 * Teaches the game with a caption and a moving hand, choosing afresh each running frame what to
 * point at from the state of the kitchen and customers. The first career level can be a guided
 * game, in which the guide brings one customer and may hold the door and the clock; later games
 * get single lessons when their situation first comes up. Either path yields a Shown record, which
 * show turns into caption, skip button and hand. Stored preference keys remember what was taught,
 * and the static holds on MainGameController must be released when the guided game ends.
 */
#include "intro/FirstTimeGuide.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "customers/CustomerController.h"
#include "game/IntroSwitch.h"
#include "game/MainGameController.h"
#include "game/MotionSetting.h"
#include "game/PointerInput.h"
#include "game/PrefsKeys.h"
#include "game/SceneTags.h"
#include "game/TextKeys.h"
#include "intro/IntroTexts.h"
#include "kitchen/GrillController.h"
#include "kitchen/IngredientsController.h"
#include "menus/PauseManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"
#include "platform/TextExtent.h"
#include "side_requests/CandyController.h"
#include "side_requests/CoffeeMakerController.h"
#include "side_requests/SideRequestMover.h"
#include "side_requests/SideRequestsController.h"

namespace bunstack {

namespace keys = prefs_keys;
namespace tags = scene_tags;
namespace words = text_keys;
using platform::GameObject;
using Shown = FirstTimeGuide::Shown;

namespace {

constexpr int kFirstLevel = 1;
// Both are compared with a customer's moodIndex. The first starts and sustains the candy lesson;
// the second, found on a leaving customer, means the guided game ended with a sale.
constexpr int kImpatientMood = 1;
constexpr int kPaidMood = 2;
// The hand's fingertip sits at the top left of its picture, just in front of everything.
const platform::Vec3 kFingertip{0.29f, -0.42f, 0.0f};
constexpr float kHandDepth = -6.8f;
// Of one stroke: a moment pressing where it starts, the glide, a moment where it ends.
constexpr double kPressPart = 0.15;
// Parts of a stroke, from 0 to 1: in a 2 second stroke the hand presses until 0.3 seconds, glides
// until 1.5 and rests until 2.
constexpr double kGlideEnd = 0.75;

// A customer's field as its behaviour declares it; what is not declared reads as the fallback.
template <class T>
T readField(const GameObject& customer, std::string_view name, T fallback) {
    const auto* c = customer.getBehaviour<CustomerController>();
    const platform::Field* f = c ? c->type().field(name) : nullptr;
    if (!f) return fallback;
    // The value travels through JSON, and object references are saved as null because the callers
    // here read plain values and lists of ids.
    const nlohmann::json v = f->save(*c, [](const platform::ObjectRef&) { return nullptr; });
    // A value of the wrong kind reads as the fallback too, so each caller picks the fallback that
    // makes an unreadable customer harmless.
    if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean() ? v.get<bool>() : fallback;
    } else if constexpr (std::is_same_v<T, int>) {
        return v.is_number_integer() ? v.get<int>() : fallback;
    } else {
        return v.is_array() ? v.get<T>() : fallback;
    }
}

// A missing field comes back as null JSON, which the loop passes over, so the recipe is then
// empty. Entries that are not integers are dropped.
std::vector<int> recipeOf(const GameObject& customer) {
    std::vector<int> recipe;
    for (const nlohmann::json& id : readField(customer, "productIngredientsIDs", nlohmann::json()))
        if (id.is_number_integer()) recipe.push_back(id.get<int>());
    return recipe;
}

// The fallbacks make a customer with unreadable fields count as not waiting.
bool waiting(const GameObject& customer) {
    return readField(customer, "isOnSeat", false) && !readField(customer, "isLeaving", true);
}

// The drink dispenser of what the customer still wants to drink, or nothing.
GameObject* wantedDrink(platform::Engine& engine, const GameObject& customer) {
    if (readField(customer, "sideRequestIsFulfilled", true)) return nullptr;
    const int index = readField(customer, "customerSideReq", -1);
    const auto* c = customer.getBehaviour<CustomerController>();
    if (!c || index < 0 || static_cast<std::size_t>(index) >= c->availableSideReqs.size()) {
        return nullptr;
    }
    // The customer's index is not the drink's id. It picks an entry of availableSideReqs, whose
    // mover carries the sideReqID that the dispenser must share.
    const GameObject* look = c->availableSideReqs[static_cast<std::size_t>(index)].get();
    const auto* mover = look ? look->getBehaviour<SideRequestMover>() : nullptr;
    if (!mover) return nullptr;
    for (GameObject* o : engine.findAllWithTag(tags::kSideRequest)) {
        const auto* d = o->getBehaviour<SideRequestsController>();
        if (d && d->sideReqID == mover->sideReqID) return o;
    }
    return nullptr;
}

bool brewed(const GameObject& dispenser) {
    const auto* d = dispenser.getBehaviour<SideRequestsController>();
    return d && d->needsProcess;
}

// The first match wins. Null is a normal answer: the caption still appears, but the hand has no
// start and stays hidden.
GameObject* dispenserOf(platform::Engine& engine, int ingredientId) {
    for (GameObject* o : engine.findAllWithTag(tags::kIngredient)) {
        const auto* d = o->getBehaviour<IngredientsController>();
        if (d && d->factoryID == ingredientId) return o;
    }
    return nullptr;
}

const GrillController* grillOf(platform::Engine& engine) {
    const GameObject* grill = engine.findWithTag(tags::kGrill);
    return grill ? grill->getBehaviour<GrillController>() : nullptr;
}

std::string_view nameOf(int ingredientId) {
    // Ids count from 1 and the table from 0, so id 1 reads entry 0. An id of 0, or one past the
    // table, gets the general wording instead.
    const auto index = static_cast<std::size_t>(ingredientId - 1);
    return ingredientId >= 1 && index < words::kIngredientNames.size()
               ? words::kIngredientNames[index]
               : words::kGuideThisOne;
}

// Eases in and out, for example 0.25 gives about 0.16 and 0.5 gives 0.5. The clamp is what keeps
// the hand still during the press and the rest, when the input falls below 0 or above 1.
double smooth(double t) {
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

void FirstTimeGuide::describe(platform::TypeBuilder<FirstTimeGuide>& t) {
    t.name("FirstTimeGuide")
        .field("guidedCustomer", &FirstTimeGuide::guidedCustomer)
        .field("guidedSeat", &FirstTimeGuide::guidedSeat)
        .field("hand", &FirstTimeGuide::hand)
        .field("caption", &FirstTimeGuide::caption)
        .field("captionText", &FirstTimeGuide::captionText)
        .field("skipButton", &FirstTimeGuide::skipButton)
        .field("strokeSeconds", &FirstTimeGuide::strokeSeconds)
        .field("wellDoneSeconds", &FirstTimeGuide::wellDoneSeconds)
        .field("step", &FirstTimeGuide::step);
}

// ---- set-up ----

void FirstTimeGuide::create() {
    // Hidden before any early return, so nothing from the scene stays on screen when the guide has
    // no work.
    hideAll();
    GameObject* button = skipButton.get();
    GameObject* label = button ? button->findChild("GuideSkipLabel") : nullptr;
    intro_texts::say(texts(), label, words::kGuideSkip);
    if (!IntroSwitch::on) {
        gameObject().setActive(false);
        return;
    }
    const platform::PrefsStore& store = prefs();
    // Each condition is needed: career mode, the first level, a guide not yet marked as done, and
    // a customer to bring. Otherwise the guide waits for lessons.
    guiding = MainGameController::gameMode == keys::kModeCareer &&
              MainGameController::playedLevel.id == kFirstLevel &&
              store.getInt(keys::kGuideFirstLevel) != 1 && guidedCustomer;
    // The guide brings the first customer itself.
    if (guiding) MainGameController::holdTheDoor(true);
}

// ---- every frame ----

void FirstTimeGuide::frame() {
    // Every frame, so that a press made before a pause is not kept for a lift after it.
    const bool skipped = skipTapped();
    if (MainGameController::waitsForStart || PauseManager::isPaused ||
        MainGameController::gameIsFinished) {
        // The guide lets go of its own hold here but keeps guiding, step and the remaining
        // well-done time, so it carries on from the same point afterwards.
        MainGameController::holdTheClock(false);
        hideAll();
        return;
    }
    if (skipped) skip();
    // A positive wellDoneLeft keeps guidedStep in charge after guiding has ended, so no lesson
    // starts over the closing message.
    const Shown shown = guiding || wellDoneLeft > 0.0 ? guidedStep() : lessonStep();
    // Lessons never hold the clock; the hold needs both the guided game and a step that asks for
    // it. It is set anew each frame, so a step without it lets time run again.
    MainGameController::holdTheClock(guiding && shown.holdsTime);
    show(shown);
}

// Like every button, only where the press began: a bun carried from its dispenser and let go
// over the skip button skips nothing.
bool FirstTimeGuide::skipTapped() {
    const GameObject* hit = skipPress.take(engine(), input());
    // The test for a non-null hit matters, because a missing skip button is null as well and would
    // otherwise match a press on nothing.
    return hit && hit == skipButton.get() && !step.empty();
}

// A player who skips the guided game says they know the game: the lessons still to come go
// with it. A skip during a later lesson skips that one.
void FirstTimeGuide::skip() {
    if (guiding) {
        endGuidedGame(false, true);
    } else if (lesson != Lesson::None) {
        endLesson();
    }
    wellDoneLeft = 0.0;
}

// ---- the guided first game ----

Shown FirstTimeGuide::guidedStep() {
    // Once guiding is off, this branch counts the closing message down and returns an empty Shown
    // when the time is used up.
    if (!guiding) {
        if (wellDoneLeft <= 0.0) return {};
        wellDoneLeft -= time().deltaTimeExact();
        return {"wellDone", words::kGuideWellDone, {}};
    }
    if (!brought) {
        // Set before the attempt, so the customer is requested once. If no controller is found and
        // no customer exists, the test below ends the guided game.
        brought = true;
        if (GameObject* game = findWithTag(tags::kGameController)) {
            if (auto* controller = game->getBehaviour<MainGameController>()) {
                controller->bringCustomer(guidedCustomer, guidedSeat);
            }
        }
        // The last customer in the list is taken to be the one just brought, so this depends on
        // the order in which findAllWithTag lists them.
        const std::vector<GameObject*> all = findAllWithTag(tags::kCustomer);
        if (!all.empty()) customer = all.back();
    }
    GameObject* c = customer.get();
    if (!c || readField(*c, "isLeaving", true)) {
        // Gone, leaving or unreadable all end the game, but only a customer still present with the
        // paid mood earns the closing message.
        endGuidedGame(c && readField(*c, "moodIndex", 0) == kPaidMood, false);
        // This goes one call deep: guiding is now false, so the call returns the closing message
        // or an empty Shown.
        return guidedStep();
    }
    if (!readField(*c, "isOnSeat", false)) {
        return {"customer", words::kGuideCustomer, {}};
    }
    return kitchenStep(*c);
}

// Compares the plate with the recipe from the bottom up and names the next move. With recipe {1,
// 4, 2}, a plate of {1, 4} asks for 2, while {1, 2} has to go to the bin.
Shown FirstTimeGuide::kitchenStep(GameObject& c) {
    const std::vector<int> recipe = recipeOf(c);
    const std::vector<int>& plate = MainGameController::deliveryQueueItemsContent;
    GameObject* plateObject = findWithTag(tags::kServerPlate);
    GameObject* bin = findWithTag(tags::kTrashBin);
    const GrillController* grill = grillOf(engine());
    // Tested before the plate, so a burnt patty is dealt with first even when the stack is
    // complete.
    if (grill && grill->isOverburned) {
        return {"binPatty", words::kGuideBurnt, {}, findWithTag(tags::kGrill), bin, true};
    }
    // The size test must come first: this form of std::equal trusts the recipe to be at least as
    // long as the plate and would read past its end.
    const bool onTrack =
        plate.size() <= recipe.size() && std::equal(plate.begin(), plate.end(), recipe.begin());
    if (!onTrack) return {"binPlate", words::kGuideWrongStack, {}, plateObject, bin, true};
    if (plate.size() == recipe.size()) {
        return {"serve", words::kGuideServe, {}, plateObject, &c, true};
    }
    // In range, because longer and equal plates have already returned.
    const int next = recipe[plate.size()];
    GameObject* dispenser = dispenserOf(engine(), next);
    const auto* d = dispenser ? dispenser->getBehaviour<IngredientsController>() : nullptr;
    // An ingredient that needs processing goes by way of the grill; others go straight to the
    // plate.
    if (d && d->needsProcess) return pattyStep(*dispenser);
    return {"toPlate", words::kGuideToPlate, {texts().text(nameOf(next))},
            dispenser, plateObject,          true};
}

// The order of tests tells the grill's states apart: warm means ready to move, not warm but
// occupied means still cooking, and empty means a patty is needed.
Shown FirstTimeGuide::pattyStep(GameObject& dispenser) {
    GameObject* grill = findWithTag(tags::kGrill);
    const GrillController* g = grillOf(engine());
    if (!grill || !g) return {};
    if (g->isWarm) {
        return {"grillToPlate", words::kGuideGrillToPlate,       {},
                grill,          findWithTag(tags::kServerPlate), true};
    }
    if (!g->isEmpty) {
        // Cooking: the kitchen's time runs while the player watches the light.
        GameObject* light = grill->findChild("GrillLight");
        // Start and end are the same object, so the hand rests on it. Without a GrillLight child
        // it points at the grill itself.
        return {"light", words::kGuideLight, {}, light ? light : grill, light ? light : grill,
                false};
    }
    return {"pattyToGrill", words::kGuidePattyToGrill, {}, &dispenser, grill, true};
}

// Ends the guided game whether served, lost or skipped, and releases both holds before anything is
// stored. The later test of step sees what the previous frame showed, because show updates it only
// after the new step is chosen.
void FirstTimeGuide::endGuidedGame(bool served, bool skipped) {
    guiding = false;
    MainGameController::holdTheDoor(false);
    MainGameController::holdTheClock(false);
    wellDoneLeft = served ? wellDoneSeconds : 0.0;
    platform::PrefsStore& store = prefs();
    store.writeTogether([&] {
        // Skipping marks the whole list of guide keys as shown; the return leaves just the lambda.
        if (skipped) {
            for (const std::string_view key : keys::kGuideKeys)
                store.setInt(key, 1);
            return;
        }
        store.setInt(keys::kGuideFirstLevel, 1);
        // A patty burnt during the guided game has had its lesson.
        if (step == "binPatty") store.setInt(keys::kGuideBin, 1);
    });
}

// ---- the lessons of later games ----

Shown FirstTimeGuide::lessonStep() {
    // A finished lesson is closed before a new one is looked for, so the next can begin in the
    // same frame.
    if (lesson != Lesson::None && lessonOver()) endLesson();
    if (lesson == Lesson::None && !startLesson()) return {};
    GameObject* c = pupil.get();
    switch (lesson) {
        case Lesson::Bin:
            return {"binPatty",
                    words::kGuideBurnt,
                    {},
                    findWithTag(tags::kGrill),
                    findWithTag(tags::kTrashBin)};
        case Lesson::Candy:
            return {"candy", words::kGuideCandy, {}, findWithTag(tags::kCandy), c};
        case Lesson::Drink:
        case Lesson::Coffee:
            return c ? drinkStep(*c) : Shown{};
        case Lesson::None:
            break;
    }
    return {};
}

bool FirstTimeGuide::startLesson() {
    const GrillController* grill = grillOf(engine());
    // The burnt patty comes before any customer and sets no pupil, since its lesson follows the
    // grill.
    if (lessonWanted(Lesson::Bin) && grill && grill->isOverburned) {
        lesson = Lesson::Bin;
        return true;
    }
    const bool candyLeft = MainGameController::canUseCandy && CandyController::availableCandy > 0 &&
                           findWithTag(tags::kCandy);
    for (GameObject* c : findAllWithTag(tags::kCustomer)) {
        if (!waiting(*c)) continue;
        // For each customer candy is tried before the drink. An impatient customer whose candy
        // lesson is not wanted, or for whom no candy is left, can still start a drink lesson.
        if (lessonWanted(Lesson::Candy) && candyLeft &&
            readField(*c, "moodIndex", 0) == kImpatientMood) {
            lesson = Lesson::Candy;
        } else if (GameObject* drink = wantedDrink(engine(), *c)) {
            const Lesson kind = brewed(*drink) ? Lesson::Coffee : Lesson::Drink;
            if (lessonWanted(kind)) lesson = kind;
        }
        if (lesson != Lesson::None) {
            pupil = c;
            return true;
        }
    }
    return false;
}

// The dispenser is looked up again each frame, so the pointer is not kept between frames.
Shown FirstTimeGuide::drinkStep(GameObject& c) {
    GameObject* dispenser = wantedDrink(engine(), c);
    if (lesson == Lesson::Drink) {
        const bool drinkOnly = readField(c, "isOnlyAskingForDrink", false);
        return {
            "drink", drinkOnly ? words::kGuideDrinkOnly : words::kGuideDrink, {}, dispenser, &c};
    }
    GameObject* machine = findWithTag(tags::kCoffeeMaker);
    const auto* m = machine ? machine->getBehaviour<CoffeeMakerController>() : nullptr;
    // A missing machine is treated like an empty one: the caption shows, but the hand has nowhere
    // to go and is hidden.
    if (!m || m->isEmpty) {
        return {"cupToMachine", words::kGuideCupToMachine, {}, dispenser, machine};
    }
    // Past this point the machine holds a cup and is off, which is taken to mean the coffee is
    // ready.
    if (m->isOn) return {"brewing", words::kGuideBrewing, {}, machine, machine};
    return {"coffeeToCustomer", words::kGuideCoffeeToCustomer, {}, machine, &c};
}

// The bin lesson ends when the grill is no longer burnt. The others end when the pupil leaves or
// disappears, or once the mood has changed or the side request is fulfilled.
bool FirstTimeGuide::lessonOver() const {
    if (lesson == Lesson::Bin) {
        const GrillController* grill = grillOf(engine());
        return !grill || !grill->isOverburned;
    }
    const GameObject* c = pupil.get();
    if (!c || !waiting(*c)) return true;
    if (lesson == Lesson::Candy) return readField(*c, "moodIndex", 0) != kImpatientMood;
    return readField(*c, "sideRequestIsFulfilled", true);
}

void FirstTimeGuide::endLesson() {
    // Must run before lesson is cleared, since markShown ignores None. The lesson counts as shown
    // however it ended, even if the customer simply left.
    markShown(lesson);
    lesson = Lesson::None;
    pupil = platform::ObjectRef();
}

// Anything but the three named lessons falls through to the bin key, so None must not be passed.
// The choice of keys has to match markShown, or a lesson would come back after being shown.
bool FirstTimeGuide::lessonWanted(Lesson which) const {
    const std::string_view key = which == Lesson::Drink    ? keys::kGuideDrink
                                 : which == Lesson::Coffee ? keys::kGuideCoffee
                                 : which == Lesson::Candy  ? keys::kGuideCandy
                                                           : keys::kGuideBin;
    return prefs().getInt(key) != 1;
}

void FirstTimeGuide::markShown(Lesson which) {
    if (which == Lesson::None) return;
    const std::string_view key = which == Lesson::Drink    ? keys::kGuideDrink
                                 : which == Lesson::Coffee ? keys::kGuideCoffee
                                 : which == Lesson::Candy  ? keys::kGuideCandy
                                                           : keys::kGuideBin;
    prefs().setInt(key, 1);
}

// ---- what the player sees ----

void FirstTimeGuide::show(const Shown& shown) {
    // Set before the rest, because the skip button and moveTheHand below read step rather than the
    // record.
    step = shown.name;
    if (step.empty()) {
        hideAll();
        return;
    }
    if (GameObject* box = caption.get()) box->setActive(true);
    intro_texts::say(texts(), captionText.get(), shown.line, shown.values);
    // Needs the new text in place, as it measures what the caption now says.
    fitTheCaption();
    if (GameObject* button = skipButton.get()) button->setActive(step != "wellDone");
    moveTheHand(shown);
}

// The caption's back grows with a line longer than it (a long English one, or large texts), at
// most to the stage's width; a line that fits keeps the back as the scene made it.
void FirstTimeGuide::fitTheCaption() {
    GameObject* box = caption.get();
    GameObject* back = box ? box->findChild("GuideCaptionBack") : nullptr;
    const GameObject* line = captionText.get();
    if (!back || !line || !line->text) return;
    // Remembered once, before the first change. Reading it again later would take an already
    // widened back for the scene's own width.
    if (captionBackWidth_ <= 0.0f) captionBackWidth_ = back->localScale->x;
    constexpr float kPadding = 0.5f;
    constexpr float kStageWidth = 17.6f;
    const float width = platform::TextExtent::widestLine(line->text->text) *
                            engine().lineSize(*line->text) * std::abs(line->lossyScale().x) +
                        2 * kPadding;
    const platform::Vec3 s = back->localScale;
    // With a scene width of 8, a needed width of 5 gives 8, 12 gives 12 and 20 gives 17.6.
    // std::clamp requires the scene width to be no more than kStageWidth.
    back->localScale = platform::Vec3{std::clamp(width, captionBackWidth_, kStageWidth), s.y, s.z};
}

void FirstTimeGuide::moveTheHand(const Shown& shown) {
    GameObject* h = hand.get();
    if (!h) return;
    if (!shown.from || !shown.to) {
        h->setActive(false);
        return;
    }
    h->setActive(true);
    // A new step starts its stroke from the press; an unchanged one continues where it was.
    if (step != lastStep) strokeTime = 0.0;
    lastStep = step;
    // The hand keeps its pace while the guide holds the clock: it follows the real frames.
    strokeTime += time().unscaledDeltaTimeExact();
    // The lower limit keeps a zero or negative strokeSeconds from reaching the division.
    const double length = strokeSeconds > 0.05f ? strokeSeconds : 0.05;
    // After 4.9 seconds of 2 second strokes the remainder is 0.9 and the phase 0.45. That is
    // halfway through the glide, and also the point where the hand jumps when motion is reduced.
    const double phase = std::fmod(strokeTime, length) / length;
    // With less motion the hand is at the start, then at the end, never between.
    const double glide = MotionSetting::less()
                             ? (phase < (kPressPart + kGlideEnd) / 2.0 ? 0.0 : 1.0)
                             : smooth((phase - kPressPart) / (kGlideEnd - kPressPart));
    // Read anew each frame, so the hand follows a target that moves.
    const platform::Vec3 a = shown.from->position();
    const platform::Vec3 b = shown.to->position();
    const auto t = static_cast<float>(glide);
    h->setPosition(
        {a.x + (b.x - a.x) * t + kFingertip.x, a.y + (b.y - a.y) * t + kFingertip.y, kHandDepth});
}

void FirstTimeGuide::hideAll() {
    // Leaves step as it is, which lets a pause hide the parts without losing the current step.
    for (const platform::ObjectRef* part : {&hand, &caption, &skipButton}) {
        if (GameObject* o = part->get()) o->setActive(false);
    }
}

}  // namespace bunstack

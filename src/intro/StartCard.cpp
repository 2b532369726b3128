#include "intro/StartCard.h"

#include "game/IntroSwitch.h"
#include "game/LevelBests.h"
#include "game/MainGameController.h"
#include "game/PrefsKeys.h"
#include "game/SceneNames.h"
#include "game/TextKeys.h"
#include "intro/IntroTexts.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GameTime.h"

namespace bunstack {

namespace keys = prefs_keys;
namespace say = intro_texts;
namespace words = text_keys;

namespace {

// The scene's template of the line of the level's bests.
constexpr std::string_view kBestLine = "CardBest";

// A reference that resolves to nothing is passed over, so a missing row does not stop the others.
void show(const platform::ObjectRef& holder, bool shown) {
    if (platform::GameObject* o = holder.get()) o->setActive(shown);
}

// Minutes are not folded into hours: 125 seconds give 2 and 5, so "02 : 05", while 6000 give "100
// : 00".
std::string clockOf(int totalSeconds) {
    const int minutes = totalSeconds / 60;
    const int seconds = totalSeconds % 60;
    // Built front to back: GCC 12 at -O3 sees an overlap in an insert at the front.
    auto two = [](int v) {
        std::string text = v < 10 ? "0" : "";
        text += std::to_string(v);
        return text;
    };
    return two(minutes) + " : " + two(seconds);
}

}  // namespace

void StartCard::describe(platform::TypeBuilder<StartCard>& t) {
    t.name("StartCard")
        .field("title", &StartCard::title)
        .field("goal", &StartCard::goal)
        .field("clock", &StartCard::clock)
        .field("starRows", &StartCard::starRows)
        .field("prize", &StartCard::prize)
        .buttons("buttons", &StartCard::buttons)
        .buttonOperation("begin", &StartCard::begin)
        .check([](const StartCard& c) { return c.buttons.check("buttons", c.gameObject()); });
}

// Created after the pause manager, which starts every game with time running.
void StartCard::create() {
    if (!IntroSwitch::on) {
        gameObject().setActive(false);
        return;
    }
    MainGameController::waitsForStart = true;
    time().setTimeScale(0.0f);
    say::say(texts(), gameObject().findChild("CardTap"), words::kStartTap);
    // Stops at the shorter of the two lists: a row beyond the known keys keeps the text it has.
    for (std::size_t i = 0; i < starRows.size() && i < words::kStartStarNeeds.size(); ++i) {
        if (platform::GameObject* row = starRows[i].get())
            say::say(texts(), row->findChild("Needs"), words::kStartStarNeeds[i]);
    }
    if (career()) {
        fillCareer();
    } else {
        fillFreeplay();
    }
}

// A mode other than career is treated as freeplay, both for the lines and for where the back key
// leads.
bool StartCard::career() const {
    return MainGameController::gameMode == keys::kModeCareer;
}

void StartCard::fillCareer() {
    const PlayedLevel& level = MainGameController::playedLevel;
    say::say(texts(), title.get(), words::kStartLevel, {std::to_string(level.id)});
    say::say(texts(), goal.get(), words::kStartGoal,
             {say::money(MainGameController::requiredBalance)});
    say::say(texts(), clock.get(), words::kStartTime, {clockOf(level.seconds)});
    say::say(texts(), prize.get(), words::kStartPrize, {say::money(level.prize)});
    showBest(level.id);
}

// A line of its own, made from the scene's template only for a level won before, so the card of
// a level never won is as it always was.
void StartCard::showBest(int levelId) {
    const LevelBest best = LevelBests::read(prefs(), log(), levelId);
    if (!best.any()) return;
    platform::GameObject* look = engine().findTemplate(kBestLine);
    platform::GameObject* line = look ? instantiate(look, gameObject().position(), {}) : nullptr;
    if (!line) return;
    line->setParent(&gameObject(), false);
    line->localPosition = look->localPosition;
    say::say(texts(), line, words::kStartBest,
             {best.money ? say::money(*best.money) : "-",
              best.timeLeft ? std::to_string(*best.timeLeft) : "-"});
}

void StartCard::fillFreeplay() {
    say::say(texts(), title.get(), words::kStartFreeplay);
    say::say(texts(), goal.get(), words::kStartGoal,
             {say::money(MainGameController::requiredBalance)});
    say::say(texts(), clock.get(), words::kStartCountsUp);
    say::say(texts(), prize.get(), words::kStartPlayOn);
    for (const platform::ObjectRef& row : starRows)
        show(row, false);
    // No stars to earn: the line takes the middle of the card where their rows stand.
    platform::GameObject* line = prize.get();
    // The middle row was hidden just above, but its position still serves. Only its height is
    // taken; with fewer than two rows the line stays where it is.
    const platform::GameObject* middle = starRows.size() > 1 ? starRows[1].get() : nullptr;
    if (line && middle) {
        const platform::Vec3 at = line->position();
        line->setPosition({at.x, middle->position().y, at.z});
    }
}

void StartCard::frame() {
    if (!MainGameController::waitsForStart) return;
    const platform::Input& pointer = input();
    if (pointer.back(platform::Input::BackOn::Release)) {
        goBack();
        return;
    }
    // Any lift of the mouse over the card, wherever it went down.
    engine().taps().take(*this, *this,
                         {.on = platform::TapDelivery::On::AnyLift, .mouseOnly = true});
}

void StartCard::tapped(platform::GameObject& hit) {
    platform::TapDelivery::invoke(*this, buttons, hit);
}

void StartCard::begin() {
    MainGameController::waitsForStart = false;
    time().setTimeScale(1.0f);
    gameObject().setActive(false);
}

void StartCard::goBack() {
    // The card stays up until the scene changes at the end of this frame, so nothing pauses.
    time().setTimeScale(1.0f);
    loadScene(career() ? scene_names::kCareerMap : scene_names::kMenu);
}

}  // namespace bunstack

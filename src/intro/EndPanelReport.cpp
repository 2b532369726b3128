/*
 * Fills in the end panel once, on its first frame, from the state the finished game left behind.
 * The first frame resets the stars, decides between win and loss by looking at the game
 * controller's next button, and hands over to one of two reports. Both read the static money
 * totals of MainGameController and write through the same text helper. A win also starts a timed
 * sequence that lights the earned stars, and on the last level it adds the career ending over
 * lines already written.
 */
#include "intro/EndPanelReport.h"

#include <optional>

#include "game/MainGameController.h"
#include "game/PrefsKeys.h"
#include "game/TextKeys.h"
#include "intro/IntroTexts.h"
#include "menus/CareerLevelSetup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"
#include "platform/Saturating.h"

namespace bunstack {

namespace keys = prefs_keys;
namespace say = intro_texts;
namespace words = text_keys;
using platform::FieldProblem;

namespace {

void show(const platform::ObjectRef& holder, bool shown) {
    if (platform::GameObject* o = holder.get()) o->setActive(shown);
}

void paint(const platform::ObjectRef& holder, const platform::Texture& texture) {
    platform::GameObject* o = holder.get();
    if (o && o->renderer) o->renderer->material.mainTexture = texture;
}

// Wired in through check in describe. It gives back the first problem found, and an empty optional
// means the list holds exactly three filled entries.
std::optional<FieldProblem> threeStars(const EndPanelReport& r) {
    if (r.stars.size() != 3) return FieldProblem{"stars", "needs the three stars"};
    for (const platform::ObjectRef& star : r.stars) {
        if (!star) return FieldProblem{"stars", "has an empty entry"};
    }
    return std::nullopt;
}

}  // namespace

void EndPanelReport::describe(platform::TypeBuilder<EndPanelReport>& t) {
    t.name("EndPanelReport")
        .field("moneyLine", &EndPanelReport::moneyLine)
        .field("timeLine", &EndPanelReport::timeLine)
        .field("prizeLine", &EndPanelReport::prizeLine)
        .field("prizeNote", &EndPanelReport::prizeNote)
        .field("stars", &EndPanelReport::stars)
        .field("starOn", &EndPanelReport::starOn)
        .field("starOff", &EndPanelReport::starOff)
        .field("secondsBetweenStars", &EndPanelReport::secondsBetweenStars)
        .field("careerEnd", &EndPanelReport::careerEnd)
        .field("careerEndLine", &EndPanelReport::careerEndLine)
        .field("background", &EndPanelReport::background)
        .field("careerEndTint", &EndPanelReport::careerEndTint)
        .field("lastLevel", &EndPanelReport::lastLevel)
        .field("won", &EndPanelReport::won)
        .field("starsEarned", &EndPanelReport::starsEarned)
        .check(threeStars);
}

// The panel comes up at the end of a career game; its first frame is that moment.
void EndPanelReport::firstFrame() {
    // Hidden and unlit first, so that the win report starts from a known state and a loss shows
    // none of the career ending.
    show(careerEnd, false);
    for (const platform::ObjectRef& star : stars)
        paint(star, starOff);
    won = gameWasWon();
    if (won) {
        reportWin();
    } else {
        reportLoss();
    }
}

bool EndPanelReport::gameWasWon() const {
    // The win shows the next button; money paid after the end cannot change what was decided.
    const platform::GameObject* game = findWithTag("GameController");
    // A missing controller or button leads to a null further down, and the game then counts as
    // lost.
    const auto* controller = game ? game->getBehaviour<MainGameController>() : nullptr;
    const platform::GameObject* next = controller ? controller->nextButton.get() : nullptr;
    return next && next->activeInHierarchy();
}

// Order matters here: the ordinary prize line is written first, because showCareerEnd may replace
// it on the last level.
void EndPanelReport::reportWin() {
    const PlayedLevel& level = MainGameController::playedLevel;
    const platform::GameObject* game = findWithTag("GameController");
    const auto* controller = game ? game->getBehaviour<MainGameController>() : nullptr;
    // The map shows the same stars from the time the win saves; a store that could not save it
    // does not change what was won.
    const float limit = static_cast<float>(level.seconds);
    // Without a controller the time taken equals the limit, which leaves zero seconds to rate.
    const float taken = controller ? controller->secondsToWin() : limit;
    // The rating goes by seconds left: a 120 second level won after 90 seconds asks starsFor about
    // 30.
    starsEarned = CareerLevelSetup::starsFor(limit - taken);

    sayMoneyAgainstGoal();
    const platform::GameObject* clock = controller ? controller->timeText.get() : nullptr;
    say::say(texts(), timeLine.get(),
             MainGameController::relaxedPace ? words::kEndTimeLeftRelaxed : words::kEndTimeLeft,
             {clock && clock->text ? clock->text->text : ""});
    // A store that could not keep the win (a full disk) has not added the prize either.
    const bool saved = !prefs().notSaving();
    say::say(texts(), prizeLine.get(), saved ? words::kEndPrize : words::kEndPrizeNotSaved,
             {say::money(level.prize)});
    show(prizeNote, true);
    say::say(texts(), prizeNote.get(), words::kEndPrizeOnly);
    for (const platform::ObjectRef& star : stars)
        show(star, true);
    // A level id above lastLevel also counts as the end of the career.
    if (level.id >= lastLevel) showCareerEnd(level.id);
    startSequence(lightTheStars(starsEarned));
}

void EndPanelReport::reportLoss() {
    starsEarned = 0;
    // Saturating, so extreme balances cannot overflow the int. With a goal of 300 and 250 made the
    // line says 50; a loss with the goal already met gives zero or less, which is shown as 0.
    const int shortBy = platform::saturatingSub(MainGameController::requiredBalance,
                                                MainGameController::totalMoneyMade);
    sayMoneyAgainstGoal();
    say::say(texts(), timeLine.get(), words::kEndTimeUp);
    say::say(texts(), prizeLine.get(), words::kEndShortBy, {say::money(shortBy > 0 ? shortBy : 0)});
    for (const platform::ObjectRef& star : stars)
        show(star, false);
    show(prizeNote, false);
}

void EndPanelReport::showCareerEnd(int level) {
    show(careerEnd, true);
    say::say(texts(), careerEndLine.get(), words::kEndCareerDone, {std::to_string(level)});
    // The prize line also tells what the whole career has left in the player's pocket.
    if (prefs().notSaving()) return;  // the line already says the prize was not saved
    // Overwrites the prize line from reportWin with the same prize plus the stored money, read
    // after the win has been saved.
    say::say(texts(), prizeLine.get(), words::kEndCareerDoneMoney,
             {say::money(MainGameController::playedLevel.prize),
              say::money(prefs().getInt(keys::kPlayerMoney))});
    platform::GameObject* panel = background.get();
    if (panel && panel->renderer) panel->renderer->material.color = careerEndTint;
}

void EndPanelReport::sayMoneyAgainstGoal() {
    say::say(texts(), moneyLine.get(), words::kEndMoney,
             {say::money(MainGameController::totalMoneyMade),
              say::money(MainGameController::requiredBalance)});
}

// The wait comes before each star, so with the default 0.45 seconds three stars light at about
// 0.45, 0.9 and 1.35 seconds. The loop also stops at the end of the list, should count be larger.
platform::Sequence EndPanelReport::lightTheStars(int count) {
    for (int i = 0; i < count && static_cast<std::size_t>(i) < stars.size(); ++i) {
        co_await platform::waitSeconds(secondsBetweenStars);
        paint(stars[static_cast<std::size_t>(i)], starOn);
    }
}

}  // namespace bunstack

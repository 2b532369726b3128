/*
 * Sets up one card of the career map and supplies its level's settings to the game. On the first
 * frame it writes goal and time, then shows the card as locked or playable by comparing its
 * levelID with CareerMapManager::userLevelAdvance. A playable card reads the stored win time and
 * pace to work out its stars, and may gain a relaxed sign and a line of bests copied from scene
 * templates. levelSettings() later turns the same fields into the key and value list that
 * CareerMapManager hands over when the card is chosen.
 */
#include "menus/CareerLevelSetup.h"

#include <string>

#include "effects/HeartBeatAnimationEffect.h"
#include "game/CareerProgress.h"
#include "game/LevelBests.h"
#include "game/PlaySettings.h"
#include "game/PrefsKeys.h"
#include "game/TextKeys.h"
#include "menus/CareerMapManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"

namespace bunstack {

namespace keys = prefs_keys;

namespace {

constexpr std::size_t kStarRatings = 4;
constexpr platform::Color kHalfSeen{1.0f, 1.0f, 1.0f, 0.5f};
constexpr platform::Color kFullySeen{1.0f, 1.0f, 1.0f, 1.0f};
// The map's template of the sign of a relaxed win.
constexpr std::string_view kRelaxedSign = "RelaxedSign";
// The map's template of the line of a won level's bests.
constexpr std::string_view kBestLine = "BestLine";

// Reports the first problem found, so later fields go unchecked until the earlier ones are right.
// The object references are tested before their text or renderer is read, because an empty
// reference has neither.
std::optional<platform::FieldProblem> checkCard(const CareerLevelSetup& card) {
    using P = platform::FieldProblem;
    if (!CareerProgress::isLevel(card.levelID)) {
        return P{"levelID",
                 "must be a career level, 1 to " + std::to_string(CareerProgress::kLevels)};
    }
    if (card.careerAvailableTime < 1) return P{"careerAvailableTime", "must be 1 s or more"};
    if (card.careerGoalBallance < 0) return P{"careerGoalBallance", "must not be negative"};
    if (card.levelPrize < 0) return P{"levelPrize", "must not be negative"};
    if (card.availableProducts.empty()) {
        return P{"availableProducts",
                 "lists no product: the level's customers would have "
                 "nothing to order"};
    }
    for (int product : card.availableProducts) {
        if (product < 1) return P{"availableProducts", "product numbers start at 1"};
    }
    if (!card.label || !card.label->text) return P{"label", "needs an object with a text"};
    if (!card.goalText || !card.goalText->text) return P{"goalText", "needs an object with a text"};
    if (!card.timeText || !card.timeText->text) return P{"timeText", "needs an object with a text"};
    if (!card.levelStarsGo || !card.levelStarsGo->renderer)
        return P{"levelStarsGo", "needs an object with a renderer"};
    // starsFor() returns 0 to 3 and showStars() uses that number directly as the index, so a
    // shorter list would leave some ratings without a material.
    if (card.starMats.size() < kStarRatings)
        return P{"starMats", "needs 4 materials, for 0 to 3 stars"};
    const platform::GameObject& object = card.gameObject();
    if (!object.collider || !object.renderer)
        return P{"levelID", "the card needs a collider and a renderer"};
    return std::nullopt;
}

}  // namespace

void CareerLevelSetup::describe(platform::TypeBuilder<CareerLevelSetup>& t) {
    t.name("CareerLevelSetup")
        .required("label", &CareerLevelSetup::label)
        .required("levelID", &CareerLevelSetup::levelID)
        .field("levelPrize", &CareerLevelSetup::levelPrize)
        .field("careerGoalBallance", &CareerLevelSetup::careerGoalBallance)
        .field("careerAvailableTime", &CareerLevelSetup::careerAvailableTime)
        .field("canUseCandy", &CareerLevelSetup::canUseCandy)
        .required("availableProducts", &CareerLevelSetup::availableProducts)
        .required("levelStarsGo", &CareerLevelSetup::levelStarsGo)
        .required("starMats", &CareerLevelSetup::starMats)
        .field("levelSavedTime", &CareerLevelSetup::levelSavedTime)
        .field("timeDifference", &CareerLevelSetup::timeDifference)
        .field("goalText", &CareerLevelSetup::goalText)
        .field("timeText", &CareerLevelSetup::timeText)
        .check(checkCard);
}

// userLevelAdvance must already be filled in: CareerMapManager does that in create(), before this
// reads it. A level is open once the one before it is won. With an advance of 4, card 5 is
// playable (4 < 4 is false) and card 6 is locked (4 < 5). Goal and time are written first because
// both kinds of card show them.
void CareerLevelSetup::firstFrame() {
    showGoalAndTime();
    const int advance = CareerMapManager::userLevelAdvance;
    if (advance < levelID - 1) {
        showLocked();
    } else {
        showPlayable(advance);
    }
}

void CareerLevelSetup::showLocked() {
    platform::GameObject& card = gameObject();
    if (card.collider) card.collider->enabled = false;
    showText(label, text_keys::kLocked, "");
    if (card.renderer) card.renderer->material.color = kHalfSeen;
    // A locked card shows the zero-star material at the same half opacity as its body.
    showStars(0, &kHalfSeen);
    beat(false);
}

void CareerLevelSetup::showPlayable(int advance) {
    platform::GameObject& card = gameObject();
    if (card.collider) card.collider->enabled = true;
    setText(label, std::to_string(levelID));
    if (card.renderer) card.renderer->material.color = kFullySeen;
    const bool relaxed = prefs().getInt(keys::levelRelaxedKey(levelID)) == 1;
    // This field falls back to the level's unscaled time when nothing is stored. The stars do not
    // use it: secondsLeftAtWin() reads the stored time again with a limit that fits the pace of
    // that win.
    levelSavedTime =
        prefs().getFloat(keys::levelTimeKey(levelID), static_cast<float>(careerAvailableTime));
    timeDifference = secondsLeftAtWin(prefs(), levelID, careerAvailableTime);
    showStars(starsFor(timeDifference), nullptr);
    // The pace flag alone is not enough; a stored time must also exist, so a level without one
    // never gets the sign.
    if (relaxed && prefs().hasKey(keys::levelTimeKey(levelID))) showRelaxedSign();
    showBest();
    // The next level to play invites a tap; the others stay as the map set them.
    if (levelID == advance + 1) beat(true);
}

// The stored time is the time used, and the limit depends on the pace stored with the win, not on
// the pace chosen now. If careerSeconds() gives 300 and 220 is stored, 80 seconds were left, which
// starsFor() rates at 3 stars.
float CareerLevelSetup::secondsLeftAtWin(const platform::PrefsStore& prefs, int levelID,
                                         int levelSeconds) {
    const bool relaxed = prefs.getInt(keys::levelRelaxedKey(levelID)) == 1;
    const float limit = static_cast<float>(PlaySettings::careerSeconds(levelSeconds, relaxed));
    // A missing time reads as the full limit, so the result is 0 and the card gets no stars.
    return limit - prefs.getFloat(keys::levelTimeKey(levelID), limit);
}

// Each bound is exclusive: exactly 60 seconds gives 2 stars, exactly 30 gives 1, and 0 or less
// gives none.
int CareerLevelSetup::starsFor(float secondsLeft) {
    if (secondsLeft > 60.0f) return 3;
    if (secondsLeft > 30.0f) return 2;
    if (secondsLeft > 0.0f) return 1;
    return 0;
}

// The product count comes before the products, whose keys are numbered from 0. Products {3, 5}
// give a count of 2, then 3 under index 0 and 5 under index 1.
std::vector<NextGame::Setting> CareerLevelSetup::levelSettings() const {
    std::vector<NextGame::Setting> settings = {
        {std::string(keys::kCareerLevelId), levelID},
        {std::string(keys::kCareerPrize), levelPrize},
        {std::string(keys::kCareerGoalBalance), careerGoalBallance},
        {std::string(keys::kCareerAvailableTime), careerAvailableTime},
        {std::string(keys::kAvailableProducts), static_cast<int>(availableProducts.size())},
    };
    for (std::size_t i = 0; i < availableProducts.size(); ++i)
        settings.push_back({keys::careerProductKey(static_cast<int>(i)), availableProducts[i]});
    settings.push_back({std::string(keys::kCanUseCandy), canUseCandy ? 1 : 0});
    return settings;
}

std::string CareerLevelSetup::goalAmount(int goal) {
    return std::string("$").append(std::to_string(goal));
}

// Seconds below ten need a padding zero: 125 gives "2:05" and 120 gives "2:00". Minutes are not
// wrapped into hours, so 3600 gives "60:00".
std::string CareerLevelSetup::timeClock(int seconds) {
    const int s = seconds % 60;
    return std::to_string(seconds / 60).append(s < 10 ? ":0" : ":").append(std::to_string(s));
}

void CareerLevelSetup::showGoalAndTime() const {
    showText(goalText, text_keys::kCardGoal, goalAmount(careerGoalBallance));
    // The clock the next game gives, at the pace the player has chosen.
    showText(timeText, text_keys::kCardTime,
             timeClock(
                 PlaySettings::careerSeconds(careerAvailableTime, PlaySettings::relaxed(prefs()))));
}

// Writes literal text, here the level number. The key is cleared so that the text no longer names
// an entry in the text table.
void CareerLevelSetup::setText(const platform::ObjectRef& holder, const std::string& text) {
    if (!holder || !holder->text) return;
    holder->text->text = text;
    holder->text->key.clear();
}

void CareerLevelSetup::showText(const platform::ObjectRef& holder, std::string_view key,
                                const std::string& value) const {
    if (!holder || !holder->text) return;
    // An empty value means the text has no placeholder to fill, as with the locked label.
    if (value.empty()) {
        texts().show(*holder->text, key);
    } else {
        texts().show(*holder->text, key, {value});
    }
}

void CareerLevelSetup::showStars(int stars, const platform::Color* tint) const {
    const auto index = static_cast<std::size_t>(stars);
    if (!levelStarsGo || !levelStarsGo->renderer || index >= starMats.size()) return;
    platform::Renderer& renderer = *levelStarsGo->renderer;
    // The material is set before the tint, since the tint is written into the renderer's current
    // material and a later swap would replace it. A null tint leaves the new material's own
    // colour.
    renderer.setMaterial(starMats[index]);
    if (tint) renderer.material.color = *tint;
}

// Copies a scene template onto the card and returns the copy. Null means that a child of that name
// is already there, that the map has no such template, or that no copy was made; callers treat all
// three as nothing to fill in.
platform::GameObject* CareerLevelSetup::addSign(std::string_view templateName) {
    platform::GameObject& card = gameObject();
    if (card.findChild(templateName)) return nullptr;
    platform::GameObject* look = engine().findTemplate(templateName);
    if (!look) return nullptr;
    platform::GameObject* sign = instantiate(look, card.position(), {});
    if (!sign) return nullptr;
    sign->setParent(&card, false);
    // Position and scale are taken from the template after parenting, so they count relative to
    // the card and every card shows the sign in the same place.
    sign->localPosition = look->localPosition;
    sign->localScale = look->localScale;
    return sign;
}

void CareerLevelSetup::showRelaxedSign() {
    addSign(kRelaxedSign);
}

void CareerLevelSetup::showBest() {
    const LevelBest best = LevelBests::read(prefs(), log(), levelID);
    // Checked before the line is made, so a level without bests gets no empty line. If just one of
    // the two bests is known, the other shows as "-".
    if (!best.any()) return;
    platform::GameObject* line = addSign(kBestLine);
    if (!line || !line->text) return;
    texts().show(*line->text, text_keys::kCardBest,
                 {best.money ? goalAmount(*best.money) : "-",
                  best.timeLeft ? std::to_string(*best.timeLeft) : "-"});
}

void CareerLevelSetup::beat(bool on) const {
    // The effect is optional; a card without it simply does not beat.
    if (auto* effect = gameObject().getBehaviour<HeartBeatAnimationEffect>()) effect->enabled = on;
}

}  // namespace bunstack

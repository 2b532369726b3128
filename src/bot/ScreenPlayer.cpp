/*
 * Taps the bot's way through the menu and the career map, at most one tap per call, by looking up
 * objects by name and tapping where they stand. play picks the handler from the active scene and
 * leaves other scenes alone. Each tap is followed by a wait on the shared hand, so the next page
 * or screen can come before anything else is tapped. Once the result is marked finished, the map
 * is read for the stars instead of being tapped.
 */
#include "bot/ScreenPlayer.h"

#include <cmath>

#include "game/ButtonNames.h"
#include "game/SceneNames.h"
#include "platform/Engine.h"

namespace bunstack::bot {

namespace buttons = button_names;

using platform::GameObject;

namespace {

// A player looks at a new screen for a moment before tapping, and waits for the next one to come.
constexpr long kLookFrames = 40;
constexpr long kScreenChangeFrames = 120;
constexpr long kPageTurnFrames = 90;
// Cards further out than this are on another page.
constexpr float kScreenHalfWidth = 8.5f;

}  // namespace

bool ScreenPlayer::play(long frame, long framesOnScreen, BotResult& result) {
    if (framesOnScreen < kLookFrames) return false;
    const std::string& scene = engine_.activeSceneName();
    if (scene == scene_names::kMenu) return pickTheMode(frame);
    if (scene == scene_names::kCareerMap) return findTheLevel(frame, result);
    return false;
}

bool ScreenPlayer::pickTheMode(long frame) {
    // Level 0 means freeplay; any other level is reached through the career map.
    GameObject* button = reader_.named(level_ == 0 ? buttons::kFreeplay : buttons::kCareer);
    if (!reader_.visible(button)) return false;
    hand_.tap(frame, button->position());
    hand_.wait(frame, kScreenChangeFrames);
    return true;
}

bool ScreenPlayer::findTheLevel(long frame, BotResult& result) {
    GameObject* card = reader_.named(buttons::levelCard(level_));
    if (!card) {
        result.problem = "the map has no card " + buttons::levelCard(level_);
        return false;
    }
    // This comes before the page and lock tests, so the stars are read even when the card is on
    // another page.
    if (result.finished) {
        readTheStars(result);
        return false;
    }
    const float x = card->position().x;
    // A card at x = 12 is past 8.5, so the next arrow is tapped; at -12 it is the previous one.
    // The following call measures the card again, so a far page is reached one turn at a time.
    if (std::fabs(x) > kScreenHalfWidth) {
        GameObject* arrow = reader_.named(x > 0 ? buttons::kArrowNext : buttons::kArrowPrev);
        if (!reader_.visible(arrow)) return false;
        hand_.tap(frame, arrow->position());
        hand_.wait(frame, kPageTurnFrames);
        return true;
    }
    if (!card->collider || !card->collider->enabled) {
        result.problem = "level " + std::to_string(level_) + " is locked";
        return false;
    }
    hand_.tap(frame, card->position());
    hand_.wait(frame, kScreenChangeFrames);
    return true;
}

void ScreenPlayer::readTheStars(BotResult& result) {
    GameObject* card = reader_.named(buttons::levelCard(level_));
    const GameObject* stars = card ? card->findChild("Stars") : nullptr;
    if (!stars || !stars->renderer) return;
    const std::string& texture = stars->renderer->material.mainTexture.name;
    const std::string prefix = "stars_";
    // "stars_3" is the prefix plus one character and gives 3; "stars_10" is too long and leaves
    // result.stars as it was.
    if (texture.rfind(prefix, 0) == 0 && texture.size() == prefix.size() + 1) {
        result.stars = texture.back() - '0';
    }
}

}  // namespace bunstack::bot

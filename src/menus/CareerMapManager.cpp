/*
 * Runs the career map: it opens on the page of the next level, turns pages by sliding masterHolder
 * sideways, and starts the chosen level. create() reads the player's progress into
 * userLevelAdvance, which the level cards also read on their first frame. Button operations arrive
 * through taps_, gated each frame by canTap; a page turn clears canTap and the end of the slide
 * sets it again. currentHolderIndex counts pages from 1, while masterHolderX holds the resting x
 * from which the next slide starts.
 */
#include "menus/CareerMapManager.h"

#include "game/CareerProgress.h"
#include "game/NextGame.h"
#include "game/PrefsKeys.h"
#include "game/SceneNames.h"
#include "game/SceneTags.h"
#include "game/TextKeys.h"
#include "host_bridge/AdvertisingSystem.h"
#include "menus/CareerLevelSetup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"

namespace bunstack {

namespace keys = prefs_keys;
namespace scenes = scene_names;

namespace {
constexpr int kCardsPerPage = 8;
constexpr float kOpeningSlideSpeed = 10.0f;
constexpr float kArrowSlideSpeed = 2.5f;
constexpr double kCardToGameSeconds = 0.25;
constexpr double kBackToMenuSeconds = 1.0;
constexpr int kScreenNeverSleeps = -1;
}  // namespace

void CareerMapManager::describe(platform::TypeBuilder<CareerMapManager>& t) {
    t.name("CareerMapManager")
        .field("currentHolderIndex", &CareerMapManager::currentHolderIndex)
        .field("totalButtonHolders", &CareerMapManager::totalButtonHolders)
        .required("masterHolder", &CareerMapManager::masterHolder)
        .field("masterHolderX", &CareerMapManager::masterHolderX)
        .required("arrowPrev", &CareerMapManager::arrowPrev)
        .required("arrowNext", &CareerMapManager::arrowNext)
        .field("pageIndicator", &CareerMapManager::pageIndicator)
        .field("transitionAmount", &CareerMapManager::transitionAmount)
        .field("totalLevels", &CareerMapManager::totalLevels)
        .field("levels", &CareerMapManager::levels)
        .required("menuTap", &CareerMapManager::menuTap)
        .field("canTap", &CareerMapManager::canTap)
        .field("buttonAnimationSpeed", &CareerMapManager::buttonAnimationSpeed)
        .buttons("buttons", &CareerMapManager::buttons)
        .buttonOperation("chooseLevel", &CareerMapManager::chooseLevel)
        .buttonOperation("nextPage", &CareerMapManager::nextPage)
        .buttonOperation("previousPage", &CareerMapManager::previousPage)
        .buttonOperation("backToMenu", &CareerMapManager::backToMenu)
        .check([](const CareerMapManager& m) -> std::optional<platform::FieldProblem> {
            if (!m.masterHolder) return platform::FieldProblem{"masterHolder", "is not set"};
            if (m.totalButtonHolders < 1)
                return platform::FieldProblem{"totalButtonHolders", "must be 1 or more"};
            return m.buttons.check("buttons", m.gameObject());
        });
}

CareerMapManager::CareerMapManager() : taps_(*this, buttons, {.logHitName = true}) {}

void CareerMapManager::create() {
    // A game paused when the screen changed must not stop the map's clock: its taps and page
    // turns run on game time.
    time().setTimeScale(1.0f);
    canTap = true;
    userLevelAdvance = CareerProgress::advance(prefs(), log());
}

// Opens on the page that holds the next level to play; a finished career opens on page 1.
void CareerMapManager::firstFrame() {
    time().setSleepTimeout(kScreenNeverSleeps);
    // The advance is the number of the last level won, so the next level is one higher. At 7 the
    // next is level 8, still on page 1; at 8 it is level 9, the first card of page 2. Values 16 to
    // 23 open page 3, and anything from 24 up stays on the starting page.
    if (userLevelAdvance >= kCardsPerPage && userLevelAdvance < 2 * kCardsPerPage) {
        currentHolderIndex += 1;
        startSequence(startHolderTransition(1, kOpeningSlideSpeed, transitionAmount));
    }
    if (userLevelAdvance >= 2 * kCardsPerPage && userLevelAdvance < 3 * kCardsPerPage) {
        currentHolderIndex += 2;
        // Two pages are crossed in one slide of double length, not in two slides, because each
        // slide starts from masterHolderX and two at once would both write the holder's position.
        startSequence(startHolderTransition(1, kOpeningSlideSpeed, 2.0f * transitionAmount));
    }
    showPageControls();
}

void CareerMapManager::frame() {
    taps_.gate(canTap);
}

// Slides the holder by amount, to the left for dir 1 and to the right for -1. The time taken is 1
// / speed in game seconds: about 0.1 s for the opening slide and 0.4 s for an arrow.
platform::Sequence CareerMapManager::startHolderTransition(int dir, float speed, float amount) {
    const float shift = amount * static_cast<float>(dir);
    float t = 0.0f;
    while (t < 1.0f) {
        t += time().deltaTime() * speed;
        if (masterHolder) {
            platform::Vec3 at = masterHolder->position();
            // Each step is computed from the unchanged start and not from the current position, so
            // rounding does not build up over the frames.
            at.x = platform::smoothStep(masterHolderX, masterHolderX - shift, t);
            masterHolder->setPosition(at);
        }
        co_await platform::waitFrame();
    }
    // The resting x moves only once the slide is done. Changing it inside the loop would shift the
    // start and end of the steps still to come. A turn forward and one back cancel out, which
    // returns it to its old value.
    masterHolderX -= shift;
    canTap = true;
}

platform::Sequence CareerMapManager::animateButton(platform::ObjectRef _btn) {
    return taps_.animateButton(_btn, buttonAnimationSpeed, nullptr);
}

void CareerMapManager::playSfx(const platform::SoundClip& _clip) {
    MenuTaps::playSfx(gameObject(), _clip);
}

platform::Sequence CareerMapManager::chooseLevel(platform::ObjectRef card) {
    if (!card) co_return;
    const CareerLevelSetup* level = card->getBehaviour<CareerLevelSetup>();
    // The settings live on the card itself, so an object without them is logged and ignored while
    // the map stays usable.
    if (!level) {
        log().write("Level card '" + card->name + "' has no level settings");
        co_return;
    }
    canTap = false;  // for good: the game is on its way
    taps_.leave();
    playSfx(menuTap);
    startSequence(animateButton(card));
    AdvertisingSystem::ADShowPop();
    std::vector<NextGame::Setting> settings = level->levelSettings();
    // The game mode goes in front of the level's own settings, so it is the first entry handed
    // over.
    settings.insert(settings.begin(),
                    {std::string(keys::kGameMode), std::string(keys::kModeCareer)});
    // A pick the store cannot save still plays: the game reads it from what is kept.
    NextGame::handOver(prefs(), log(), settings);
    // The settings are handed over before this wait, so they are in place when the game scene
    // loads. The wait runs on game time, which create() has set to normal speed.
    co_await platform::waitSeconds(kCardToGameSeconds);
    loadScene(scenes::kGame);
}

platform::Sequence CareerMapManager::nextPage(platform::ObjectRef arrow) {
    // On the last page the press does nothing: no sound, no animation and no slide. previousPage()
    // does the same on page 1.
    if (currentHolderIndex < totalButtonHolders) turnPage(arrow, 1);
    co_return;
}

platform::Sequence CareerMapManager::previousPage(platform::ObjectRef arrow) {
    if (currentHolderIndex >= 2) turnPage(arrow, -1);
    co_return;
}

// Callers check the range first; this method does not. Taps are shut off before the slide starts,
// and the slide turns them on again at its end, so two arrow slides do not overlap. The index and
// page controls change at once, ahead of the movement.
void CareerMapManager::turnPage(const platform::ObjectRef& arrow, int dir) {
    AdvertisingSystem::ADShowPop();
    playSfx(menuTap);
    startSequence(animateButton(arrow));
    canTap = false;
    currentHolderIndex += dir;
    showPageControls();
    startSequence(startHolderTransition(dir, kArrowSlideSpeed, transitionAmount));
}

void CareerMapManager::showPageControls() {
    // Each arrow is hidden where it has nowhere to go: on page 1 of 3 only the next arrow shows,
    // and with a single page neither does.
    if (platform::GameObject* prev = arrowPrev.get()) prev->setActive(currentHolderIndex > 1);
    if (platform::GameObject* next = arrowNext.get())
        next->setActive(currentHolderIndex < totalButtonHolders);
    platform::GameObject* indicator = pageIndicator.get();
    if (indicator && indicator->text) {
        texts().show(*indicator->text, text_keys::kMapPage,
                     {std::to_string(currentHolderIndex), std::to_string(totalButtonHolders)});
    }
}

platform::Sequence CareerMapManager::backToMenu(platform::ObjectRef button) {
    taps_.leave();
    playSfx(menuTap);
    AdvertisingSystem::ADShowPop();
    startSequence(animateButton(button));
    co_await platform::waitSeconds(kBackToMenuSeconds);
    loadScene(scenes::kMenu);
}

}  // namespace bunstack

#include "menus/PauseManager.h"

#include "game/MainGameController.h"
#include "game/PrefsKeys.h"
#include "game/SceneNames.h"
#include "host_bridge/AdvertisingSystem.h"
#include "menus/SoundSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace scenes = scene_names;

void PauseManager::describe(platform::TypeBuilder<PauseManager>& t) {
    t.name("PauseManager")
        .field("savedTimeScale", &PauseManager::savedTimeScale)
        .field("pausePlane", &PauseManager::pausePlane)
        .required("YsclBtn", &PauseManager::YsclBtn)
        .field("keyHints", &PauseManager::keyHints)
        .field("takingsNote", &PauseManager::takingsNote)
        .appPause(&PauseManager::pauseWhileAway)
        .buttons("buttons", &PauseManager::buttons)
        .buttonOperation("pauseButton", &PauseManager::pauseButton)
        .buttonOperation("toggle", &PauseManager::toggle)
        .buttonOperation("restart", &PauseManager::restart)
        .buttonOperation("menuFromPause", &PauseManager::menuFromPause)
        .buttonOperation("restartFromEnd", &PauseManager::restartFromEnd)
        .buttonOperation("nextFromEnd", &PauseManager::nextFromEnd)
        .buttonOperation("menuFromEnd", &PauseManager::menuFromEnd)
        .buttonOperation("privacyPolicy", &PauseManager::privacyPolicy)
        .check([](const PauseManager& p) { return p.buttons.check("buttons", p.gameObject()); });
}

void PauseManager::create() {
    soundEnabled = true;
    // Static, so it outlives this object: a new scene has to clear what the last one left.
    isPaused = false;
    time().setTimeScale(1.0f);
    showPanel(false);
}

void PauseManager::frame() {
    touchManager();
    const platform::Input& keys = input();
    // On the start card the game has not begun: its back key leaves, and nothing pauses.
    if (MainGameController::waitsForStart) {
        if (keys.keyDown(platform::Key::R)) reloadActiveScene();
        return;
    }
    if (keys.keyDown(platform::Key::P) || keys.back(platform::Input::BackOn::Release)) toggle();
    if (keys.keyDown(platform::Key::R)) reloadActiveScene();
}

// Acts at once on the release: no gate, no pulse, no click, no wait. The mouse's points only.
void PauseManager::touchManager() {
    engine().taps().take(*this, *this, {.on = platform::TapDelivery::On::Lift, .mouseOnly = true});
}

void PauseManager::tapped(platform::GameObject& hit) {
    platform::TapDelivery::invoke(*this, buttons, hit);
}

void PauseManager::PauseGame() {
    log().write("Game in Paused...");
    AdvertisingSystem::ADShowNative();
    isPaused = true;
    // Must be read before the scale is zeroed. A game at 1.0 stores 1.0, stands at 0 while paused
    // and gets 1.0 back.
    savedTimeScale = time().timeScale();
    time().setTimeScale(0.0f);
    // Mutes through the global volume and leaves the stored sound switch alone, so resuming can
    // work out the right volume from it.
    engine().sound().setGlobalVolume(0.0f);
    showPanel(true);
    currentPage = Page::PAUSE;
}

// Expects a PauseGame before it: savedTimeScale is 0 by default, and setting that would stop time.
void PauseManager::UnPauseGame() {
    log().write("Unpause");
    AdvertisingSystem::ADShowPop();
    isPaused = false;
    time().setTimeScale(savedTimeScale);
    // Back to the player's own volume: a game with sound switched off stays silent.
    engine().sound().setGlobalVolume(SoundSettings::sceneVolume(prefs()));
    showPanel(false);
    currentPage = Page::PLAY;
}

// The start card already holds the game's time and takes the next tap to begin: a pause under
// it would only be lost behind it (the engine silences the sound while the player is away).
bool PauseManager::canPause() {
    return !MainGameController::gameIsFinished && !MainGameController::waitsForStart;
}

void PauseManager::pauseWhileAway() {
    if (currentPage == Page::PLAY && canPause()) PauseGame();
}

void PauseManager::toggle() {
    if (currentPage == Page::PLAY) {
        PauseGame();
    } else {
        UnPauseGame();
    }
}

// A finished game has its end panel up; pausing it from the HUD would only hide the panel's way
// out behind the pause panel. On a wide screen the button shows beside the start card.
void PauseManager::pauseButton() {
    if (canPause()) toggle();
}

void PauseManager::restart() {
    // Puts the engine's time scale and volume back before the scene is loaded again.
    UnPauseGame();
    AdvertisingSystem::ADShowPop();
    reloadActiveScene();
}

void PauseManager::menuFromPause() {
    UnPauseGame();
    AdvertisingSystem::ADShowTable();
    loadScene(scenes::kMenu);
}

// Unlike restart, does not resume first; create sets the time scale to 1 when the scene comes up
// again.
void PauseManager::restartFromEnd() {
    AdvertisingSystem::ADShowPop();
    reloadActiveScene();
}

void PauseManager::nextFromEnd() {
    AdvertisingSystem::ADShowPop();
    loadScene(scenes::kCareerMap);
}

void PauseManager::menuFromEnd() {
    AdvertisingSystem::ADShowPop();
    loadScene(scenes::kMenu);
}

void PauseManager::privacyPolicy() {
    AdvertisingSystem::YinSiZhengCe();
}

void PauseManager::showPanel(bool shown) {
    if (pausePlane) pausePlane->setActive(shown);
    if (keyHints) keyHints->setActive(input().hasKeyboard);
    if (takingsNote)
        takingsNote->setActive(MainGameController::gameMode == prefs_keys::kModeFreeplay);
}

void PauseManager::reloadActiveScene() {
    loadScene(engine().activeSceneName());
}

}  // namespace bunstack

#include "menus/PauseManager.h"

#include <optional>
#include <string_view>

#include "game/MainGameController.h"
#include "game/PointerInput.h"
#include "game/SceneNames.h"
#include "host_bridge/AdvertisingSystem.h"
#include "menus/SoundSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace scenes = scene_names;

namespace {

struct PanelButton {
    std::string_view name;
    void (PauseManager::*press)();
};

}  // namespace

void PauseManager::describe(platform::TypeBuilder<PauseManager>& t) {
    t.name("PauseManager")
        .field("savedTimeScale", &PauseManager::savedTimeScale)
        .field("pausePlane", &PauseManager::pausePlane)
        .field("YsclBtn", &PauseManager::YsclBtn)
        .field("keyHints", &PauseManager::keyHints)
        .appPause(&PauseManager::pauseWhileAway);
}

void PauseManager::create() {
    soundEnabled = true;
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
    // Escape counts as it comes up, so the phone's back key toggles once per press.
    if (keys.keyDown(platform::Key::P) || keys.keyUp(platform::Key::Escape)) toggle();
    if (keys.keyDown(platform::Key::R)) reloadActiveScene();
}

void PauseManager::touchManager() {
    static constexpr PanelButton kButtons[] = {
        {"PauseBtn", &PauseManager::pauseButton},       {"Btn-Resume", &PauseManager::toggle},
        {"Btn-Restart", &PauseManager::restart},        {"Btn-Menu", &PauseManager::menuFromPause},
        {"End-Restart", &PauseManager::restartFromEnd}, {"End-Next", &PauseManager::nextFromEnd},
        {"End-Menu", &PauseManager::menuFromEnd},       {"Button-08", &PauseManager::privacyPolicy},
    };
    const platform::Input& pointer = input();
    const auto at = [&](bool now) {
        return now ? std::optional(pointer.mousePosition()) : std::nullopt;
    };
    press_.notePress(engine(), at(pointer.mouseButtonDown()));
    const platform::GameObject* hit = press_.tapped(engine(), at(pointer.mouseButtonUp()));
    if (!hit) return;
    for (const PanelButton& button : kButtons) {
        if (hit->name == button.name) {
            (this->*button.press)();
            return;
        }
    }
}

void PauseManager::PauseGame() {
    log().write("Game in Paused...");
    AdvertisingSystem::ADShowNative();
    isPaused = true;
    savedTimeScale = time().timeScale();
    time().setTimeScale(0.0f);
    engine().sound().setGlobalVolume(0.0f);
    showPanel(true);
    currentPage = Page::PAUSE;
}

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

void PauseManager::pauseWhileAway() {
    if (currentPage == Page::PLAY && !MainGameController::gameIsFinished) PauseGame();
}

void PauseManager::toggle() {
    if (currentPage == Page::PLAY) {
        PauseGame();
    } else {
        UnPauseGame();
    }
}

// A finished game has its end panel up; pausing it from the HUD would only hide the panel's way
// out behind the pause panel.
void PauseManager::pauseButton() {
    if (!MainGameController::gameIsFinished) toggle();
}

void PauseManager::restart() {
    UnPauseGame();
    AdvertisingSystem::ADShowPop();
    reloadActiveScene();
}

void PauseManager::menuFromPause() {
    UnPauseGame();
    AdvertisingSystem::ADShowTable();
    loadScene(scenes::kMenu);
}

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
}

void PauseManager::reloadActiveScene() {
    loadScene(engine().activeSceneName());
}

}  // namespace bunstack

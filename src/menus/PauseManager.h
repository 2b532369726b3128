#pragma once

#include "platform/Behaviour.h"
#include "platform/ButtonTable.h"
#include "platform/TapDelivery.h"

namespace bunstack {

// Pauses and resumes a game (the pause button, P, Escape or the phone's back key) and handles
// every button of the game screen that leads out of play: the pause panel's, the end panel's and
// the privacy policy. Its taps act at once: no pulse, no click, no wait.
class PauseManager : public platform::Behaviour, public platform::TapDelivery::Screen {
public:
    static void describe(platform::TypeBuilder<PauseManager>& t);

    enum class Page { PLAY = 0, PAUSE = 1 };

    inline static bool soundEnabled = false;
    inline static bool isPaused = false;
    // The time scale when the game was last paused; resuming brings it back.
    float savedTimeScale = 0.0f;
    // May be absent: pausing then works without a panel.
    platform::ObjectRef pausePlane;
    Page currentPage = Page::PLAY;
    platform::ObjectRef YsclBtn;
    // The panel's line that names the keys; shown only where there is a keyboard.
    platform::ObjectRef keyHints;
    // The line beside the menu button that says freeplay's takings are gone on leaving; shown
    // only in freeplay.
    platform::ObjectRef takingsNote;
    // Which button does what: the pause button, the pause and end panels' buttons, the privacy
    // button.
    platform::ButtonTable buttons;

    void create() override;
    void frame() override;

    void touchManager();
    const platform::ButtonTable& tapTable() const override { return buttons; }
    void tapped(platform::GameObject& hit) override;
    void PauseGame();
    void UnPauseGame();
    // The player looked away: a game still running pauses; a paused or finished one stays as
    // it is (the pause key toggles, this never does).
    void pauseWhileAway();

    // What the buttons may do.
    void toggle();
    void pauseButton();
    void restart();
    void menuFromPause();
    void restartFromEnd();
    void nextFromEnd();
    void menuFromEnd();
    void privacyPolicy();

private:
    static bool canPause();
    void showPanel(bool shown);
    void reloadActiveScene();
};

}  // namespace bunstack

#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace bunstack {

// The "Setting" screen's switches for sound, music, language, the player's pace, less motion and
// large texts, kept in the store. The privacy, quit and logout buttons only call the host
// bridge, so they are plain OperationButtons.
class SettingsController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<SettingsController>& t);

    platform::ObjectRef soundSwitch;
    platform::ObjectRef musicSwitch;
    platform::ObjectRef relaxedSwitch;
    platform::ObjectRef motionSwitch;
    platform::ObjectRef largeTextSwitch;
    platform::Texture onTexture;
    platform::Texture offTexture;
    // The screen's music, told when its switch flips.
    platform::ObjectRef music;
    // The line on the button that shows the first-time guide again, and the key of the language
    // tables' text it says then.
    platform::ObjectRef guideNote;
    std::string guideAgainKey;

    void create() override;

    void toggleSound();
    void toggleMusic();
    // The relaxed pace, from the next game on.
    void toggleRelaxed();
    // Less motion, on every screen from this frame on.
    void toggleMotion();
    // Large texts, on every screen from this frame on.
    void toggleTextSize();
    // The start card's guide and every lesson come again, from the next game on.
    void showGuideAgain();
    // Shows the next language at once, on this screen and every other, and keeps it.
    void switchLanguage();

private:
    void show(const platform::ObjectRef& button, bool on);
};

}  // namespace bunstack

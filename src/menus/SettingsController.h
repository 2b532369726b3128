#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// The "Setting" screen's switches for sound and music, kept in the store. The privacy, quit and
// logout buttons only call the host bridge, so they are plain OperationButtons.
class SettingsController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<SettingsController>& t);

    platform::ObjectRef soundSwitch;
    platform::ObjectRef musicSwitch;
    platform::Texture onTexture;
    platform::Texture offTexture;
    // The screen's music, told when its switch flips.
    platform::ObjectRef music;

    void create() override;

    void toggleSound();
    void toggleMusic();

private:
    void show(const platform::ObjectRef& button, bool on);
};

}  // namespace bunstack

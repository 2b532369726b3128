#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/Components.h"

namespace bunstack {

// A back button: a press on "BackButton" or the Escape key (the phone's back key) loads the scene
// it names. Unlike the screens' buttons it answers when the finger goes down.
class BackButton : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<BackButton>& t);

    std::string backTo;
    platform::SoundClip menuClickSfx;
    // False where the screen's own button table already answers the press on "BackButton": the
    // behaviour then only gives the screen its back key.
    bool pressable = true;

    void frame() override;
    platform::Sequence tapManager();
    void playSFX(const platform::SoundClip& _sfx);
    // Once, not animated: the next screen replaces this one a moment later.
    static void makeButtonBigger(platform::GameObject& _objectHit);
};

}  // namespace bunstack

#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/ButtonTable.h"
#include "platform/Components.h"
#include "platform/TapDelivery.h"

namespace bunstack {

// A back button: a press on the button its scene data binds, or the Escape key (the phone's back
// key), loads the scene it names. Unlike the screens' buttons it answers when the finger goes
// down.
class BackButton : public platform::Behaviour, public platform::TapDelivery::Screen {
public:
    static void describe(platform::TypeBuilder<BackButton>& t);

    std::string backTo;
    platform::SoundClip menuClickSfx;
    // The button it answers for ({"ref": ..., "call": "BackButton.back"}). Empty where the
    // screen's own table answers the press on its back button: the behaviour then only gives the
    // screen its back key.
    platform::ButtonTable buttons;

    void frame() override;
    platform::Sequence tapManager();
    const platform::ButtonTable& tapTable() const override { return buttons; }
    void tapped(platform::GameObject& hit) override;
    void playSFX(const platform::SoundClip& _sfx);
    // Once, not animated: the next screen replaces this one a moment later.
    static void makeButtonBigger(platform::GameObject& _objectHit);

    // What the button does: the click, the growth, a moment, the scene.
    platform::Sequence back(platform::ObjectRef button);
};

}  // namespace bunstack

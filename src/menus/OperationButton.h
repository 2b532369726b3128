#pragma once

#include "platform/Behaviour.h"
#include "platform/BoundOperation.h"

namespace bunstack {

// A button that only calls an operation: a finished tap on this object that also began on it (the
// menu tap test) plays the click and calls what the scene data bound to it, so screens need no
// class per button. The engine brings it the taps on its object (after the frame updates), so a
// screen of many buttons casts once per tap, not once per button.
class OperationButton : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<OperationButton>& t);

    platform::BoundOperation operation;
    platform::SoundClip tapSfx;

    void firstFrame() override;

private:
    void tapped();
    void playSfx(const platform::SoundClip& clip);
};

}  // namespace bunstack

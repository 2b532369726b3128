#pragma once

#include "game/ButtonTap.h"
#include "platform/Behaviour.h"
#include "platform/BoundOperation.h"

namespace bunstack {

// A button that only calls an operation: a finished tap on this object that also began on it (the
// menu tap test) plays the click and calls what the scene data bound to it, so screens need no
// class per button.
class OperationButton : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<OperationButton>& t);

    platform::BoundOperation operation;
    platform::SoundClip tapSfx;

    void frame() override;

private:
    bool tappedHere();
    void playSfx(const platform::SoundClip& clip);

    ButtonTap press_;
};

}  // namespace bunstack

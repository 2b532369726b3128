#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// Slides the object's picture upwards for ever, for moving backgrounds and stripes.
class TextureScroller : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<TextureScroller>& t);

    void lateFrame() override;

private:
    // Never wrapped: the texture repeats, so the offset only has to keep growing.
    float offset = 0.0f;
    // Texture lengths per second of game time.
    float damper = 5.0f;
};

}  // namespace bunstack

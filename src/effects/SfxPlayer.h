#pragma once

#include <vector>

#include "platform/Behaviour.h"

namespace bunstack {

// Plays one of a handful of clips picked by number, for buttons and other scene triggers.
class SfxPlayer : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<SfxPlayer>& t);

    std::vector<platform::SoundClip> Sfx;

    void create() override;
    // A number outside the list plays nothing.
    void playSfx(int index);

private:
    platform::SoundSource& source();
};

}  // namespace bunstack

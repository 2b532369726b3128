#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// Background music of a screen: the tune plays over and over while the music switch is on.
class MusicPlayer : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<MusicPlayer>& t);

    platform::SoundClip music;

    void create() override;
    void frame() override;
    // Reads the switch again (the settings screen calls it when the player flips it).
    void refresh();

private:
    bool musicOn_ = true;
};

}  // namespace bunstack

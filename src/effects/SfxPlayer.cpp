#include "effects/SfxPlayer.h"

#include "platform/GameObject.h"

namespace bunstack {

void SfxPlayer::describe(platform::TypeBuilder<SfxPlayer>& t) {
    t.name("SfxPlayer").required("Sfx", &SfxPlayer::Sfx);
}

// The player owns its sound source; a scene that forgot to give it one still gets sound.
void SfxPlayer::create() {
    source();
}

void SfxPlayer::playSfx(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Sfx.size()) return;
    source().playUnlessPlaying(Sfx[static_cast<std::size_t>(index)]);
}

platform::SoundSource& SfxPlayer::source() {
    platform::GameObject& object = gameObject();
    return object.sound ? *object.sound : object.addSound();
}

}  // namespace bunstack

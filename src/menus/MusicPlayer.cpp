/*
 * Keeps a tune going by restarting it: each frame looks whether the object's sound source has
 * fallen silent and, if so, plays the clip again. The switch is read from the store in refresh
 * alone, so a change there is heard only after refresh runs.
 */
#include "menus/MusicPlayer.h"

#include "menus/SoundSettings.h"
#include "platform/GameObject.h"

namespace bunstack {

void MusicPlayer::describe(platform::TypeBuilder<MusicPlayer>& t) {
    t.name("MusicPlayer")
        .field("music", &MusicPlayer::music)
        .check([](const MusicPlayer& m) -> std::optional<platform::FieldProblem> {
            if (m.music.empty()) return platform::FieldProblem{"music", "not set"};
            if (!m.gameObject().sound) {
                return platform::FieldProblem{"music", "the object has no sound source"};
            }
            return std::nullopt;
        });
}

void MusicPlayer::create() {
    refresh();
}

void MusicPlayer::refresh() {
    musicOn_ = SoundSettings::musicOn(prefs());
    // Switching on needs no play call here, since the next frame finds the source silent and
    // starts it.
    if (!musicOn_ && gameObject().sound) gameObject().sound->stop();
}

void MusicPlayer::frame() {
    if (!musicOn_ || !gameObject().sound) return;
    platform::SoundSource& source = *gameObject().sound;
    if (source.isPlaying()) return;
    source.clip = music;
    source.play();
}

}  // namespace bunstack

/*
 * Keeps playback as an end time on the system's own clock, so whether a source is playing is known
 * without asking a backend, even when there is none. What a backend is told as global volume is
 * heardVolume(), so silence reaches it as 0 while the set volume survives.
 */
#include "platform/SoundSystem.h"

#include "platform/Components.h"

namespace platform {

float SoundSystem::clipLength(const std::string& name) const {
    const auto it = lengths_.find(name);
    return it == lengths_.end() ? 0.0f : it->second;
}

void SoundSystem::setBackend(SoundBackend* backend) {
    backend_ = backend;
    // A backend may arrive after the volume or the silence was set, so it is told at once.
    if (backend_) backend_->setGlobalVolume(heardVolume());
}

void SoundSystem::setGlobalVolume(float volume) {
    globalVolume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    if (backend_) backend_->setGlobalVolume(heardVolume());
}

void SoundSystem::setSilenced(bool silenced) {
    silenced_ = silenced;
    if (backend_) backend_->setGlobalVolume(heardVolume());
}

void SoundSource::play() {
    if (!system_ || clip.empty()) return;
    // An unknown clip has length 0, so it counts as over at once.
    endsAt_ = system_->now() + static_cast<double>(system_->clipLength(clip.name));
    if (auto* backend = system_->backend()) backend->play(id_, clip.name, volume);
}

void SoundSource::playUnlessPlaying(const SoundClip& next) {
    clip = next;
    if (!isPlaying()) play();
}

void SoundSource::stop() {
    if (!system_) return;
    endsAt_ = 0.0;
    if (auto* backend = system_->backend()) backend->stop(id_);
}

bool SoundSource::isPlaying() const {
    // Lengths are floats and the clock a sum of steps: forgive the rounding.
    return system_ && system_->now() + 1e-6 < endsAt_;
}

}  // namespace platform

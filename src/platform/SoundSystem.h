#pragma once

#include <string>
#include <unordered_map>

namespace platform {

// What actually makes noise: nothing when headless, SDL_mixer on the desktop.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual void play(int sourceId, const std::string& clip, float volume) = 0;
    virtual void stop(int sourceId) = 0;
    virtual void setGlobalVolume(float volume) = 0;
};

// Clips by name with their lengths, the sound clock and the global volume.
class SoundSystem {
public:
    void setClipLengths(std::unordered_map<std::string, float> lengths) {
        lengths_ = std::move(lengths);
    }
    bool hasClip(const std::string& name) const { return lengths_.contains(name); }
    float clipLength(const std::string& name) const;

    void setBackend(SoundBackend* backend);
    SoundBackend* backend() const { return backend_; }

    float globalVolume() const { return globalVolume_; }
    void setGlobalVolume(float volume);
    // The player is away (or has quit behind a last screen): the speakers fall silent while the
    // game's own volume is kept for when the silence ends. Clips go on counting their length.
    void setSilenced(bool silenced);
    bool silenced() const { return silenced_; }

    // Sound ignores the time scale: it runs on the unscaled frame steps.
    void advance(double unscaledStep) { now_ += unscaledStep; }
    double now() const { return now_; }

    int newSourceId() { return ++lastSourceId_; }

private:
    std::unordered_map<std::string, float> lengths_;
    SoundBackend* backend_ = nullptr;
    float heardVolume() const { return silenced_ ? 0.0f : globalVolume_; }

    float globalVolume_ = 1.0f;
    bool silenced_ = false;
    double now_ = 0.0;
    int lastSourceId_ = 0;
};

}  // namespace platform

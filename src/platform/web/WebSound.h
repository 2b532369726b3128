#pragma once

#include "platform/SoundSystem.h"

namespace platform {
class ClipCatalogue;
}

namespace platform::web {

// Sound through the page's Web Audio: every clip is synthesised once, as on the desktop, and
// handed to the page, which plays it once the player's first touch has allowed sound.
class WebSound : public SoundBackend {
public:
    static constexpr int kSampleRate = 44100;

    explicit WebSound(const ClipCatalogue& clips);
    void play(int sourceId, const std::string& clip, float volume) override;
    void stop(int sourceId) override;
    void setGlobalVolume(float volume) override;
};

}  // namespace platform::web

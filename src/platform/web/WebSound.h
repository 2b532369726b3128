#pragma once

#include <string>
#include <vector>

#include "platform/SoundSystem.h"

namespace platform {
class ClipCatalogue;
}

namespace platform::web {

// Sound through the page's Web Audio: every clip is synthesised once, as on the desktop, and
// handed to the page, which plays it once the player's first touch has allowed sound. The clips
// are made one at a time while the first screen shows (makeOne), not all before it, and a clip
// played before its turn is made then.
class WebSound : public SoundBackend {
public:
    static constexpr int kSampleRate = 44100;

    // The catalogue must outlive the sound.
    explicit WebSound(const ClipCatalogue& clips);
    // Makes the next clip not yet made; false once every clip is there.
    bool makeOne();
    void play(int sourceId, const std::string& clip, float volume) override;
    void stop(int sourceId) override;
    void setGlobalVolume(float volume) override;

private:
    void make(const std::string& name);

    const ClipCatalogue& clips_;
    std::vector<std::string> toMake_;  // the last made first
};

}  // namespace platform::web

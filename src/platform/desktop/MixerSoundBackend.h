#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/SoundSystem.h"

namespace platform {
class ClipCatalogue;
class Log;
}  // namespace platform

namespace platform::desktop {

// Sound through the speakers: every clip of the catalogue synthesised once at start-up, one
// mixer channel per sound source, so a source that plays again cuts its own last sound short.
class MixerSoundBackend : public SoundBackend {
public:
    // Clips are synthesised at this rate; the mixer converts them if the device runs another.
    static constexpr int kSampleRate = 44100;
    static constexpr int kFirstChannels = 16;
    static constexpr int kMaxChannels = 64;  // more sources at once than this: the newest is quiet

    // Null when no audio device opens (a CI machine): the game carries on silently; the reason
    // is one line in the log.
    static std::unique_ptr<MixerSoundBackend> open(const ClipCatalogue& catalogue, Log& log);
    ~MixerSoundBackend() override;
    MixerSoundBackend(const MixerSoundBackend&) = delete;
    MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;

    void play(int sourceId, const std::string& clip, float volume) override;
    void stop(int sourceId) override;
    void setGlobalVolume(float volume) override;

    bool hasClip(const std::string& clip) const { return chunks_.contains(clip); }
    // The channel the source last played on, -1 for none.
    int channelOf(int sourceId) const;

private:
    MixerSoundBackend() = default;
    bool loadClips(const ClipCatalogue& catalogue, Log& log);
    int channelFor(int sourceId);

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<int, int> channelBySource_;
    std::vector<int> sourceByChannel_;  // 0 for a channel nobody has used
    bool opened_ = false;
};

}  // namespace platform::desktop

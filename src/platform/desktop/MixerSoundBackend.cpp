/*
 * Plays the game's clips through SDL_mixer. open() synthesises the whole catalogue into chunks up
 * front, so play() only looks one up and starts it. Sources are mapped to mixer channels in two
 * tables, one for each direction, which must change together. Failure to open the device or load a
 * clip is logged and gives no backend.
 */
#include "platform/desktop/MixerSoundBackend.h"

#include <cmath>

#include "platform/ClipCatalogue.h"
#include "platform/ClipSynth.h"
#include "platform/Log.h"

namespace platform::desktop {

namespace {

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. The negated test also sends NaN to silence.
int mixerVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerSoundBackend> MixerSoundBackend::open(const ClipCatalogue& catalogue,
                                                           Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.write(std::string("Sound is off: no audio device (") + SDL_GetError() + ")");
        return nullptr;
    }
    std::unique_ptr<MixerSoundBackend> backend(new MixerSoundBackend());
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log.write(std::string("Sound is off: no audio device (") + Mix_GetError() + ")");
        return nullptr;
    }
    // Set only once the mixer is open, so that the destructor of a half-built backend does not
    // close what was never opened.
    backend->opened_ = true;
    backend->sourceByChannel_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)),
                                     0);
    if (!backend->loadClips(catalogue, log)) return nullptr;
    return backend;
}

MixerSoundBackend::~MixerSoundBackend() {
    if (!opened_) return;
    // Channels are silenced before their chunks are freed, since a playing channel still reads
    // from its chunk.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    // SDL's audio stays up, like its video: quitting it unloads the sound libraries it opened.
}

// One clip that fails to load turns all sound off; a name without a recipe is merely skipped.
bool MixerSoundBackend::loadClips(const ClipCatalogue& catalogue, Log& log) {
    for (const std::string& name : catalogue.names()) {
        const ClipRecipe* recipe = catalogue.find(name);
        if (!recipe) continue;
        const std::vector<uint8_t> wav =
            ClipSynth::toWav(ClipSynth::synthesize(*recipe, kSampleRate), kSampleRate);
        SDL_RWops* data =
            wav.empty() ? nullptr : SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        // The 1 makes SDL_mixer close `data` itself, on failure too. The chunk keeps its own
        // samples, so `wav` may go at the end of the turn.
        Mix_Chunk* chunk = data ? Mix_LoadWAV_RW(data, 1) : nullptr;
        if (!chunk) {
            log.write("Sound is off: clip '" + name + "' did not load (" + Mix_GetError() + ")");
            return false;
        }
        chunks_[name] = chunk;
    }
    return true;
}

int MixerSoundBackend::channelOf(int sourceId) const {
    const auto it = channelBySource_.find(sourceId);
    return it == channelBySource_.end() ? -1 : it->second;
}

// A source keeps its channel until another source takes it over while it is quiet. Returns -1 when
// all the channels are busy and no more can be had.
int MixerSoundBackend::channelFor(int sourceId) {
    if (const int known = channelOf(sourceId); known >= 0) return known;
    // A channel that is quiet now; its last source gets a new one when it plays again.
    for (std::size_t ch = 0; ch < sourceByChannel_.size(); ++ch) {
        if (Mix_Playing(static_cast<int>(ch)) != 0) continue;
        // The former owner must be forgotten, or its stop() would silence the new source.
        channelBySource_.erase(sourceByChannel_[ch]);
        sourceByChannel_[ch] = sourceId;
        channelBySource_[sourceId] = static_cast<int>(ch);
        return static_cast<int>(ch);
    }
    const int count = static_cast<int>(sourceByChannel_.size());
    if (count >= kMaxChannels) return -1;
    // Doubles up to the limit. Growing from 8 to 16 adds channels 8 to 15, and the source takes 8,
    // the first new one.
    const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
    if (grown <= count) return -1;
    sourceByChannel_.resize(static_cast<std::size_t>(grown), 0);
    sourceByChannel_[static_cast<std::size_t>(count)] = sourceId;
    channelBySource_[sourceId] = count;
    return count;
}

void MixerSoundBackend::play(int sourceId, const std::string& clip, float volume) {
    const auto it = chunks_.find(clip);
    // An unknown clip is ignored before it can claim a channel or cut off what the source is
    // playing.
    if (it == chunks_.end()) return;
    const int channel = channelFor(sourceId);
    if (channel < 0) return;
    // A source has one voice: a new clip replaces its previous one. The final 0 below means no
    // repeats.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixerVolume(volume));
    Mix_PlayChannel(channel, it->second, 0);
}

void MixerSoundBackend::stop(int sourceId) {
    const int channel = channelOf(sourceId);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerSoundBackend::setGlobalVolume(float volume) {
    // The master volume scales the channels' own volumes, so those stay as play() set them.
    Mix_MasterVolume(mixerVolume(volume));
}

}  // namespace platform::desktop

#pragma once

#include <cstdint>
#include <vector>

#include "platform/ClipCatalogue.h"

namespace platform {

// Turns a clip recipe into samples for the desktop front-end. The output depends only on
// the recipe and the sample rate, so a clip sounds the same on every machine and run.
class ClipSynth {
public:
    static constexpr int kMinSampleRate = 1;
    static constexpr int kMaxSampleRate = 192000;

    // Mono, round(length * sampleRate) samples. Every note fades in and out over at
    // least 2 ms (or half the note, if shorter) so nothing clicks, and the mix is
    // soft-clipped so stacked notes saturate instead of wrapping. Values a hand-built
    // recipe gets wrong are clamped to what clips.json allows. Empty for a sample rate
    // outside kMinSampleRate..kMaxSampleRate.
    static std::vector<int16_t> synthesize(const ClipRecipe& recipe, int sampleRate);

    // A complete RIFF/WAVE file, 16-bit PCM mono, for SDL_mixer or a person to listen to.
    // Empty for a sample rate outside kMinSampleRate..kMaxSampleRate.
    static std::vector<uint8_t> toWav(const std::vector<int16_t>& samples, int sampleRate);
};

}  // namespace platform

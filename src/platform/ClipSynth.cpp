/*
 * Renders a recipe by adding its notes together in a buffer of doubles, then squeezes the sum into
 * 16-bit samples, which a separate step can wrap in a WAV header. Each note's span is worked out
 * twice by the same function: first to size the buffer, then to place the note in it. Notes share
 * only that buffer, and noise is seeded from the note's index, so reordering notes can change how
 * noise sounds.
 */
#include "platform/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kMinRampSeconds = 0.002;
constexpr double kMaxClipSeconds = 10.0;

// NaN lands on lo so a broken hand-built recipe is quiet, not undefined.
double clampFinite(double value, double lo, double hi) {
    if (!(value >= lo)) return lo;
    if (!(value <= hi)) return hi;
    return value;
}

// Fixed-seed xorshift: the sizzle must sound the same on every run.
class Xorshift32 {
public:
    // A zero state would stay zero through every shift and xor, so a zero seed is swapped for a
    // fixed nonzero one.
    explicit Xorshift32(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

    // Uniform in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Shapes start at 0 so the attack ramp never begins on a jump.
double tone(Waveform wave, double phase) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Waveform::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Triangle:
            if (phase < 0.25) return 4.0 * phase;
            if (phase < 0.75) return 2.0 - 4.0 * phase;
            return 4.0 * phase - 4.0;
        case Waveform::Saw: {
            // Half a cycle of shift puts the zero crossing at phase 0; the jump from 1 to -1 falls
            // at phase 0.5.
            const double shifted = phase + 0.5;
            return 2.0 * (shifted - std::floor(shifted)) - 1.0;
        }
        case Waveform::Noise:
            break;
    }
    return 0.0;
}

struct Span {
    double dur;
    std::size_t first;
    std::size_t end;
};

// The clip's sample count comes from these same spans, so no note can run past the buffer.
Span spanOf(const ClipNote& raw, int sampleRate) {
    const double start = clampFinite(raw.start, 0.0, kMaxClipSeconds);
    // The duration gets only what the start leaves: start 9.5 with dur 2 is cut to 0.5.
    const double dur = clampFinite(raw.dur, 0.0, kMaxClipSeconds - start);
    return {dur, static_cast<std::size_t>(std::llround(start * sampleRate)),
            static_cast<std::size_t>(std::llround((start + dur) * sampleRate))};
}

void addNote(const ClipNote& raw, std::size_t index, double gain, int sampleRate,
             std::vector<double>& mix) {
    const double rate = sampleRate;
    const auto [dur, first, end] = spanOf(raw, sampleRate);
    const double freq = clampFinite(raw.freq, 20.0, 20000.0);
    const double to = clampFinite(raw.to, 20.0, 20000.0);
    const double vol = clampFinite(raw.vol, 0.0, 1.0) * gain;

    // With one sample, last would be 0 and pos / last below would divide by zero; an empty span
    // has nothing to add.
    if (end <= first + 1) return;
    const std::size_t count = end - first;
    const double last = static_cast<double>(count - 1);

    // Capping at half the note lets both ramps fit. Five samples give last = 4 and, at 44100 Hz,
    // ramps of 2: the envelope runs 0, 0.5, 1, 0.5, 0.
    const double minRamp = std::min(kMinRampSeconds * rate, last / 2.0);
    const double attack = std::max(clampFinite(raw.attack, 0.0, dur) * rate, minRamp);
    const double release = std::max(clampFinite(raw.release, 0.0, dur) * rate, minRamp);

    Xorshift32 rng(0x2545F491u * static_cast<uint32_t>(index + 1));
    double held = rng.next();
    double target = rng.next();
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double pos = static_cast<double>(i);
        const double envelope = std::min({1.0, pos / attack, (last - pos) / release});
        const double value =
            raw.wave == Waveform::Noise ? held + (target - held) * phase : tone(raw.wave, phase);
        mix[first + i] += vol * envelope * value;

        // Equal steps in time multiply the pitch equally: 400 to 1600 Hz passes 800 halfway. The
        // clamps to 20 Hz and up keep the ratio finite.
        const double hz = freq * std::pow(to / freq, pos / last);
        // Phase is accumulated, not computed from pos * hz, so a glide bends the pitch without
        // jumps in the wave.
        phase += hz / rate;
        if (phase >= 1.0) {
            // At low sample rates one step can span several cycles, so all whole ones are dropped,
            // yet noise still moves on by just one level.
            phase -= std::floor(phase);
            held = target;
            target = rng.next();
        }
    }
}

void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

bool usableRate(int sampleRate) {
    return sampleRate >= ClipSynth::kMinSampleRate && sampleRate <= ClipSynth::kMaxSampleRate;
}

}  // namespace

std::vector<int16_t> ClipSynth::synthesize(const ClipRecipe& recipe, int sampleRate) {
    if (!usableRate(sampleRate)) return {};
    std::size_t total = 0;
    for (const auto& note : recipe.notes)
        total = std::max(total, spanOf(note, sampleRate).end);
    std::vector<double> mix(total, 0.0);
    const double gain = clampFinite(recipe.gain, 0.0, 1.0);
    for (std::size_t i = 0; i < recipe.notes.size(); ++i) {
        addNote(recipe.notes[i], i, gain, sampleRate, mix);
    }

    std::vector<int16_t> out;
    out.reserve(mix.size());
    for (const double value : mix) {
        // tanh stays within -1..1, so the cast cannot overflow: a sum of 2.0 becomes 31588.
        out.push_back(static_cast<int16_t>(std::lround(std::tanh(value) * 32767.0)));
    }
    return out;
}

std::vector<uint8_t> ClipSynth::toWav(const std::vector<int16_t>& samples, int sampleRate) {
    if (!usableRate(sampleRate)) return {};
    if (samples.size() > (UINT32_MAX - 36) / 2) return {};  // RIFF sizes are 32-bit
    const auto rate = static_cast<uint32_t>(sampleRate);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);

    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&out](const char(&text)[5]) { out.insert(out.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
    putLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLe(out, 16, 4);        // fmt chunk size
    putLe(out, 1, 2);         // PCM
    putLe(out, 1, 2);         // mono
    putLe(out, rate, 4);      // sample rate
    putLe(out, rate * 2, 4);  // byte rate
    putLe(out, 2, 2);         // block align
    putLe(out, 16, 2);        // bits per sample
    tag("data");
    putLe(out, dataBytes, 4);
    for (const int16_t sample : samples) {
        putLe(out, static_cast<uint16_t>(sample), 2);
    }
    return out;
}

}  // namespace platform

#pragma once

// Bunstack's sound clips are recipes, not recordings: assets/sound/clips.json
// lists short notes that ClipSynth turns into samples. The headless engine only
// needs each clip's length, so it never synthesizes anything.
//
// Format of clips.json:
//
//   {
//     "clips": {
//       "coin": {
//         "gain": 0.9,                      optional, 0..1, default 1
//         "notes": [                        at least one
//           { "wave": "square",             sine | square | triangle | saw | noise
//             "start": 0.0,                 seconds from clip start, >= 0
//             "dur": 0.08,                  seconds, > 0
//             "freq": 988,                  Hz at the note's start, 20..20000
//             "to": 988,                    optional, Hz at the note's end (glide), default freq
//             "vol": 0.3,                   0..1
//             "attack": 0.002,              optional, seconds of fade-in, default 0
//             "release": 0.01 }             optional, seconds of fade-out, default 0
//         ]
//       }
//     }
//   }
//
// For "noise", freq is how often a new random level is picked: low is a rumble,
// high is a hiss. Glides are geometric, so a drop sounds even across octaves.
// attack + release must fit inside dur, and a note must end by 10 s. Unknown
// fields are errors so a misspelt "relase" cannot slip through silently.
// A clip's length is the end of whichever note ends last.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ClipNote {
    Waveform wave = Waveform::Sine;
    float start = 0.0f;
    float dur = 0.0f;
    float freq = 440.0f;
    float to = 440.0f;
    float vol = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
};

struct ClipRecipe {
    std::vector<ClipNote> notes;
    float gain = 1.0f;

    // Seconds until the last note has finished.
    float length() const;
};

class ClipCatalogue {
public:
    // On failure returns nullopt and sets error to one line naming the clip and field.
    static std::optional<ClipCatalogue> parse(std::string_view jsonText, std::string& error);

    bool has(std::string_view name) const;
    const ClipRecipe* find(std::string_view name) const;
    // Seconds; 0 for a clip we do not have.
    float length(std::string_view name) const;
    // Sorted by name.
    std::vector<std::string> names() const;

private:
    std::map<std::string, ClipRecipe, std::less<>> clips_;
};

}  // namespace platform

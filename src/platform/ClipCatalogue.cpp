/*
 * Reads the clip list from JSON into recipes of timed notes and answers look-ups by clip name.
 * parse() is the way in: it hands each clip to readClip(), which hands each note to readNote(),
 * and a NoteReader fetches the fields and checks their ranges. The first problem at any depth is
 * thrown as a Failure and turned into a one-line error in parse(), so a catalogue is either wholly
 * valid or not made at all.
 */
#include "platform/ClipCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/JsonData.h"

namespace platform {

namespace {

using nlohmann::json;

// Past this a "clip" is music, and a typo like start: 500 would cost gigabytes to synthesize.
constexpr double kMaxClipSeconds = 10.0;

struct WaveName {
    std::string_view name;
    Waveform wave;
};

constexpr std::array<WaveName, 5> kWaveNames{{
    {"sine", Waveform::Sine},
    {"square", Waveform::Square},
    {"triangle", Waveform::Triangle},
    {"saw", Waveform::Saw},
    {"noise", Waveform::Noise},
}};

// Keeps a bad value readable inside a one-line message.
std::string shown(const json& value) {
    std::string text = value.dump();
    // Cut to 37 characters plus three dots, so the result is at most 40 long.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Carries a finished message up to parse(), which catches it; the readers return only good values
// and need no error results.
struct Failure {
    std::string message;
};

// Reads the fields of one note and words its errors with the clip and note index. It keeps a
// reference to the JSON, so it must not outlive the note it was given.
class NoteReader {
public:
    NoteReader(const std::string& clip, std::size_t index, const json& note)
        : where_("clip \"" + clip + "\", notes[" + std::to_string(index) + "]."), note_(note) {}

    [[noreturn]] void fail(std::string_view field, std::string_view what) const {
        std::string message = where_ + std::string(field) + ": " + std::string(what);
        // The offending value is added only if the field is present; a missing field has nothing
        // to show.
        if (const auto it = note_.find(field); it != note_.end()) {
            message += " (got " + shown(*it) + ")";
        }
        throw Failure{message};
    }

    // Absent optional fields give fallback; the range is inclusive.
    float number(std::string_view field, std::optional<double> fallback, double lo, double hi,
                 std::string_view rangeText) const {
        const auto it = note_.find(field);
        if (it == note_.end()) {
            // No fallback means that the field is required.
            if (!fallback) fail(field, "is missing");
            return static_cast<float>(*fallback);
        }
        if (!it->is_number()) fail(field, "must be a number");
        const double value = it->get<double>();
        // Checked as a double before narrowing, so rounding to float can't bring a value just
        // outside the range back in.
        if (!std::isfinite(value) || value < lo || value > hi) fail(field, rangeText);
        return static_cast<float>(value);
    }

    Waveform wave() const {
        const auto it = note_.find("wave");
        if (it == note_.end()) fail("wave", "is missing");
        if (it->is_string()) {
            const auto& text = it->get_ref<const std::string&>();
            for (const auto& entry : kWaveNames) {
                if (entry.name == text) return entry.wave;
            }
        }
        // Reached by a "wave" that isn't text as well as by an unknown name. fail() never returns,
        // so no value is needed here.
        fail("wave", "must be one of sine, square, triangle, saw, noise");
    }

private:
    std::string where_;
    const json& note_;
};

ClipNote readNote(const std::string& clip, std::size_t index, const json& raw) {
    if (!raw.is_object()) {
        throw Failure{"clip \"" + clip + "\", notes[" + std::to_string(index) +
                      "]: must be an object"};
    }
    const NoteReader reader(clip, index, raw);
    static constexpr std::array<std::string_view, 8> kFields{"wave", "start", "dur",    "freq",
                                                             "to",   "vol",   "attack", "release"};
    // Unknown keys are refused because a misspelt optional field would otherwise pass unnoticed:
    // "atack" would leave the attack at 0.
    for (const auto& [key, value] : raw.items()) {
        if (std::find(kFields.begin(), kFields.end(), key) == kFields.end()) {
            reader.fail(key, "is not a note field");
        }
    }

    constexpr std::string_view kHz = "must be within 20..20000 Hz";
    ClipNote note;
    note.wave = reader.wave();
    note.start =
        reader.number("start", std::nullopt, 0.0, kMaxClipSeconds, "must be 0..10 seconds");
    note.dur = reader.number("dur", std::nullopt, 0.0, kMaxClipSeconds, "must be 0..10 seconds");
    // The range check above includes 0, so an empty note has to be refused separately.
    if (note.dur <= 0.0f) reader.fail("dur", "must be longer than 0 seconds");
    note.freq = reader.number("freq", std::nullopt, 20.0, 20000.0, kHz);
    // Without "to" the note gets its own start frequency here, so freq must be read first.
    note.to = reader.number("to", note.freq, 20.0, 20000.0, kHz);
    note.vol = reader.number("vol", std::nullopt, 0.0, 1.0, "must be within 0..1");
    note.attack = reader.number("attack", 0.0, 0.0, kMaxClipSeconds, "must be 0..10 seconds");
    note.release = reader.number("release", 0.0, 0.0, kMaxClipSeconds, "must be 0..10 seconds");
    // Start and duration may each be within 10 seconds and still end too late together: 6 + 5 = 11
    // is refused.
    if (static_cast<double>(note.start) + note.dur > kMaxClipSeconds) {
        reader.fail("dur", "makes the note end after 10 seconds");
    }
    // The slack keeps attack 0.05 + release 0.05 inside dur 0.1 despite float rounding.
    if (note.attack + note.release > note.dur + 1e-6f) {
        reader.fail("attack", "plus release must fit inside dur");
    }
    return note;
}

ClipRecipe readClip(const std::string& clip, const json& raw) {
    const std::string where = "clip \"" + clip + "\"";
    if (clip.empty()) throw Failure{"clips: a clip has an empty name"};
    // The name goes into one-line messages, where a line break would split the text.
    if (hasControlCharacter(clip)) {
        throw Failure{where + ": a name has no line breaks or other control characters"};
    }
    if (!raw.is_object()) throw Failure{where + ": must be an object"};
    for (const auto& [key, value] : raw.items()) {
        if (key != "notes" && key != "gain") {
            throw Failure{where + ", " + key + ": is not a clip field"};
        }
    }

    ClipRecipe recipe;
    if (const auto gain = raw.find("gain"); gain != raw.end()) {
        // The type test must come first: get<double>() on a string throws the JSON library's own
        // exception, which the handler in parse() doesn't catch.
        const bool ok = gain->is_number() && std::isfinite(gain->get<double>()) &&
                        gain->get<double>() >= 0.0 && gain->get<double>() <= 1.0;
        if (!ok) throw Failure{where + ", gain: must be within 0..1 (got " + shown(*gain) + ")"};
        recipe.gain = gain->get<float>();
    }

    const auto notes = raw.find("notes");
    // A clip without notes would have length 0, which is also what length() gives for an unknown
    // name.
    if (notes == raw.end() || !notes->is_array() || notes->empty()) {
        throw Failure{where + ", notes: must be a non-empty list"};
    }
    for (std::size_t i = 0; i < notes->size(); ++i) {
        recipe.notes.push_back(readNote(clip, i, (*notes)[i]));
    }
    return recipe;
}

}  // namespace

float ClipRecipe::length() const {
    double end = 0.0;
    // The latest end counts, not the sum or the last note listed: notes at 0 for 0.5 s and at 0.2
    // for 0.1 s give 0.5.
    for (const auto& note : notes) {
        end = std::max(end, static_cast<double>(note.start) + note.dur);
    }
    return static_cast<float>(end);
}

std::optional<ClipCatalogue> ClipCatalogue::parse(std::string_view jsonText, std::string& error) {
    json root;
    std::string problem;
    if (!parseJsonData(jsonText, root, problem)) {
        error = "clips.json: " + problem;
        return std::nullopt;
    }

    try {
        // Only an object is searched by key; any other top level takes end() and is refused just
        // below.
        const auto clips = root.is_object() ? root.find("clips") : root.end();
        if (!root.is_object() || clips == root.end() || !clips->is_object()) {
            throw Failure{"clips.json: top level must be an object holding a \"clips\" object"};
        }
        ClipCatalogue catalogue;
        for (const auto& [name, raw] : clips->items()) {
            catalogue.clips_.emplace(name, readClip(name, raw));
        }
        // Clears what an earlier failed call may have left, so an empty error goes with success.
        error.clear();
        return catalogue;
    } catch (const Failure& failure) {
        // Messages can quote keys straight from the file, so the text is brought to one line
        // before it leaves.
        error = oneLine(failure.message);
        return std::nullopt;
    }
}

bool ClipCatalogue::has(std::string_view name) const {
    return find(name) != nullptr;
}

const ClipRecipe* ClipCatalogue::find(std::string_view name) const {
    const auto it = clips_.find(name);
    // The pointer leads into the catalogue's own storage, so it must not be used after the
    // catalogue is gone.
    return it == clips_.end() ? nullptr : &it->second;
}

float ClipCatalogue::length(std::string_view name) const {
    const ClipRecipe* recipe = find(name);
    // An unknown clip gives 0 rather than an error; has() tells whether the name exists.
    return recipe ? recipe->length() : 0.0f;
}

std::vector<std::string> ClipCatalogue::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, recipe] : clips_)
        out.push_back(name);
    return out;
}

}  // namespace platform

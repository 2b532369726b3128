/*
 * Tests the path from clip descriptions in JSON to sound: parse turns text into named recipes or
 * an error, synthesize turns a recipe and a sample rate into signed 16-bit samples, and toWav puts
 * a header before them. The synthesis tests build recipes by hand, so they can also pass values
 * that the parser refuses. Sound is judged by numbers taken from the samples, such as the peak and
 * the count of sign changes. The last test takes the game's real clips.json as far as samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/ClipCatalogue.h"
#include "platform/ClipSynth.h"

#ifndef BUNSTACK_ASSETS_DIR
#error \
    "BUNSTACK_ASSETS_DIR must name the assets folder, e.g. -DBUNSTACK_ASSETS_DIR=\"/path/assets\""
#endif

namespace {

using nlohmann::json;
using platform::ClipCatalogue;
using platform::ClipNote;
using platform::ClipRecipe;
using platform::ClipSynth;
using platform::Waveform;

constexpr int kRate = 44100;

// Sets `to` equal to `freq`, so the note holds its pitch until a test changes `to`. Attack and
// release keep ClipNote's defaults, and nothing is checked here, which lets tests pass negative or
// infinite values.
ClipNote makeNote(Waveform wave, float start, float dur, float freq, float vol) {
    ClipNote note;
    note.wave = wave;
    note.start = start;
    note.dur = dur;
    note.freq = freq;
    note.to = freq;
    note.vol = vol;
    return note;
}

int peak(const std::vector<int16_t>& samples) {
    int best = 0;
    for (const int16_t s : samples)
        best = std::max(best, std::abs(static_cast<int>(s)));
    return best;
}

// Counts neighbours in [from, to) that lie on different sides of zero, with 0 itself taken as
// positive: 5, 0, -5 is one change. A plain tone gives two per cycle, so the count measures pitch.
// `to` must not exceed the sample count.
int signChanges(const std::vector<int16_t>& samples, std::size_t from, std::size_t to) {
    int changes = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
    }
    return changes;
}

// ---- parsing ----

TEST(ClipCatalogueParse, ReadsClipsAppliesDefaultsAndAnswersLookups) {
    const std::string text = R"({"clips": {
        "pop":  {"notes": [{"wave": "sine", "start": 0, "dur": 0.1, "freq": 500, "vol": 0.5}]},
        "bell": {"gain": 0.5, "notes": [
            {"wave": "triangle", "start": 0.0, "dur": 0.9, "freq": 880, "to": 440, "vol": 0.4,
             "attack": 0.01, "release": 0.3},
            {"wave": "noise", "start": 0.2, "dur": 0.3, "freq": 3000, "vol": 0.2}]}
    }})";
    // Starts non-empty so that the test shows a successful parse clears it.
    std::string error = "stale";
    const auto catalogue = ClipCatalogue::parse(text, error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_EQ(error, "");

    EXPECT_EQ(catalogue->names(), (std::vector<std::string>{"bell", "pop"}));
    EXPECT_TRUE(catalogue->has("pop"));
    EXPECT_FALSE(catalogue->has("po"));
    EXPECT_EQ(catalogue->find("missing"), nullptr);
    EXPECT_EQ(catalogue->length("missing"), 0.0f);

    // The note listed first ends last, so it sets the length.
    EXPECT_FLOAT_EQ(catalogue->length("bell"), 0.9f);
    EXPECT_FLOAT_EQ(catalogue->length("pop"), 0.1f);

    const ClipRecipe* bell = catalogue->find("bell");
    ASSERT_NE(bell, nullptr);
    ASSERT_EQ(bell->notes.size(), 2u);
    EXPECT_FLOAT_EQ(bell->gain, 0.5f);
    EXPECT_EQ(bell->notes[0].wave, Waveform::Triangle);
    EXPECT_FLOAT_EQ(bell->notes[0].to, 440.0f);
    EXPECT_FLOAT_EQ(bell->notes[0].release, 0.3f);

    // The pop clip leaves out gain, to, attack and release, so the checks below are of defaults;
    // `to` falls back to the note's own freq, 500.
    const ClipNote& plain = catalogue->find("pop")->notes[0];
    EXPECT_FLOAT_EQ(catalogue->find("pop")->gain, 1.0f);
    EXPECT_FLOAT_EQ(plain.to, plain.freq);
    EXPECT_FLOAT_EQ(plain.attack, 0.0f);
    EXPECT_FLOAT_EQ(plain.release, 0.0f);
}

struct BadClip {
    const char* what;
    std::function<void(json& clip)> spoil;
    const char* field;
};

TEST(ClipCatalogueParse, ErrorNamesTheClipAndTheField) {
    const std::vector<BadClip> cases = {
        {"unknown waveform", [](json& c) { c["notes"][0]["wave"] = "kazoo"; }, "wave"},
        {"missing waveform", [](json& c) { c["notes"][0].erase("wave"); }, "wave"},
        {"negative duration", [](json& c) { c["notes"][0]["dur"] = -0.1; }, "dur"},
        {"zero duration", [](json& c) { c["notes"][0]["dur"] = 0; }, "dur"},
        {"negative start", [](json& c) { c["notes"][0]["start"] = -1; }, "start"},
        {"missing start", [](json& c) { c["notes"][0].erase("start"); }, "start"},
        {"frequency too low", [](json& c) { c["notes"][0]["freq"] = 10; }, "freq"},
        {"glide too high", [](json& c) { c["notes"][0]["to"] = 25000; }, "to"},
        {"volume above 1", [](json& c) { c["notes"][0]["vol"] = 1.5; }, "vol"},
        {"volume not a number", [](json& c) { c["notes"][0]["vol"] = "loud"; }, "vol"},
        {"negative release", [](json& c) { c["notes"][0]["release"] = -0.01; }, "release"},
        {"envelope longer than note",
         [](json& c) {
             // Either time alone fits in the 0.5 s note; together they make 0.6 s, so only a check
             // of the sum catches this.
             c["notes"][0]["attack"] = 0.3;
             c["notes"][0]["release"] = 0.3;
         },
         "attack"},
        {"misspelt field", [](json& c) { c["notes"][0]["relase"] = 0.1; }, "relase"},
        {"note ends too late", [](json& c) { c["notes"][0]["start"] = 9.8; }, "dur"},
        {"second note wrong", [](json& c) { c["notes"][1]["freq"] = 30000; }, "notes[1].freq"},
        {"gain above 1", [](json& c) { c["gain"] = 2; }, "gain"},
        {"no notes", [](json& c) { c["notes"] = json::array(); }, "notes"},
        {"unknown clip field", [](json& c) { c["loop"] = true; }, "loop"},
    };
    // Has two notes so that a case can break the second and expect index 1 in the error. With this
    // 0.5 s length, the case that starts at 9.8 s would end at 10.3 s.
    const json good = {
        {"notes",
         {{{"wave", "sine"}, {"start", 0}, {"dur", 0.5}, {"freq", 440}, {"vol", 0.5}},
          {{"wave", "noise"}, {"start", 0.1}, {"dur", 0.2}, {"freq", 4000}, {"vol", 0.3}}}}};

    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        json fryer = good;
        bad.spoil(fryer);
        // A good clip sorts first, so the error must point past it to the bad one.
        const json root = {{"clips", {{"bell", good}, {"fryer", fryer}}}};
        std::string error;
        EXPECT_FALSE(ClipCatalogue::parse(root.dump(), error));
        EXPECT_NE(error.find("\"fryer\""), std::string::npos) << error;
        EXPECT_EQ(error.find("bell"), std::string::npos) << error;
        EXPECT_NE(error.find(bad.field), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ClipCatalogueParse, RejectsUnreadableFiles) {
    for (const char* text : {"", "{\"clips\": [", "[]", "{}", "{\"clips\": 3}", "{\"clip\": {}}",
                             "{\"clips\": {\"a\": {\"gain\": 1e999}}}"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ClipCatalogue::parse(text, error));
        // parse receives only text, so the file name in the message has to come from the parser
        // itself.
        EXPECT_NE(error.find("clips.json"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ClipCatalogueParse, RefusesWhatWouldCrashOrBeTakenSilently) {
    // Nesting this deep can exhaust the stack of code that recurses once per level. The expected
    // error stops at wave[0][0], two levels into the brackets.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string note = R"({"wave": "sine", "start": 0, "dur": 0.1, "freq": 440, "vol": 0.5})";
    // The second case repeats the name pop, which a JSON reader may otherwise settle by quietly
    // keeping one of the two. In the third, the raw string holds a JSON \n escape, so the parsed
    // name contains a real line break, and the error must show it escaped to stay on one line.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"clips": {"pop": {"notes": [{"wave": )" + deep + "}]}}}",
         "clips.json: at clips.pop.notes[0].wave[0][0]"},
        {R"({"clips": {"pop": {"notes": [)" + note + "]}, \"pop\": {}}}",
         "clips.json: at clips.pop: key \"pop\" is given twice"},
        {R"({"clips": {"po\np": {"notes": [)" + note + "]}}}",
         "clip \"po\\np\": a name has no line breaks or other control characters"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.substr(0, 120));
        std::string error;
        EXPECT_FALSE(ClipCatalogue::parse(text, error));
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the message is free.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error.substr(0, 300);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// ---- synthesis ----

TEST(ClipSynth, SampleCountFollowsTheClipLength) {
    struct Case {
        float start;
        float dur;
        int rate;
    };
    for (const Case c : {Case{0.0f, 1.0f, 8000}, Case{0.25f, 0.5f, kRate},
                         Case{0.1f, 0.1234f, 22050}, Case{0.0f, 0.3333f, 11025}}) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.dur << " @" << c.rate);
        ClipRecipe recipe;
        recipe.notes.push_back(makeNote(Waveform::Sine, c.start, c.dur, 440, 0.5f));
        // Ends at 0.05 s, before the first note does in every case, so it must not change the
        // length.
        recipe.notes.push_back(makeNote(Waveform::Noise, 0.0f, 0.05f, 3000, 0.5f));
        const double expected = static_cast<double>(c.rate) * recipe.length();
        const auto samples = ClipSynth::synthesize(recipe, c.rate);
        // For example, 0.25 + 0.5 s at 44100 gives 33075 samples, while 0.3333 s at 11025 gives
        // about 3674.6; the margin of one allows rounding either way.
        EXPECT_NEAR(static_cast<double>(samples.size()), expected, 1.0);
    }
}

TEST(ClipSynth, RefusesUnusableInput) {
    ClipRecipe recipe;
    EXPECT_TRUE(ClipSynth::synthesize(recipe, kRate).empty());
    recipe.notes.push_back(makeNote(Waveform::Sine, 0.0f, 0.1f, 440, 0.5f));
    for (const int rate : {0, -kRate, ClipSynth::kMaxSampleRate + 1}) {
        SCOPED_TRACE(rate);
        EXPECT_TRUE(ClipSynth::synthesize(recipe, rate).empty());
        EXPECT_TRUE(ClipSynth::toWav({1, 2, 3}, rate).empty());
    }
}

// Converting a NaN or an out-of-range float to an integer is undefined in C++, so such values need
// bounding before sample positions are worked out. The test asks only that the call returns and
// that the clip stays within ten seconds, 80000 samples at this rate, plus one for rounding.
TEST(ClipSynth, HandBuiltNonsenseIsClampedNotUndefined) {
    ClipRecipe recipe;
    recipe.gain = std::numeric_limits<float>::quiet_NaN();
    ClipNote wild = makeNote(Waveform::Saw, 1e9f, 1e9f, std::numeric_limits<float>::infinity(), 7);
    wild.to = -5.0f;
    wild.attack = std::numeric_limits<float>::quiet_NaN();
    recipe.notes.push_back(wild);
    recipe.notes.push_back(makeNote(Waveform::Square, -3.0f, 0.1f, 440, -1.0f));
    const auto samples = ClipSynth::synthesize(recipe, 8000);
    EXPECT_LE(samples.size(), 10u * 8000u + 1u);
}

TEST(ClipSynth, SameRecipeGivesTheSameBytes) {
    ClipRecipe recipe;
    recipe.notes.push_back(makeNote(Waveform::Noise, 0.0f, 0.4f, 6000, 0.4f));
    recipe.notes.push_back(makeNote(Waveform::Saw, 0.1f, 0.3f, 220, 0.3f));
    recipe.notes.back().to = 110.0f;
    const auto first = ClipSynth::toWav(ClipSynth::synthesize(recipe, kRate), kRate);
    const auto second = ClipSynth::toWav(ClipSynth::synthesize(recipe, kRate), kRate);
    EXPECT_EQ(first, second);
}

TEST(ClipSynth, EveryWaveformIsAudible) {
    for (const Waveform wave :
         {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        SCOPED_TRACE(static_cast<int>(wave));
        ClipRecipe recipe;
        recipe.notes.push_back(makeNote(wave, 0.0f, 0.2f, 440, 0.5f));
        EXPECT_GT(peak(ClipSynth::synthesize(recipe, kRate)), 8000);
    }
}

TEST(ClipSynth, PitchAndGlideAreHeard) {
    ClipRecipe steady;
    steady.notes.push_back(makeNote(Waveform::Sine, 0.0f, 1.0f, 441, 0.8f));
    const auto tone = ClipSynth::synthesize(steady, kRate);
    // 441 Hz takes 100 samples a cycle at this rate, so one second has 441 cycles and 882
    // crossings; the margin covers the ends.
    EXPECT_NEAR(signChanges(tone, 0, tone.size()), 2 * 441, 4);

    ClipRecipe rising = steady;
    rising.notes[0].freq = 200.0f;
    rising.notes[0].to = 800.0f;
    const auto glide = ClipSynth::synthesize(rising, kRate);
    const std::size_t half = glide.size() / 2;
    // An even glide averages 350 Hz over the first half and 650 over the second, a ratio of about
    // 1.86, so 1.5 leaves slack yet fails a steady pitch.
    EXPECT_GT(signChanges(glide, half, glide.size()), 1.5 * signChanges(glide, 0, half));

    // Noise "freq" is how fast it changes: a rumble crosses zero far less than a hiss.
    ClipRecipe rumble;
    rumble.notes.push_back(makeNote(Waveform::Noise, 0.0f, 0.5f, 200, 0.8f));
    ClipRecipe hiss = rumble;
    // Both ends must change: the copy still has `to` at 200, and setting freq alone would make it
    // glide down to the rumble.
    hiss.notes[0].freq = hiss.notes[0].to = 15000.0f;
    const auto low = ClipSynth::synthesize(rumble, kRate);
    const auto high = ClipSynth::synthesize(hiss, kRate);
    EXPECT_GT(signChanges(high, 0, high.size()), 10 * signChanges(low, 0, low.size()));
}

TEST(ClipSynth, GainScalesTheWholeClip) {
    ClipRecipe loud;
    loud.notes.push_back(makeNote(Waveform::Sine, 0.0f, 0.2f, 440, 0.5f));
    ClipRecipe quiet = loud;
    quiet.gain = 0.25f;
    const int loudPeak = peak(ClipSynth::synthesize(loud, kRate));
    const int quietPeak = peak(ClipSynth::synthesize(quiet, kRate));
    EXPECT_GT(quietPeak, loudPeak / 5);
    EXPECT_LT(quietPeak, loudPeak / 3);
}

TEST(ClipSynth, StackedNotesSaturateInsteadOfWrapping) {
    ClipRecipe recipe;
    // The eight notes are in phase and add up to eight times full scale. If that sum were cut down
    // to 16 bits without a limit, it would wrap and could change sign.
    for (int i = 0; i < 8; ++i) {
        recipe.notes.push_back(makeNote(Waveform::Square, 0.0f, 0.1f, 50, 1.0f));
    }
    const auto samples = ClipSynth::synthesize(recipe, kRate);
    ASSERT_EQ(samples.size(), 4410u);
    // 50 Hz square: up for the first 10 ms, down for the next.
    EXPECT_GT(samples[kRate * 5 / 1000], 30000);
    // Index 661 is the middle of the down half, as 220 is of the up half, both far from where the
    // wave flips.
    EXPECT_LT(samples[kRate * 15 / 1000], -30000);
    EXPECT_GT(*std::min_element(samples.begin(), samples.end()), -32768);
}

TEST(ClipSynth, EveryNoteFadesInAndOut) {
    // No attack or release asked for, loud squares, and a silent gap between them.
    ClipRecipe recipe;
    recipe.notes.push_back(makeNote(Waveform::Square, 0.0f, 0.1f, 300, 1.0f));
    recipe.notes.push_back(makeNote(Waveform::Square, 0.15f, 0.15f, 300, 1.0f));
    const auto samples = ClipSynth::synthesize(recipe, kRate);
    ASSERT_EQ(samples.size(), 13230u);
    // 2% of full scale, 655. A square has no quiet start of its own, so without a built-in fade
    // the samples checked below would jump straight to full level, which is heard as a click.
    const int nearZero = 32767 / 50;
    for (const std::size_t i :
         {std::size_t{0}, std::size_t{4409}, std::size_t{6615}, samples.size() - 1}) {
        SCOPED_TRACE(i);
        EXPECT_LT(std::abs(static_cast<int>(samples[i])), nearZero);
    }
    EXPECT_GT(peak(samples), 20000);
}

TEST(ClipSynth, WavHeaderDescribesMono16BitPcm) {
    const std::vector<int16_t> samples = {0, 1, -2, 32767, -32768};
    const auto wav = ClipSynth::toWav(samples, 22050);
    ASSERT_EQ(wav.size(), 44u + 10u);
    const auto text = [&wav](std::size_t at) {
        return std::string(wav.begin() + at, wav.begin() + at + 4);
    };
    // Reads a little-endian number by starting at its last byte: 22050 is stored as 22 56 in hex,
    // so value goes 0x56, then 0x5622.
    const auto le = [&wav](std::size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | wav[at + i];
        return value;
    };
    EXPECT_EQ(text(0), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 54 - 8 = 46.
    EXPECT_EQ(le(4, 4), 36u + 10u);
    EXPECT_EQ(text(8), "WAVE");
    EXPECT_EQ(text(12), "fmt ");
    EXPECT_EQ(le(16, 4), 16u);
    EXPECT_EQ(le(20, 2), 1u);  // PCM
    EXPECT_EQ(le(22, 2), 1u);  // mono
    EXPECT_EQ(le(24, 4), 22050u);
    EXPECT_EQ(le(28, 4), 44100u);
    EXPECT_EQ(le(32, 2), 2u);
    EXPECT_EQ(le(34, 2), 16u);
    EXPECT_EQ(text(36), "data");
    EXPECT_EQ(le(40, 4), 10u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast brings back the sign: -2 is stored as FE FF, read as 65534 and becomes -2
        // again.
        EXPECT_EQ(static_cast<int16_t>(le(44 + 2 * i, 2)), samples[i]);
    }
}

// ---- the game's own clips ----

TEST(ClipCatalogueAssets, EveryGameClipIsThereAndShort) {
    std::ifstream file(BUNSTACK_ASSETS_DIR "/sound/clips.json");
    ASSERT_TRUE(file) << "cannot open " << BUNSTACK_ASSETS_DIR "/sound/clips.json";
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    const auto catalogue = ClipCatalogue::parse(text.str(), error);
    ASSERT_TRUE(catalogue) << error;

    // Only the names listed here are checked, so a clip new to the game needs adding to this list.
    for (const char* name : {"coin", "wrong", "pop", "time_up", "win", "lose", "click", "sizzle",
                             "burnt", "trash", "pour", "drop", "pickup", "candy", "cash_out"}) {
        SCOPED_TRACE(name);
        // An ASSERT, because find gives null for an unknown name and the synthesis line below
        // dereferences it; a missing clip therefore ends the whole test.
        ASSERT_TRUE(catalogue->has(name));
        EXPECT_GT(catalogue->length(name), 0.0f);
        EXPECT_LT(catalogue->length(name), 1.5f);
        EXPECT_GT(peak(ClipSynth::synthesize(*catalogue->find(name), kRate)), 3000);
    }
}

}  // namespace

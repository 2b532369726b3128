/*
 * Reads a run's text into a RunFile, writes it back, and sets an engine up to replay it. parse()
 * takes header lines until the first line that is not one and keeps the rest untouched as the
 * input; text() writes the header in a fixed order with the input after it. For a replay,
 * startIn() writes the store values, seeds the generator and sets the clock before it deals with a
 * saved generator state. snapshot() collects the store entries that applyStore() later writes.
 */
#include "platform/RunFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/Engine.h"
#include "platform/JsonData.h"

namespace platform {

namespace {

constexpr const char* kComment = "// ";

// The whole word must be the number: "12x" and an empty word are refused. out may have been
// written even so, as 12 is for "12x", so use it only after true.
bool wholeNumber(const std::string& word, long& out) {
    const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// Checks that a value reads back as its kind, which lets applyStore() convert parsed entries
// without checking again. An int must fit in int, a float must be finite, and an unknown kind is
// refused.
bool storeValueFits(const std::string& kind, const std::string& value) {
    if (kind == "text") return true;
    if (kind == "int") {
        int v = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        return r.ec == std::errc() && r.ptr == value.data() + value.size();
    }
    if (kind == "float") {
        float v = 0.0f;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        return r.ec == std::errc() && r.ptr == value.data() + value.size() && std::isfinite(v);
    }
    return false;
}

// A header line's word and what follows it; false for a line that is no header line.
bool headerLine(const std::string& line, std::string& word, std::string& rest) {
    if (line.rfind(kComment, 0) != 0) return false;
    const std::string body = line.substr(3);
    // Without a space the whole body becomes the word and rest is empty. "// seed 6" gives "seed"
    // and "6".
    const auto space = body.find(' ');
    word = body.substr(0, space);
    rest = space == std::string::npos ? std::string() : body.substr(space + 1);
    return true;
}

}  // namespace

// A newline or the end must follow the first line, so "// bunstack runs" is not taken for a run.
bool RunFile::looksLikeRun(const std::string& text) {
    return text.rfind(kFirstLine, 0) == 0 && (text.size() == std::string(kFirstLine).size() ||
                                              text[std::string(kFirstLine).size()] == '\n');
}

std::optional<RunFile> RunFile::parse(const std::string& text, std::string& error) {
    if (text.size() > kMostBytes) {
        error = "the run is too big (" + std::to_string(text.size()) + " bytes, at most " +
                std::to_string(kMostBytes) + ")";
        return std::nullopt;
    }
    if (!looksLikeRun(text)) {
        error = "not a run: it does not start with '" + std::string(kFirstLine) + "'";
        return std::nullopt;
    }
    RunFile run;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    int number = 1;
    bool seeded = false;
    // Where the input starts: just past the last header line accepted. It moves only at the end of
    // a loop pass, so the line that ends the header stays part of the input.
    std::streamoff inputAt = lines.tellg();
    while (std::getline(lines, line)) {
        ++number;
        std::string word, rest;
        if (!headerLine(line, word, rest)) break;
        auto fail = [&](const std::string& what) {
            error = oneLine("run line " + std::to_string(number) + ": " + what);
            return std::nullopt;
        };
        if (word == "version") {
            run.version = rest;
        } else if (word == "seed") {
            // The unsigned type makes from_chars refuse a minus sign, and a value past 64 bits
            // fails as out of range.
            const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), run.seed);
            if (r.ec != std::errc() || r.ptr != rest.data() + rest.size() || rest.empty())
                return fail("the seed must be a whole number from 0, not '" + rest + "'");
            seeded = true;
        } else if (word == "random") {
            std::istringstream in(rest);
            Random::State state{};
            std::string extra;
            for (auto& word32 : state) {
                std::string w;
                in >> w;
                const auto r = std::from_chars(w.data(), w.data() + w.size(), word32);
                if (w.empty() || r.ec != std::errc() || r.ptr != w.data() + w.size())
                    return fail("random is four whole numbers, not '" + rest + "'");
            }
            // A fifth word is refused here, and so is an all-zero state, which Random::setState()
            // would turn down later.
            if (in >> extra || state == Random::State{})
                return fail("random is four whole numbers, not all 0, not '" + rest + "'");
            run.random = state;
            seeded = true;
        } else if (word == "scene") {
            run.scene = rest;
        } else if (word == "intro") {
            if (rest != "0" && rest != "1") return fail("intro is 0 or 1, not '" + rest + "'");
            run.intro = rest == "1";
        } else if (word == "clock") {
            std::istringstream in(rest);
            std::string frames, seconds;
            in >> frames >> seconds;
            const char* end = seconds.data() + seconds.size();
            const auto r = std::from_chars(seconds.data(), end, run.clockSeconds);
            if (!wholeNumber(frames, run.clockFrames) || run.clockFrames < 0 ||
                r.ec != std::errc() || r.ptr != end || !std::isfinite(run.clockSeconds) ||
                run.clockSeconds < 0.0)
                return fail("clock is FRAMES SECONDS, not '" + rest + "'");
        } else if (word == "frames") {
            if (!wholeNumber(rest, run.frames) || run.frames < 1)
                return fail("frames must be a whole number from 1, not '" + rest + "'");
        } else if (word == "store") {
            std::istringstream in(rest);
            StoreEntry e;
            in >> e.key >> e.type;
            // The value is the rest of the line, so a text may hold spaces: "name text big bun"
            // gives "big bun". A number with anything after it fails in storeValueFits().
            std::getline(in >> std::ws, e.value);
            if (e.key.empty() || !storeValueFits(e.type, e.value))
                return fail("a store line is KEY int|float|text VALUE, not '" + rest + "'");
            run.store.push_back(e);
        } else {
            // A comment of the script itself: the header has ended.
            break;
        }
        inputAt = lines.tellg();
    }
    if (run.version.empty()) {
        error = "the run names no version of the game";
        return std::nullopt;
    }
    if (!seeded) {
        error = "the run names no seed";
        return std::nullopt;
    }
    // tellg() gave -1 if the last header line ended the text without a newline: no input follows
    // then.
    run.input = inputAt < 0 ? std::string() : text.substr(static_cast<std::size_t>(inputAt));
    return run;
}

std::string RunFile::text() const {
    std::string out = std::string(kFirstLine) + "\n";
    out += "// version " + version + "\n";
    // The state takes the seed's place, as parse() asks for only one of the two. The seed is not
    // written then, and reading the text back leaves it at 1.
    if (random) {
        out += "// random";
        for (std::uint32_t word : *random)
            out += " " + std::to_string(word);
        out += "\n";
    } else {
        out += "// seed " + std::to_string(seed) + "\n";
    }
    if (!scene.empty()) out += "// scene " + scene + "\n";
    if (intro) out += "// intro 1\n";
    if (clockFrames > 0) {
        char seconds[32];
        // to_chars gives the shortest digits that read back as the same double, so the clock comes
        // through the text unchanged. It adds no terminating zero, hence the string built from
        // both ends.
        const auto r = std::to_chars(seconds, seconds + sizeof seconds, clockSeconds);
        out += "// clock " + std::to_string(clockFrames) + " " + std::string(seconds, r.ptr) + "\n";
    }
    if (frames > 0) out += "// frames " + std::to_string(frames) + "\n";
    for (const StoreEntry& e : store)
        out += "// store " + e.key + " " + e.type + " " + e.value + "\n";
    return out + input;
}

std::vector<RunFile::StoreEntry> RunFile::snapshot(const PrefsStore& store,
                                                   const std::vector<std::string>& keys) {
    std::vector<StoreEntry> out;
    // The entries come in the order of store.list(), not of keys, and a named key the store lacks
    // adds nothing.
    for (StoreEntry& e : store.list()) {
        const bool named = keys.empty() || std::find(keys.begin(), keys.end(), e.key) != keys.end();
        // A text on more than one line would end the header.
        if (!named || e.value.find('\n') != std::string::npos) continue;
        out.push_back(std::move(e));
    }
    return out;
}

void RunFile::applyStore(PrefsStore& prefs) const {
    prefs.writeTogether([&] {
        for (const StoreEntry& e : store) {
            if (e.type == "int") {
                int v = 0;
                // The result is not checked, as parse() has already refused an int that does not
                // convert. In an entry made elsewhere, a value with no number at its start would
                // be written as 0.
                std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
                prefs.setInt(e.key, v);
            } else if (e.type == "float") {
                float v = 0.0f;
                std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
                prefs.setFloat(e.key, v);
            } else {
                prefs.setString(e.key, e.value);
            }
        }
    });
}

void RunFile::startIn(Engine& engine) const {
    applyStore(engine.prefs());
    // Without a saved state this seed stands. With a state and a scene, it drives the draws made
    // until that scene loads.
    engine.random().setSeed(seed);
    engine.time().restore(clockFrames, clockSeconds);
    if (!random) return;
    if (scene.empty()) {
        engine.random().setState(*random);
        return;
    }
    // The state waits for its scene, since draws made before the load would move it on. state and
    // scene are copied into the lambda, so this RunFile may be gone by then; the engine is held by
    // reference.
    engine.setSceneWatcher([&engine, state = *random, scene = scene](const std::string& name) {
        if (name != scene) return;
        engine.random().setState(state);
        // Once only: a later load of the same scene must not rewind the generator.
        engine.setSceneWatcher(nullptr);
    });
}

}  // namespace platform

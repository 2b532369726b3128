/*
 * Reads a data file's text in two passes. A walk first follows the nesting level by level and
 * stops with a located message at the first problem. Text that passes is then parsed again into a
 * tree. Both kinds of failure go through oneLine, so the message stays on one line.
 */
#include "platform/JsonData.h"

#include <cstdio>
#include <set>
#include <vector>

namespace platform {

namespace {

using nlohmann::json;

// Walks the text once without building anything, so that nothing recursive ever sees a value
// nested too deep. Keeps the path to the current value for the error line.
class ShapeCheck : public nlohmann::json_sax<json> {
public:
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    // Each open object has its own key set, so a name may recur in another object but not in the
    // same one.
    bool key(string_t& name) override {
        Level& level = levels_.back();
        if (!level.keys.insert(name).second) {
            // Set before failing too, because path() reads it to name the repeated key.
            level.key = name;
            return fail("key \"" + name + "\" is given twice");
        }
        level.key = name;
        return true;
    }

    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        if (e.id == 406) {  // a number no double holds, e.g. 1e999
            // This number reached no value callback, so it is counted here; in [1, 1e999] the path
            // then ends in [1], not [0].
            value();
            return fail("number " + token + " is too large");
        }
        error_ = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }

    const std::string& error() const { return error_; }

private:
    struct Level {
        bool isList = false;
        std::size_t count = 0;  // values seen so far in a list
        std::string key;        // the current key of an object
        std::set<std::string> keys;
    };

    // Only lists count; in an object the current key already tells where the value is.
    bool value() {
        if (!levels_.empty() && levels_.back().isList) ++levels_.back().count;
        return true;
    }
    bool open(bool isList) {
        // Counts the new object or list in its parent, before its own level covers the parent.
        value();
        levels_.push_back(Level{isList, 0, {}, {}});
        // The outermost object or list is depth 1, so 64 levels pass and the 65th stops the walk.
        if (levels_.size() > static_cast<std::size_t>(kMaxJsonDepth)) {
            return fail("nested more than " + std::to_string(kMaxJsonDepth) + " deep");
        }
        return true;
    }
    bool close() {
        levels_.pop_back();
        return true;
    }
    bool fail(const std::string& what) {
        // Appended: GCC 12 at -O3 sees an overlap in "text" + string that is not there.
        const std::string at = path();
        error_.clear();
        if (!at.empty()) error_.append("at ").append(at).append(": ");
        error_ += what;
        return false;
    }
    // objects[2].children[0].name: the way to the value being read.
    std::string path() const {
        // While 7 is read in {"a":[5,{"b":7}]}, the levels give a, [1] and .b, so a[1].b; a list
        // with no value yet adds nothing.
        std::string out;
        for (const Level& level : levels_) {
            if (level.isList) {
                if (level.count > 0) {
                    out.append("[").append(std::to_string(level.count - 1)).append("]");
                }
            } else if (!level.key.empty()) {
                if (!out.empty()) out += ".";
                out += level.key;
            }
        }
        return out;
    }

    std::vector<Level> levels_;
    std::string error_;
};

}  // namespace

bool parseJsonData(std::string_view text, json& out, std::string& error) {
    ShapeCheck check;
    if (!json::sax_parse(text, &check)) {
        error = oneLine(check.error());
        return false;
    }
    // out is assigned only after a complete parse, so a failure leaves it as it was.
    try {
        out = json::parse(text);
    } catch (const json::exception& e) {  // the walk above lets nothing through that throws
        error = oneLine(std::string("not valid JSON (") + e.what() + ")");
        return false;
    }
    return true;
}

bool hasControlCharacter(std::string_view text) {
    for (const char c : text) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // character.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char code[8];
            // Byte 27 becomes \x1b: four characters and the terminator, within the 8 bytes.
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned>(u));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace platform

/*
 * Builds on-screen strings from per-language tables of patterns. addLanguage reads a whole JSON
 * object into a local table before appending it, and the first one added sets current_. Lookups by
 * key share one path: find() turns current_ into a table, pattern() takes the key's pattern from
 * it, and fill() puts the values in. As current_ is a code and not a pointer, it stays good when
 * tables_ grows, whereas pointers from find() and pattern() are for immediate use.
 */
#include "platform/TextCatalogue.h"

#include <nlohmann/json.hpp>

#include "platform/JsonData.h"

namespace platform {

namespace {

// Fills each "{}" with the next value and each "{0}" to "{9}" with that value, so a language can
// put them in its own order; marks without a value stay as written.
template <class Values>
std::string fill(std::string_view pattern, const Values& values) {
    const std::size_t count = values.size();
    // Only "{}" moves next; numbered marks leave it alone, so "{1}/{} {}" with a and b gives "b/a
    // b". Values go straight to out and are not scanned, so braces inside them stay as they are.
    std::size_t next = 0;
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "{}") == 0 && next < count) {
            // Reached by iterator because an initializer_list has no operator[].
            out += *(values.begin() + static_cast<std::ptrdiff_t>(next++));
            ++i;
        } else if (i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 2] == '}' &&
                   pattern[i + 1] >= '0' && pattern[i + 1] <= '9' &&
                   static_cast<std::size_t>(pattern[i + 1] - '0') < count) {
            out += *(values.begin() + (pattern[i + 1] - '0'));
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

bool TextCatalogue::addLanguage(const std::string& code, const std::string& file,
                                std::string_view json, std::string& error) {
    if (code.empty() || hasControlCharacter(code)) {
        error = "a language needs a code without control characters";
        return false;
    }
    if (find(code)) {
        error = "language \"" + code + "\" is listed twice";
        return false;
    }
    nlohmann::json doc;
    if (!parseJsonData(json, doc, error)) return false;
    if (!doc.is_object()) {
        error = "expected a JSON object of texts by key";
        return false;
    }
    // Filled on the side: a bad entry returns before the push_back, leaving tables_ and current_
    // as they were.
    Table table{code, file, {}};
    for (const auto& [key, value] : doc.items()) {
        if (key.empty() || hasControlCharacter(key)) {
            error = "key \"" + oneLine(key) + "\": a key is a word without control characters";
            return false;
        }
        if (!value.is_string()) {
            error = "key \"" + key + "\": expected a text";
            return false;
        }
        table.texts.emplace(key, value.get<std::string>());
    }
    tables_.push_back(std::move(table));
    if (current_.empty()) current_ = code;
    return true;
}

// Checks each table both ways, as one direction alone would miss half: first the keys it lacks,
// then the keys it has on top. Stops at the first difference.
bool TextCatalogue::checkSameKeys(std::string& error) const {
    if (tables_.empty()) return true;
    const Table& first = tables_.front();
    for (const Table& t : tables_) {
        for (const auto& [key, text] : first.texts) {
            if (!t.texts.contains(key)) {
                error = t.file + ": key \"" + key + "\": missing (" + first.file + " has it)";
                return false;
            }
        }
        for (const auto& [key, text] : t.texts) {
            if (!first.texts.contains(key)) {
                error = t.file + ": key \"" + key + "\": not in " + first.file;
                return false;
            }
        }
    }
    return true;
}

bool TextCatalogue::hasLanguage(std::string_view code) const {
    return find(code) != nullptr;
}

std::vector<std::string> TextCatalogue::languages() const {
    std::vector<std::string> codes;
    for (const Table& t : tables_)
        codes.push_back(t.code);
    return codes;
}

bool TextCatalogue::setLanguage(std::string_view code) {
    if (!find(code)) return false;
    current_ = std::string(code);
    return true;
}

std::string TextCatalogue::fileWithout(std::string_view key) const {
    // Not empty, because an empty result means that no table lacks the key.
    if (tables_.empty()) return "the text tables (there are none)";
    for (const Table& t : tables_) {
        if (!t.texts.contains(key)) return t.file;
    }
    return {};
}

std::string TextCatalogue::text(std::string_view key,
                                std::initializer_list<std::string_view> values) const {
    const std::string* p = pattern(key);
    return p ? fill(*p, values) : std::string(key);
}

std::string TextCatalogue::text(std::string_view key,
                                const std::vector<std::string>& values) const {
    const std::string* p = pattern(key);
    return p ? fill(*p, values) : std::string(key);
}

void TextCatalogue::show(TextMesh& mesh, std::string_view key,
                         std::vector<std::string> values) const {
    mesh.key = std::string(key);
    mesh.values = std::move(values);
    // Reads the mesh's own copies, as the parameter values has been moved from by now.
    mesh.text = text(mesh.key, mesh.values);
}

const std::string* TextCatalogue::pattern(std::string_view key) const {
    const Table* t = find(current_);
    if (!t) return nullptr;
    const auto it = t->texts.find(key);
    // Null for a missing key, as for no language at all; text() then returns the key itself and
    // drops the values.
    return it == t->texts.end() ? nullptr : &it->second;
}

const std::map<std::string, std::string, std::less<>>& TextCatalogue::table() const {
    // Gives the returned reference something to refer to before the first language is added.
    static const std::map<std::string, std::string, std::less<>> none;
    const Table* t = find(current_);
    return t ? t->texts : none;
}

// An empty code matches nothing, since addLanguage refuses one, so current_ finds null until a
// language is added.
const TextCatalogue::Table* TextCatalogue::find(std::string_view code) const {
    for (const Table& t : tables_) {
        if (t.code == code) return &t;
    }
    return nullptr;
}

}  // namespace platform

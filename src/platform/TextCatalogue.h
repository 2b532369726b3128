#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Components.h"

namespace platform {

// The game's on-screen texts, one table per language, and the language the screens show. A
// table maps a key to its text; "{}" in a text marks where the next value goes, "{0}" and "{1}"
// where the first and second go. The first
// language added is the default one.
class TextCatalogue {
public:
    // Adds a language from its table file's text; false with `error` (without the file's name).
    bool addLanguage(const std::string& code, const std::string& file, std::string_view json,
                     std::string& error);
    // Every table holds exactly the keys of the first; false with one line naming file and key.
    bool checkSameKeys(std::string& error) const;

    bool hasLanguage(std::string_view code) const;
    // Languages in the order they were added.
    std::vector<std::string> languages() const;
    // Switches the screens' language; false (and nothing changes) for a language it lacks.
    bool setLanguage(std::string_view code);
    const std::string& language() const { return current_; }

    // The file of the first table that lacks `key`, or "" when every table has it.
    std::string fileWithout(std::string_view key) const;
    bool empty() const { return tables_.empty(); }

    // The current language's text for `key` with its "{}" filled in order. A key the table
    // lacks reads as itself, so a screen shows plainly what is missing.
    std::string text(std::string_view key,
                     std::initializer_list<std::string_view> values = {}) const;
    std::string text(std::string_view key, const std::vector<std::string>& values) const;
    // Shows the text for `key` on a text mesh and keeps the key, so that it follows a change of
    // language like the scene's own texts.
    void show(TextMesh& mesh, std::string_view key, std::vector<std::string> values = {}) const;
    // The texts of the current language, by key.
    const std::map<std::string, std::string, std::less<>>& table() const;

private:
    struct Table {
        std::string code;
        std::string file;
        std::map<std::string, std::string, std::less<>> texts;
    };
    const Table* find(std::string_view code) const;
    const std::string* pattern(std::string_view key) const;

    std::vector<Table> tables_;
    std::string current_;
};

}  // namespace platform

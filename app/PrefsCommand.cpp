/*
 * Lists, reads or sets entries of the preferences store from the command line. A missing store and
 * a bad key are refused before anything is opened; then the store is opened and one verb runs on
 * it. Lines the store reports go to `err` and raise `damaged`, which stops a set before it writes
 * and turns a failed write into exit code 1. Exit code 2 is for wrong arguments or a store that is
 * not there.
 */
#include "PrefsCommand.h"

#include "ParseNumber.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/PrefsStore.h"

namespace bunstack {

namespace {
// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 there and count as
// below 0x20.
bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}
}  // namespace

int runPrefsCommand(const std::string& givenPath, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
    const std::string path = givenPath.empty() ? platform::PrefsStore::defaultPath() : givenPath;
    // Needs at least one argument; parseCommandLine refuses a prefs command without any.
    const std::string& verb = args[0];
    // Looking must not make a store (or its folders) where there was none.
    std::error_code ec;
    // symlink_status looks at the link and not at its target, so a link that leads nowhere still
    // passes as existing.
    if (verb != "set" && !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        err << "there is no store at " << path << " (nothing was saved there yet)\n";
        return 2;
    }
    if (verb == "set" && args.size() == 4 && args[1].empty()) {
        err << "prefs set needs a key that is not empty\n";
        return 2;
    }
    // A newline or a tab in a key would split its line in `list`.
    if (verb == "set" && args.size() == 4 && hasControlCharacter(args[1])) {
        err << "prefs set needs a key without control characters (such as a newline or a tab)\n";
        return 2;
    }
    // The callback below refers to this, so it must outlive the store. It can turn true while
    // opening and again while writing, hence the two tests under `set`.
    bool damaged = false;
    auto store = platform::PrefsStore::open(path, [&](const std::string& line) {
        err << line << "\n";
        damaged = true;
    });
    if (verb == "list" && args.size() == 1) {
        // In memory alone is not enough to call it unusable: a read-only store is listed as usual
        // and ends with 0.
        const bool unusable = store->inMemory() && !store->readOnly();
        out << "# store: " << path
            << (unusable            ? " (not readable; shown empty)"
                : store->readOnly() ? " (read-only)"
                                    : "")
            << "\n";
        for (const auto& e : store->list())
            out << e.key << "\t" << e.type << "\t" << e.value << "\n";
        return unusable ? 1 : 0;
    }
    if (verb == "get" && args.size() == 2) {
        for (const auto& e : store->list()) {
            if (e.key == args[1]) {
                out << e.value << "\n";
                return 0;
            }
        }
        err << "no key '" << args[1] << "' in " << path << "\n";
        return 1;
    }
    if (verb == "set" && args.size() == 4) {
        if (damaged) return 1;  // never write over a store we could not read
        const std::string& key = args[1];
        const std::string& type = args[2];
        const std::string& value = args[3];
        if (type == "int") {
            int v = 0;
            // Parsed before the store is touched, so "12abc" is refused and the old value stays.
            if (!parseNumber(value, v)) {
                err << "'" << value << "' is not an integer\n";
                return 2;
            }
            store->setInt(key, v);
        } else if (type == "float") {
            float v = 0;
            if (!parseNumber(value, v) || !std::isfinite(v)) {
                err << "'" << value << "' is not a number\n";
                return 2;
            }
            store->setFloat(key, v);
        } else if (type == "text") {
            store->setString(key, value);
        } else {
            err << "type must be int, float or text, got '" << type << "'\n";
            return 2;
        }
        return damaged ? 1 : 0;  // a failed write was reported
    }
    // Reached by an unknown verb and by a known one with the wrong number of arguments.
    err << "prefs needs list, get KEY or set KEY int|float|text VALUE\n";
    return 2;
}

}  // namespace bunstack

#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace bunstack {

// A store of its own for a run that must not touch the player's progress (the bot and the soak
// without --prefs): a new file in the temp folder, gone with the run.
class FreshStore {
public:
    FreshStore()
        : path_((std::filesystem::temp_directory_path() /
                 ("bunstack-run-" + std::to_string(::getpid()) + ".sqlite"))
                    .string()) {
        removeFiles();
    }
    ~FreshStore() { removeFiles(); }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    const std::string& path() const { return path_; }

private:
    void removeFiles() const {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path_ + suffix, ignored);
    }

    std::string path_;
};

}  // namespace bunstack

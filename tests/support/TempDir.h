// A folder of the test's own in the temp dir, named after the process and the test, so tests
// that run at once never share files. It goes away with the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace testsupport {

class TempDir {
public:
    // `label` tells apart several folders of one test.
    explicit TempDir(std::string_view label = "")
        : dir_(std::filesystem::temp_directory_path() / folderName(label)) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::string path() const { return dir_.string(); }
    std::string file(std::string_view relative) const { return (dir_ / relative).string(); }

    // Writes a file, making the folders on its way.
    void write(std::string_view relative, std::string_view text) const {
        const auto target = dir_ / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::trunc | std::ios::binary) << text;
    }
    // Copies one of the game's own asset files to the same place here.
    void copyFromGame(std::string_view relative) const {
        if (!gameArtCopied_) {  // the pictures the game's files name
            std::filesystem::create_directories(dir_ / "art");
            std::filesystem::copy(std::filesystem::path(BUNSTACK_ASSETS_DIR) / "art", dir_ / "art",
                                  std::filesystem::copy_options::skip_existing |
                                      std::filesystem::copy_options::recursive);
            gameArtCopied_ = true;
        }
        const auto target = dir_ / relative;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::filesystem::path(BUNSTACK_ASSETS_DIR) / relative, target,
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    mutable bool gameArtCopied_ = false;

    static std::string folderName(std::string_view label) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "bunstack-" + std::to_string(::getpid());
        if (test) name += std::string("-") + test->test_suite_name() + "." + test->name();
        if (!label.empty()) name.append("-").append(label);
        for (char& c : name) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '-' || c == '.';
            if (!plain) c = '_';
        }
        return name;
    }

    std::filesystem::path dir_;
};

}  // namespace testsupport

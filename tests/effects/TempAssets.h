/*
 * Gives a test a private directory under the system's temp folder. The constructor empties and
 * creates it, write() and copyFromGame() fill it by relative path and make parent folders as
 * needed, and path() is what a test passes on to load from. The destructor deletes the lot.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A throw-away assets folder for one test: its own build list, with some of the game's own
// files copied in, so a test sees exactly the files it is about.
class TempAssets {
public:
    TempAssets() : dir_(std::filesystem::temp_directory_path() / folderName()) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempAssets() {
        // The error_code overload reports failure instead of throwing, since an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // A copy would share the folder, and the first one destroyed would delete it under the other.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void write(const std::string& relative, const std::string& text) const {
        const auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void copyFromGame(const std::string& relative) const {
        const auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(std::filesystem::path(BUNSTACK_ASSETS_DIR) / relative, file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string path() const { return dir_.string(); }

private:
    // The process id keeps parallel runs apart and the test name keeps tests apart; a slash, as in
    // parameterised names, becomes "_". Two objects in one test get the same folder, and the
    // second wipes it.
    static std::string folderName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("bunstack-") + std::to_string(::getpid()) + "-" +
                           (info ? std::string(info->test_suite_name()) + "." + info->name() : "");
        for (char& c : name) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '-' || c == '.';
            if (!plain) c = '_';
        }
        return name;
    }

    std::filesystem::path dir_;
};

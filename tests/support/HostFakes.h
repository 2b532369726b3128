#pragma once

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/HostActivity.h"
#include "platform/Log.h"
#include "platform/SceneSource.h"

// Stands in for the phone's activity: writes down every call, and how many console lines the
// game had written when the call arrived.
class RecordingHost : public platform::HostActivity {
public:
    struct Call {
        std::string method;
        std::optional<std::string> argument;
        std::size_t linesBefore = 0;
        friend bool operator==(const Call& a, const Call& b) {
            return a.method == b.method && a.argument == b.argument;
        }
    };

    explicit RecordingHost(const platform::Log& log) : log_(log) {}
    void call(const std::string& method, const std::optional<std::string>& argument) override {
        calls.push_back({method, argument, log_.lines().size()});
    }

    std::vector<Call> calls;

private:
    const platform::Log& log_;
};

// An activity that is gone: every call fails.
class ThrowingHost : public platform::HostActivity {
public:
    void call(const std::string& method, const std::optional<std::string>&) override {
        ++attempts;
        throw std::runtime_error("no activity for " + method);
    }
    int attempts = 0;
};

// A build list of empty scenes, by name.
class ListedScenes : public platform::SceneSource {
public:
    explicit ListedScenes(std::vector<std::string> names) : names_(std::move(names)) {}
    bool hasScene(const std::string& name) const override {
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    }
    std::optional<std::string> sceneAt(int index) const override {
        if (index < 0 || static_cast<std::size_t>(index) >= names_.size()) return std::nullopt;
        return names_[static_cast<std::size_t>(index)];
    }
    bool stage(platform::Engine&, const std::string& name, platform::StagedScene& out,
               std::string&) override {
        out.name = name;
        return true;
    }

private:
    std::vector<std::string> names_;
};

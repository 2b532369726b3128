#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/RunFile.h"
#include "platform/ScriptedInput.h"

namespace platform {

class Engine;

// What makes a game a run, as the game tells it: the scene it is played in, the keys it reads at
// its start (the level's settings, the upgrades owned, the guide's lessons, and any setting that
// decides how a game plays belongs here too), the key whose value names the kind of game, and
// where the last run of each kind is kept.
struct RunRules {
    std::string scene;  // empty: no game is kept as a run
    std::vector<std::string> keys;
    std::string kindKey;
    std::string keptKeyPrefix;  // the store key of the last run is this and the kind
    bool intro = false;         // the start card and the guide show
};

// The player's input on its way to the game, written down as a run while a game is played. The
// game hears the input through the script it is written into, exactly as the run replays it: the
// pointer on the counter's plane to a thousandth of a unit, a move only while the button or a
// finger is down. Each game starts a run of its own. The last run of each
// kind goes into the store when the game is left, when the player looks away and when the
// program closes; one past kMostBytes stops being kept, with one log line, and the game goes on.
class RunRecorder : public InputSource {
public:
    static constexpr std::size_t kMostBytes = 192 * 1024;

    RunRecorder(Engine& engine, InputSource* live, RunRules rules);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void poll(long frame, Input& input) override;
    // Puts the run so far in the store (nothing while no game is played).
    void keep();

    bool recording() const { return recording_; }
    // The run so far, as keep() saves it.
    RunFile run() const;

private:
    void sceneLoaded(const std::string& name);
    void begin();
    void write(long frame, const Input& heard);
    std::string at(const Vec2& screen) const;

    Engine& engine_;
    InputSource* live_;
    RunRules rules_;
    bool recording_ = false;
    bool dropped_ = false;  // grown past the bound: no longer kept
    bool focused_ = true;
    long startFrame_ = 0;
    double startSeconds_ = 0.0;
    long lastFrame_ = 0;
    Random::State random_{};
    std::vector<RunFile::StoreEntry> store_;
    std::string kind_;
    std::string input_;
    std::string pointerAt_;  // where the pointer was last written
    std::unique_ptr<ScriptedInput> script_;
};

}  // namespace platform

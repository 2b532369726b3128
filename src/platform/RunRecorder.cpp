/*
 * Passes the player's input to the game by way of a script and keeps that script's lines as a run.
 * A scene load reaches sceneLoaded(), which saves the game in progress and may begin() a new one.
 * While recording, poll() reads the live source, write() turns what it heard into script lines,
 * and the game gets what the script then plays for that frame. While nothing is recorded, the live
 * input goes straight through.
 */
#include "platform/RunRecorder.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/GameVersion.h"

namespace platform {

namespace {

// The order must match the indexes of keysDown and keysUp, which write() walks with the same k.
constexpr const char* kKeyNames[] = {"escape", "p", "r"};

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            break;
    }
    return "canceled";
}

}  // namespace

RunRecorder::RunRecorder(Engine& engine, InputSource* live, RunRules rules)
    : engine_(engine), live_(live), rules_(std::move(rules)) {
    engine_.setSceneWatcher([this](const std::string& name) { sceneLoaded(name); });
}

RunRecorder::~RunRecorder() {
    // The watcher holds this, so it has to go before the recorder does.
    engine_.setSceneWatcher(nullptr);
}

void RunRecorder::sceneLoaded(const std::string& name) {
    // Saved first, because begin() overwrites what keep() reads. Loading the game's scene again
    // thus closes one run and starts another.
    if (recording_) keep();
    recording_ = false;
    if (!rules_.scene.empty() && name == rules_.scene) begin();
}

void RunRecorder::begin() {
    // Where the generator stands as the game begins: the replay takes it up there.
    random_ = engine_.random().state();
    store_ = RunFile::snapshot(engine_.prefs(), rules_.keys);
    kind_.clear();
    // The kind is looked up in the snapshot, so kindKey has to be among rules_.keys unless that
    // list is empty. If it is not found, kind_ stays empty and keep() saves nothing.
    for (const RunFile::StoreEntry& e : store_)
        if (e.key == rules_.kindKey) kind_ = e.value;
    recording_ = true;
    dropped_ = false;
    startFrame_ = engine_.time().frameCount();
    startSeconds_ = engine_.time().timeExact();
    lastFrame_ = 0;
    input_.clear();
    pointerAt_.clear();
    std::string error;
    script_ = ScriptedInput::parse("", "run", engine_, error);
}

std::string RunRecorder::at(const Vec2& screen) const {
    const Vec3 world = engine_.camera().screenToWorld(screen);
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f", static_cast<double>(world.x),
                  static_cast<double>(world.y));
    return text;
}

void RunRecorder::write(long frame, const Input& heard) {
    std::string lines;
    const std::string f = std::to_string(frame) + " ";
    if (!heard.touches.empty()) {
        const Touch& t = heard.touches.front();
        if (t.phase != TouchPhase::Stationary)
            lines += f + "touch " + phaseName(t.phase) + " " + at(t.position) + "\n";
        pointerAt_.clear();
    } else {
        const std::string point = at(heard.mouse);
        // A press carries its own point, and a move is written only when the rounded point has
        // changed. Pressed at (1, 2) on frame 5, dragged to (1.5, 2) on 6 and released there on 7
        // gives "5 down 1.000 2.000", "6 move 1.500 2.000" and "7 up".
        if (heard.mouseDown) {
            lines += f + "down " + point + "\n";
        } else if ((heard.mouseHeld || heard.mouseUp) && point != pointerAt_) {
            lines += f + "move " + point + "\n";
        }
        if (heard.mouseUp) lines += f + "up\n";
        if (heard.mouseDown || heard.mouseHeld || heard.mouseUp) pointerAt_ = point;
    }
    for (int k = 0; k < 3; ++k) {
        if (heard.keysDown[k]) lines += f + "keydown " + kKeyNames[k] + "\n";
        if (heard.keysUp[k]) lines += f + "keyup " + kKeyNames[k] + "\n";
    }
    if (lines.empty()) return;
    std::string error;
    // The script gets the lines even after the run is dropped, since the game hears its input from
    // there.
    if (!script_->append(lines, error)) engine_.log().write("run: " + error);
    if (dropped_) return;
    if (input_.size() + lines.size() > kMostBytes) {
        dropped_ = true;
        engine_.log().write("run: this game's input grew past " + std::to_string(kMostBytes) +
                            " bytes; it is no longer kept as a run");
        return;
    }
    input_ += lines;
}

void RunRecorder::poll(long frame, Input& input) {
    // Looking away keeps the run so far (a hidden page may never come back).
    if (focused_ && !engine_.hasFocus() && recording_) keep();
    focused_ = engine_.hasFocus();
    if (!recording_) {
        if (live_) live_->poll(frame, input);
        return;
    }
    Input heard;
    if (live_) live_->poll(frame, heard);
    // Frames count from the one in which recording began. write() must come before the script's
    // poll(), or this frame's lines would not be there when the frame is played.
    lastFrame_ = frame - startFrame_;
    write(lastFrame_, heard);
    script_->poll(lastFrame_, input);
}

RunFile RunRecorder::run() const {
    RunFile run;
    run.version = kGameVersion;
    run.random = random_;
    run.scene = rules_.scene;
    run.intro = rules_.intro;
    run.frames = lastFrame_;
    run.clockFrames = startFrame_;
    run.clockSeconds = startSeconds_;
    run.store = store_;
    run.input = input_;
    return run;
}

void RunRecorder::keep() {
    // A run needs at least one frame past its start, and a kind to complete its store key.
    if (!recording_ || dropped_ || lastFrame_ < 1 || kind_.empty()) return;
    engine_.prefs().setString(rules_.keptKeyPrefix + kind_, run().text());
}

}  // namespace platform

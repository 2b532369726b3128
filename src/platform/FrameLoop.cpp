#include "platform/FrameLoop.h"

#include "platform/Engine.h"

namespace platform {

bool FrameLoop::runFrame(double realStep) {
    if (!frontend_.pumpEvents()) return false;
    engine_.step(realStep);
    ++frames_;
    show();
    return true;
}

bool FrameLoop::runRealTime(double realSeconds) {
    if (!frontend_.pumpEvents()) return false;
    int steps = fixed_.take(realSeconds);
    // The first frame shows the game at once, however soon it came.
    if (frames_ == 0 && steps == 0) steps = 1;
    for (int i = 0; i < steps; ++i)
        engine_.step(FixedSteps::kStep);
    frames_ += steps;
    const bool lost = frontend_.takePictureLost();
    if (lost) picture_.pictureLost();
    // Nothing stepped, nothing changed: drawn again only when the picture shown was lost.
    if (steps == 0 && !lost) {
        shownLast_ = false;
        return true;
    }
    drawIfChanged();
    return true;
}

void FrameLoop::show() {
    if (frontend_.takePictureLost()) picture_.pictureLost();
    drawIfChanged();
}

void FrameLoop::drawIfChanged() {
    list_.build(engine_);
    shownLast_ = picture_.needsDrawing(list_, frontend_.pictureShown());
    if (shownLast_) {
        frontend_.draw(list_);
        frontend_.present();
    }
}

bool FrameLoop::stepFrame(double realStep) {
    const bool open = frontend_.pumpEvents();
    // Steps even when the front-end has just closed, unlike runFrame.
    engine_.step(realStep);
    ++frames_;
    return open;
}

void FrameLoop::drawFrame() {
    list_.build(engine_);
    frontend_.draw(list_);
}

}  // namespace platform

/*
 * Runs each frame in order: front-end events, engine step, draw list, then drawing and showing if
 * the picture needs it.
 */
#include "platform/FrameLoop.h"

#include "platform/Engine.h"

namespace platform {

bool FrameLoop::runFrame(double realStep) {
    if (!frontend_.pumpEvents()) return false;
    engine_.step(realStep);
    ++frames_;
    // Must come before needsDrawing, so that a lost picture counts in this frame's decision.
    if (frontend_.takePictureLost()) picture_.pictureLost();
    list_.build(engine_);
    shownLast_ = picture_.needsDrawing(list_, frontend_.pictureShown());
    if (shownLast_) {
        frontend_.draw(list_);
        frontend_.present();
    }
    return true;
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

#pragma once

#include "platform/DrawList.h"
#include "platform/FixedSteps.h"
#include "platform/PictureWatch.h"

namespace platform {

class Engine;

// What a front-end does around each frame of the loop: the desktop window and the web page.
class FrameFrontend {
public:
    virtual ~FrameFrontend() = default;
    // Takes in what happened since the last frame; false once the player has closed the game.
    virtual bool pumpEvents() = 0;
    // Turns the frame's list into pixels (not shown yet).
    virtual void draw(const DrawList& list) = 0;
    // Shows what was drawn.
    virtual void present() = 0;
    // Whether anyone can see the picture: false while the window is minimised or hidden (the
    // page is hidden).
    virtual bool pictureShown() { return true; }
    // True once after the picture shown was lost or spoiled (uncovered, resized, drawn over).
    virtual bool takePictureLost() { return false; }
};

// The frame loop every front-end runs: events, the engine's steps, the draw list built, drawn and
// shown. A player's frame steps the game by as many fixed steps as the real time since the last
// frame calls for (runRealTime); a scripted or measured one chooses its step (runFrame).
class FrameLoop {
public:
    FrameLoop(Engine& engine, FrameFrontend& frontend) : engine_(engine), frontend_(frontend) {}

    // One whole frame of `realStep` seconds. False, with nothing stepped, once the front-end
    // has closed. The frame is drawn and shown only when the picture is seen and differs from
    // the one shown last (see shownLast()).
    bool runFrame(double realStep);
    // One drawn frame after `realSeconds` of real time: the events, then the fixed steps due (none
    // when the frame came early; then nothing is drawn unless the picture was lost).
    bool runRealTime(double realSeconds);
    // Events and a step, nothing drawn (a screenshot draws only its last frame).
    bool stepFrame(double realStep);
    // Draws the scene as it stands, without showing it.
    void drawFrame();
    void present() { frontend_.present(); }

    // Engine steps run so far.
    long frames() const { return frames_; }
    // Whether the last runFrame drew and showed its frame (a paused, still or hidden one did not).
    bool shownLast() const { return shownLast_; }
    const DrawList& drawList() const { return list_; }

private:
    void show();
    void drawIfChanged();

    Engine& engine_;
    FrameFrontend& frontend_;
    DrawList list_;
    PictureWatch picture_;
    FixedSteps fixed_;
    long frames_ = 0;
    bool shownLast_ = false;
};

}  // namespace platform

#pragma once

#include <cstdint>

namespace platform {

class DrawList;

// Whether a frame needs drawing, for every front-end: nothing is drawn while the picture is not
// shown (a minimised or hidden window, a hidden page), nor when what would be drawn is what was
// drawn last (a paused game, a still screen), unless the front-end lost its picture meanwhile.
class PictureWatch {
public:
    // True when this frame's list is to be drawn; the caller then draws and shows it.
    bool needsDrawing(const DrawList& list, bool shown);
    // The front-end's picture is gone or stale: uncovered, resized, shown again, or something
    // of its own drawn over it.
    void pictureLost() { lost_ = true; }

    // What the list draws, as one number: each quad's corners, art and colour and each text's
    // words, place, size and colour, in the order drawn.
    static std::uint64_t fingerprint(const DrawList& list);

private:
    std::uint64_t drawn_ = 0;
    bool lost_ = true;
};

}  // namespace platform

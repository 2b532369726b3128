#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FrameLoop.h"
#include "platform/PointerState.h"

namespace platform {
class Engine;
}

namespace platform::web {

// The page's side of the frame loop: the canvas's size and safe-area insets go to the camera
// (which fits the stage inside), the draw list goes to
// the page's canvas 2D as one flat buffer per frame, and the page's pointer events arrive here.
class WebFrontend : public FrameFrontend {
public:
    // Floats per drawn item in the buffer the page reads.
    static constexpr int kItemFloats = 19;

    explicit WebFrontend(Engine& engine);

    bool pumpEvents() override;
    void draw(const DrawList& list) override;
    void present() override {}
    // A canvas that changed size has lost its picture.
    bool takePictureLost() override;

    PointerState& pointer() { return pointer_; }
    // A point of the page (CSS pixels, y down) as a screen point of the picture (pixels, origin
    // at the bottom left), and back.
    Vec2 fromPage(float x, float y) const;
    Vec2 toPage(const Vec2& screen) const;

private:
    struct Box {
        int x = 0, y = 0, w = 1280, h = 720;
    };

    void fit(int width, int height);
    float textureId(const std::string& name);

    Engine& engine_;
    PointerState pointer_;
    Box box_;
    float pixelRatio_ = 1.0f;
    bool pictureLost_ = false;
    std::vector<float> buffer_;
    std::string texts_;
    std::unordered_map<std::string, int> textures_;
};

}  // namespace platform::web

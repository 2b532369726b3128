#pragma once

#include "platform/Math.h"

namespace platform {
class Camera;
class GameObject;
}  // namespace platform

namespace bunstack {

// Floating texts stay where the player can read them: inside the 16:9 stage the camera shows.
class OnStage {
public:
    // A rectangle in world units.
    struct Box {
        float left = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float top = 0.0f;
        bool empty() const { return !(right > left) || !(top > bottom); }
    };

    // The stage: the camera's 16:9 picture in world units, whatever the screen's shape (what lies
    // beyond it on a wider screen is not the stage). The one place that says where it is.
    static Box stage(const platform::Camera& camera);
    // Where the object's text and the texts of its children are drawn, in world units (the
    // letters' room told from TextExtent); empty when none of them shows a letter.
    static Box textBox(const platform::GameObject& object);
    // How far `box` must move to lie inside `room`; one too big for it is centred on it.
    static platform::Vec2 shiftInto(const Box& box, const Box& room);
};

}  // namespace bunstack

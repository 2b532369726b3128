#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace bunstack {

// A floating amount of money: shows its text, swells up while drifting upwards, then lingers for
// a moment and removes itself.
class TextMeshController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<TextMeshController>& t);

    platform::Vec3 startingSize;
    // Set by whoever made the copy, right after making it.
    std::string myText;

    void firstFrame() override;

private:
    platform::Sequence scaleUp();
    void grow();
    void rise(float by);
};

}  // namespace bunstack

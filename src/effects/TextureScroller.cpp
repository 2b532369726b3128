/*
 * Adds speed times game time to a running offset late in each frame and writes it to the
 * material's vertical texture offset. A speed of 5 and a frame of 0.02 s add 0.1.
 */
#include "effects/TextureScroller.h"

#include <optional>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

void TextureScroller::describe(platform::TypeBuilder<TextureScroller>& t) {
    t.name("TextureScroller")
        .field("offset", &TextureScroller::offset)
        .field("damper", &TextureScroller::damper)
        .check([](const TextureScroller& s) -> std::optional<platform::FieldProblem> {
            if (!s.gameObject().renderer) {
                return platform::FieldProblem{"damper", "the object has no renderer to scroll"};
            }
            return std::nullopt;
        });
}

void TextureScroller::lateFrame() {
    offset += damper * time().deltaTime();
    // The horizontal offset is set to zero every frame, so a value given to it elsewhere does not
    // last.
    if (auto& renderer = gameObject().renderer) renderer->material.textureOffset = {0.0f, offset};
}

}  // namespace bunstack

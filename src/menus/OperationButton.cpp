/*
 * Turns a tap delivered by the engine into a click sound and a call of the bound operation; the
 * check in describe() reports a button with no operation or no collider.
 */
#include "menus/OperationButton.h"

#include "platform/Engine.h"

namespace bunstack {

void OperationButton::describe(platform::TypeBuilder<OperationButton>& t) {
    t.name("OperationButton")
        .field("operation", &OperationButton::operation)
        .field("tapSfx", &OperationButton::tapSfx)
        .check([](const OperationButton& b) -> std::optional<platform::FieldProblem> {
            if (b.operation.empty()) return platform::FieldProblem{"operation", "not set"};
            if (!b.gameObject().collider) {
                return platform::FieldProblem{"operation", "the button has no collider to tap"};
            }
            return std::nullopt;
        });
}

void OperationButton::firstFrame() {
    engine().taps().listen<&OperationButton::tapped>(*this);
}

void OperationButton::tapped() {
    playSfx(tapSfx);
    // When invoke() returns false, the operation's label goes to noLongerThere() with the log, so
    // the failed tap can be traced.
    if (!operation.invoke(gameObject().ref()))
        platform::TapDelivery::noLongerThere(log(), gameObject(), operation.label());
}

void OperationButton::playSfx(const platform::SoundClip& clip) {
    // Without a clip or a sound source the click is skipped, and tapped() still goes on to the
    // operation.
    if (clip.empty() || !gameObject().sound) return;
    platform::SoundSource& source = *gameObject().sound;
    source.clip = clip;
    if (!source.isPlaying()) source.play();
}

}  // namespace bunstack

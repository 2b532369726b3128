#pragma once

#include "platform/ButtonTable.h"
#include "platform/Components.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"
#include "platform/TapDelivery.h"

namespace platform {
class Behaviour;
class GameObject;
}  // namespace platform

namespace bunstack {

// How the screens outside a game take their taps from the engine's tap path. A screen controller
// owns one, hands it the table of buttons its scene data binds (the `buttons` field), and calls
// gate() every frame; everything else (the tap test, the pick, the choice, the pulse) is the same
// on every screen.
class MenuTaps final : public platform::TapDelivery::Screen {
public:
    struct Options {
        // Writes the picked object's name to the console before the choice.
        bool logHitName = false;
        // Asks the host for a pop-up on every pick, before the choice.
        bool popOnEveryHit = false;
    };

    MenuTaps(platform::Behaviour& owner, const platform::ButtonTable& table, Options options);
    MenuTaps(platform::Behaviour& owner, const platform::ButtonTable& table)
        : MenuTaps(owner, table, Options{}) {}

    // The tap gate: while taps are accepted, a new tapManager on every frame, so a tap is
    // handled in the frame in which the finger lifts. Presses are noted on every frame.
    void gate(bool canTap);
    // Handles at most one tap: the lifting finger or mouse release over the object the press
    // began on, the pick, the first button of the table that matches.
    platform::Sequence tapManager();

    const platform::ButtonTable& tapTable() const override { return table_; }
    // The pick, logged or popped where the screen asks, then the table's choice.
    void tapped(platform::GameObject& hit) override;
    // A button has started the change to another screen: the first choice wins, and the screen
    // takes no more taps.
    void leave() { leaving_ = true; }
    bool leaving() const { return leaving_; }

    // Grows x and y by 10 % and back, leaving z alone, and lands exactly on the starting scale.
    // With `canTap` given, the screen takes no tap until the pulse has ended.
    platform::Sequence animateButton(platform::ObjectRef button, float speed, bool* canTap);
    // Sets the clip; starts it only when the source is quiet, so a click never cuts a click.
    static void playSfx(platform::GameObject& object, const platform::SoundClip& clip);

private:
    platform::Behaviour& owner_;
    const platform::ButtonTable& table_;
    Options options_;
    bool leaving_ = false;
};

}  // namespace bunstack

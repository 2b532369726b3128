#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/ButtonTable.h"
#include "platform/ObjectRef.h"
#include "platform/TapDelivery.h"

namespace bunstack {

// The card before every game: the level, its goal, its time, what each star needs, its prize and
// the player's best of it (freeplay: its goal and a clock that counts up). While it shows, the
// game's time stands still, so the game begins at the tap; the back key on it goes back to where
// the player came from.
class StartCard : public platform::Behaviour, public platform::TapDelivery::Screen {
public:
    static void describe(platform::TypeBuilder<StartCard>& t);

    void create() override;
    void frame() override;

    // Hides the card and lets the game's time run.
    void begin();

    const platform::ButtonTable& tapTable() const override { return buttons; }
    void tapped(platform::GameObject& hit) override;

    // Scene data: the card's lines.
    platform::ObjectRef title;
    platform::ObjectRef goal;
    platform::ObjectRef clock;
    // What three, two and one stars need; hidden in freeplay.
    std::vector<platform::ObjectRef> starRows;
    platform::ObjectRef prize;
    // What a tap on the card does (it is its own button: the whole screen takes the tap).
    platform::ButtonTable buttons;

private:
    void fillCareer();
    void showBest(int levelId);
    void fillFreeplay();
    void goBack();
    bool career() const;
};

}  // namespace bunstack

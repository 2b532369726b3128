#pragma once

#include <vector>

#include "menus/MenuTaps.h"
#include "platform/Behaviour.h"
#include "platform/Components.h"

namespace bunstack {

// The career map: pages of level cards under one holder that slides sideways with two arrows,
// each shown only where there is a page to turn to, and a line that says which page shows.
// A tap on a playable card hands its level to the game scene through the store.
class CareerMapManager : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<CareerMapManager>& t);
    CareerMapManager();

    int currentHolderIndex = 1;
    int totalButtonHolders = 3;
    platform::ObjectRef masterHolder;
    // Where the slides leave the holder; the holder rests at x = 0 when the map opens.
    float masterHolderX = 0.0f;
    platform::ObjectRef arrowPrev;
    platform::ObjectRef arrowNext;
    // Says which page shows, of how many.
    platform::ObjectRef pageIndicator;
    float transitionAmount = 20.0f;
    // Career levels passed; level n is playable when n <= userLevelAdvance + 1.
    inline static int userLevelAdvance = 0;
    int totalLevels = 0;
    std::vector<platform::ObjectRef> levels;
    platform::SoundClip menuTap;
    bool canTap = false;
    float buttonAnimationSpeed = 9.0f;
    // Which button does what: the level cards by their tag, the arrows and the back button.
    platform::ButtonTable buttons;

    void create() override;
    void firstFrame() override;
    void frame() override;

    platform::Sequence startHolderTransition(int dir, float speed, float amount);
    // The pulse leaves the gate alone: on the map, the slide gives taps back.
    platform::Sequence animateButton(platform::ObjectRef _btn);
    void playSfx(const platform::SoundClip& _clip);

    // What the buttons may do.
    platform::Sequence chooseLevel(platform::ObjectRef card);
    platform::Sequence nextPage(platform::ObjectRef arrow);
    platform::Sequence previousPage(platform::ObjectRef arrow);
    platform::Sequence backToMenu(platform::ObjectRef button);

private:
    void turnPage(const platform::ObjectRef& arrow, int dir);
    void showPageControls();

    MenuTaps taps_;
};

}  // namespace bunstack

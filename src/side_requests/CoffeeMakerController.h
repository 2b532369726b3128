#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/ObjectRef.h"

namespace bunstack {

// The coffee maker: holds one cup at a time. Its light and the pour show while it brews; the cup
// on it writes its state.
class CoffeeMakerController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<CoffeeMakerController>& t);

    void firstFrame() override;
    void frame() override;

    void playSfx();
    // What the cup on it does to the machine, the only changes its flags see: a raw cup starts
    // brewing (and pours), the brew is done, and the cup has gone to a customer or away.
    void startBrewing();
    void brewed();
    void emptied();

    // Seconds one cup takes to brew.
    inline static float processTimer = 5.0f;

    // Brewing now; nothing lies on it. Written by the cup.
    bool isOn = false;
    bool isEmpty = true;

    // Scene data.
    platform::SoundClip processSfx;
    platform::ObjectRef lightGO;
    platform::ObjectRef pourGO;
    // Light looks: off, on.
    std::vector<platform::Material> statusMat;

private:
    void showState(bool on);
};

}  // namespace bunstack

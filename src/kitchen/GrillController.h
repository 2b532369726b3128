#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/ObjectRef.h"

namespace bunstack {

// The grill: takes one raw ingredient at a time. The ingredient's own cooking drives every change
// of these flags; the grill shows them on its status light and plays the sounds.
class GrillController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<GrillController>& t);

    void firstFrame() override;
    void frame() override;
    void playSfx(const platform::SoundClip& _sfx);

    // What the ingredient on it does to the grill, the only changes its flags see: a raw one
    // laid on it (sizzles), cooked (rings), burnt (smokes), and the grill freed when the
    // ingredient goes to the plate or into the bin.
    void take();
    void cooked();
    void burnt();
    void freed();

    // Seconds of game time to cook, then to keep warm (counted only with a free hand) before
    // the ingredient burns.
    inline static float grillTimer = 3.0f;
    inline static float grillKeepWarmTimer = 5.0f;

    bool isOn = false;
    bool isEmpty = true;
    bool isWarm = false;
    bool isOverburned = false;
    platform::SoundClip frySfx;
    platform::SoundClip readySfx;
    platform::SoundClip overburnSfx;
    platform::ObjectRef lightGO;
    // Light looks: idle or cooking, cooked and waiting, burnt.
    std::vector<platform::Material> statusMat;

private:
    void showLight(std::size_t look);
};

}  // namespace bunstack

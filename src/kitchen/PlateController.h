#pragma once

#include "game/HandOverState.h"
#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"

namespace bunstack {

class HandOverTaker;

// The serving plate: ingredients are stacked on it; the player drags it, loaded, onto a
// customer to serve, or over the bin to throw the stack away. Let go anywhere else, it simply
// goes back with its stack.
class PlateController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<PlateController>& t);

    void create() override;
    void frame() override;
    void manageDeliveryDrag();
    platform::Sequence createDeliveryPackage();
    void resetPosition();
    platform::Sequence reactivate();
    void playSfx(const platform::SoundClip& _sfx);

    // The plate may be dragged and handed over. Down for a moment after each return; customers
    // and the bin stop measuring their distance to it meanwhile.
    inline static bool& canDeliverOrder = HandOverState::canDeliverOrder;

    platform::Vec3 initialPosition;
    platform::ObjectRef trashbin;
    platform::SoundClip trashSfx;
    platform::ObjectRef money3dText;

private:
    void deliverTo(HandOverTaker& customer);
    void throwStackAway();
    void emptyThePlate();
    void setAlpha(float alpha);
    bool overTheBin();

    platform::Vec3 dragPos;  // "_Pos" in the scene data
};

}  // namespace bunstack

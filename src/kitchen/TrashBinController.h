#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"

namespace bunstack {

// The trash bin: opens its door while the plate, or a burnt ingredient being carried, is within
// reach, and tells the plate whether it was let go over the bin.
class TrashBinController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<TrashBinController>& t);

    void create() override;
    void frame() override;
    void checkDistanceToDelivery();
    // 1 shows the open door, anything else the door at rest.
    void updateDoorState(int _state);
    void playSfx(const platform::SoundClip& _sfx);
    platform::Sequence reactivate();

    platform::SoundClip deleteSfx;
    bool canDelete = true;
    platform::ObjectRef deliveryPlate;
    // Door at rest, door open.
    std::vector<platform::Texture> state;
    bool isCloseEnoughToTrashbin = false;
    float myDistance = 0.0f;
};

}  // namespace bunstack

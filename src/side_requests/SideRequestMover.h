#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/FieldTable.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace bunstack {

// The drag behaviour of a side request. For now it carries the side request's data and its look;
// the dragging and the coffee maker come later. Customers show a switched-off copy in their
// bubble, wearing the look after processing.
class SideRequestMover : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<SideRequestMover>& t);

    // The side request's own renderer takes the given look.
    void setMaterial(const platform::Material& material);

    // Set by the dispenser that makes the side request.
    int sideReqID = 0;
    bool needsProcess = false;
    std::string processorTag;
    // Its look before and after processing.
    std::vector<platform::Material> beforeAfterMat;

private:
    bool processFlag = false;
    bool isProcessed = false;
    bool isProcessing = false;
    bool isFinished = false;
    platform::ObjectRef processorMachine;
    platform::ObjectRef target;
    bool canGetDragged = false;
    float minDeliveryDistance = 0.0f;
    platform::Vec3 tmpPos;
    float myDistance = 0.0f;
    platform::Vec3 firstDragPos;  // "_Pos" in the scene data
};

}  // namespace bunstack

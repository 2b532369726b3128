#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/FieldTable.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace bunstack {

// The drag behaviour of an ingredient. For now it carries the ingredient's data; the dragging,
// cooking and discarding come with the kitchen. Customers switch it off on the icons in their
// bubble so that those cannot be dragged.
class ProductMover : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<ProductMover>& t);

    // Set by the dispenser that makes the ingredient.
    int factoryID = 0;
    bool needsProcess = false;
    std::string processorTag;
    // Looks of a raw ingredient: 1 cooked, 2 burnt (0 is its raw look and not read).
    std::vector<platform::Material> beforeAfterMat;
    // Floating text shown when a burnt ingredient goes into the bin.
    platform::ObjectRef money3dText;

private:
    bool processFlag = false;
    bool isProcessed = false;
    bool isOverburned = false;
    bool isProcessing = false;
    platform::ObjectRef target;
    bool canGetDragged = false;
    platform::ObjectRef serverPlate;
    platform::ObjectRef grill;
    platform::ObjectRef trashBin;
    bool isFinished = false;
    float minDeliveryDistance = 0.0f;
    platform::Vec3 tmpPos;
    float myDistance = 0.0f;
    platform::Vec3 firstDragPos;  // "_Pos" in the scene data
};

}  // namespace bunstack

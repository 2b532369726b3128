#include "kitchen/ProductMover.h"

namespace bunstack {

void ProductMover::describe(platform::TypeBuilder<ProductMover>& t) {
    t.name("ProductMover")
        .field("factoryID", &ProductMover::factoryID)
        .field("needsProcess", &ProductMover::needsProcess)
        .field("processFlag", &ProductMover::processFlag)
        .field("isProcessed", &ProductMover::isProcessed)
        .field("isOverburned", &ProductMover::isOverburned)
        .field("isProcessing", &ProductMover::isProcessing)
        .field("processorTag", &ProductMover::processorTag)
        .field("beforeAfterMat", &ProductMover::beforeAfterMat)
        .field("target", &ProductMover::target)
        .field("canGetDragged", &ProductMover::canGetDragged)
        .field("serverPlate", &ProductMover::serverPlate)
        .field("grill", &ProductMover::grill)
        .field("trashBin", &ProductMover::trashBin)
        .field("isFinished", &ProductMover::isFinished)
        .field("minDeliveryDistance", &ProductMover::minDeliveryDistance)
        .field("tmpPos", &ProductMover::tmpPos)
        .field("money3dText", &ProductMover::money3dText)
        .field("myDistance", &ProductMover::myDistance)
        .field("_Pos", &ProductMover::firstDragPos);
}

}  // namespace bunstack

#include "side_requests/SideRequestMover.h"

#include "platform/GameObject.h"

namespace bunstack {

void SideRequestMover::describe(platform::TypeBuilder<SideRequestMover>& t) {
    t.name("SideRequestMover")
        .field("sideReqID", &SideRequestMover::sideReqID)
        .field("needsProcess", &SideRequestMover::needsProcess)
        .field("processFlag", &SideRequestMover::processFlag)
        .field("isProcessed", &SideRequestMover::isProcessed)
        .field("isProcessing", &SideRequestMover::isProcessing)
        .field("isFinished", &SideRequestMover::isFinished)
        .field("processorTag", &SideRequestMover::processorTag)
        .field("beforeAfterMat", &SideRequestMover::beforeAfterMat)
        .field("processorMachine", &SideRequestMover::processorMachine)
        .field("target", &SideRequestMover::target)
        .field("canGetDragged", &SideRequestMover::canGetDragged)
        .field("minDeliveryDistance", &SideRequestMover::minDeliveryDistance)
        .field("tmpPos", &SideRequestMover::tmpPos)
        .field("myDistance", &SideRequestMover::myDistance)
        .field("_Pos", &SideRequestMover::firstDragPos);
}

void SideRequestMover::setMaterial(const platform::Material& material) {
    if (auto& renderer = gameObject().renderer) renderer->setMaterial(material);
}

}  // namespace bunstack

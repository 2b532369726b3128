#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"

namespace bunstack {

class GrillController;

// One ingredient from the moment a dispenser makes it: it follows the finger, is stacked on the
// plate or laid on the grill when let go (else thrown away), cooks and then burns if left on the
// grill, is dragged from the grill to the plate, and burnt, into the bin. Customers switch it off
// on the icons in their bubble so that those cannot be dragged.
class ProductMover : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<ProductMover>& t);

    void firstFrame() override;
    void frame() override;

    // First drag, straight from the dispenser.
    void followInputPosition();
    void checkCorrectPlacement();
    void changeTargetsColor(const platform::ObjectRef& _target);
    // The grill: the drop of a raw ingredient, cooking and burning, the drag to the plate.
    void checkCorrectPlacementOnProcessor();
    platform::Sequence processRawIngredient();
    void manageSecondDrag();
    platform::Sequence followInputTimeIndependent();
    // A burnt ingredient: the drag into the bin.
    void manageDiscard();
    platform::Sequence discardIngredient();

    // Where the n-th ingredient (from 0) sits on a plate at `plate`, and where one sits on a
    // grill at `grill`.
    static platform::Vec3 stackingPosition(const platform::Vec3& plate, int n);
    static platform::Vec3 grillSeat(const platform::Vec3& grill);

    // Set by the dispenser that makes the ingredient.
    int factoryID = 0;
    bool needsProcess = false;
    std::string processorTag;
    // Looks of a raw ingredient: 1 cooked, 2 burnt (0 is its raw look and not read).
    std::vector<platform::Material> beforeAfterMat;
    // Floating text shown when a burnt ingredient goes into the bin.
    platform::ObjectRef money3dText;

private:
    void landOnThePlate();
    void backOnTheGrill();
    void cook();
    void burn();
    void throwAway();
    void wear(std::size_t look);
    // The plate or grill greyed and framed while the ingredient held would land on it.
    void showReach(platform::GameObject* object, bool withinReach);
    GrillController* grillController() const;
    bool targetIs(const platform::ObjectRef& object) const;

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

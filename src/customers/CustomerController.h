#pragma once

#include <string>
#include <vector>

#include "game/HandOverTaker.h"
#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"

namespace bunstack {

class MainGameController;
class ProductManager;

// One customer: on creation it names itself, draws its order, shows it in a speech bubble and
// walks in to its seat; seated, its patience runs down and its face shows its mood; when the
// patience is gone it walks out and gives the seat back. It darkens while a plate, drink or candy
// it would take is held near, checks what it is handed and pays once its whole order is in.
class CustomerController : public HandOverTaker {
public:
    static void describe(platform::TypeBuilder<CustomerController>& t);

    void create() override;
    void frame() override;
    void lateFrame() override;

    // The walk from the door to the seat.
    platform::Sequence goToSeat();
    // Pops `_go` up to `_out` along x, then shrinks it away; `_time` is not used.
    platform::Sequence animate(float _time, platform::ObjectRef _go, float _in, float _out);
    // The patience drain, at the platform's target frame rate.
    platform::Sequence patienceBar();
    void updateCustomerMood();
    void fillCustomerPatience();
    // Walks out to the right and gives the seat back; a second start does nothing.
    platform::Sequence leave();

    // Receipt and payment. The plate, the side requests and the candy call these on a customer
    // whose matching reach flag is up.
    void checkDistanceToDelivery();
    void checkDistanceToCandy();
    void checkDistanceToSideRequest();
    bool withinReachOf(HandOver::Item item) const override;
    void receiveOrder(const std::vector<int>& _getOrder) override;
    void receiveSideRequest(int _ID) override;
    void receiveCandy() override;
    void orderIsCorrect();
    void OrderIsIncorrect();
    // Pays and walks out. A customer pays once, and one who wants a drink pays only for a whole
    // order that was right and arrived in time.
    void settle();
    void playSfx(const platform::SoundClip& clip);

    // Scene data.
    float customerPatience = 30.0f;
    // Index in availableProducts of the product ordered; 0 draws one at creation.
    int customerNeeds = 0;
    platform::ObjectRef positionDummy;
    bool showProductIngredientHelpers = true;
    platform::SoundClip orderIsOkSfx;
    platform::SoundClip orderIsNotOkSfx;
    platform::SoundClip receivedSomethingGoodSfx;
    // Body looks: content, impatient, paid, wrong delivery.
    std::vector<platform::Material> customerMoods;
    // Set by the game controller right after creation.
    int mySeat = 0;
    platform::Vec3 destination;
    // Read by the plate, the candy and the side requests.
    bool isCloseEnoughToDelivery = false;
    bool isCloseEnoughToCandy = false;
    bool isCloseEnoughToSideRequest = false;
    std::vector<platform::ObjectRef> availableProducts;
    // Ingredient templates by ingredient ID - 1, for the icons.
    std::vector<platform::ObjectRef> availableIngredients;
    // Where each icon of the recipe goes, bottom ingredient first.
    std::vector<platform::ObjectRef> helperIngredientDummies;
    std::vector<platform::ObjectRef> availableSideReqs;
    platform::ObjectRef patienceBarFG;
    platform::ObjectRef patienceBarBG;
    platform::ObjectRef requestBubble;
    platform::ObjectRef money3dText;
    float speed = 3.0f;

private:
    void resetState();
    void drawOrder();
    void drawSideRequest();
    void announceOrder();
    void buildOrderPicture();
    void showProductPicture();
    void showSideRequestPicture();
    void learnRecipe();
    void showIngredientIcons();
    void arriveAtSeat();
    void drawnBehindTheSeated(bool behind);
    void giveSeatBack();
    void walkStep(float phase);
    void warn(const std::string& problem);
    MainGameController* mainGame() const;
    platform::GameObject* orderedProduct() const;
    const ProductManager* orderedRecipe() const;
    platform::GameObject* pictureHolder() const;
    platform::Vec3 anchorPosition() const;
    void reachForWhatIsCarried();
    bool earnedPayment() const;
    void noteWholeOrder();

    int moodIndex = 0;
    platform::ObjectRef gameController;
    platform::ObjectRef deliveryPlate;
    std::string customerName;
    int productIngredients = 0;
    std::vector<int> productIngredientsIDs;
    float currentCustomerPatience = 0.0f;
    // The scene's patience, before the relaxed pace stretched it: the speed bonus counts on it.
    float normalPatience = 0.0f;
    // The patience bar's own look, before its last third stripes it.
    platform::Texture patienceLook;
    bool isOnSeat = false;
    int customerSideReq = -1;
    bool sideRequestIsFulfilled = false;
    bool mainOrderIsFulfilled = false;
    bool isOnlyAskingForDrink = false;
    bool patienceBarSliderFlag = false;
    float leaveTime = 0.0f;
    float creationTime = 0.0f;
    // Seconds the first level's guide held this customer's patience for.
    float heldSeconds = 0.0f;
    bool isLeaving = false;
    bool hasPaid = false;
    // Handed a wrong plate or drink at any time.
    bool partWasWrong = false;
    // The frames in which the last part of the order arrived and the patience ran out; -1 until
    // then.
    long wholeOrderFrame = -1;
    long patienceEndFrame = -1;
    platform::Vec3 startingPosition;
    platform::ObjectRef productImage;
    std::vector<platform::ObjectRef> helperIngredients;
    platform::ObjectRef sideReq;
    float timeVariance = 0.0f;
    float distanceToDelivery = 0.0f;
    float frameDistanceToDelivery = 0.0f;
    float distanceToCandy = 0.0f;
    platform::ObjectRef deliveryCandy;
    float distanceToSideRequest = 0.0f;
    float frameDistanceToSideRequest = 0.0f;
    platform::ObjectRef deliverySideRequest;
};

}  // namespace bunstack

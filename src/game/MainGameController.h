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

// A career level: its number, the seconds its clock gives (at the pace it is played) and its
// prize.
struct PlayedLevel {
    int id = 0;
    int seconds = 0;
    int prize = 0;
};

// One game in the game scene: set-up from the saved mode, the seats at the counter, customers
// coming in, the clock, the money texts, winning and losing. Its statics are what the whole game
// scene shares; they outlive the scene and each set-up resets the ones a new game needs fresh.
class MainGameController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<MainGameController>& t);

    void create() override;
    void frame() override;

    // Set-up, on creation.
    void Init();
    // Rebuilds the free-seat list; -1 when a seat is free, 0 when none is.
    int monitorAvailableSeats();
    void createCustomer(int _seatIndex);
    // One guided customer: seats a customer made from `look` on the seat, as the door's cadence
    // would, if the seat is free.
    void bringCustomer(const platform::ObjectRef& look, int _seatIndex);
    // Gives the spawn permission back after `delay` seconds.
    platform::Sequence reactiveCustomerCreation();
    // Seconds of play the win took (what it saves as the level's time); 0 before a win.
    float secondsToWin() const { return winSeconds; }

    void manageClock();
    void manageGuiTexts();
    // Ends a career game as won or lost; a new one is started on every frame of a running game.
    platform::Sequence checkGameWinState();
    void saveCareerProgress();
    void playNormalSfx(const platform::SoundClip& clip);

    // Scene data.
    int freeplayGoalBallance = 10000;
    std::vector<platform::ObjectRef> customers;
    // One flag per seat, true while the seat is free. Customers give their seat back here.
    std::vector<bool> availableSeatForCustomers;
    std::vector<platform::Vec3> seatPositions;
    // Shop upgrades: item i is shown when shop item i + 1 is owned.
    std::vector<platform::ObjectRef> additionalItems;
    // The upgrades on sale (ShopUpgrade templates): each owned one adds its tip to every payment.
    std::vector<platform::ObjectRef> shopUpgrades;
    platform::ObjectRef endGamePlane;
    platform::ObjectRef endGameStatus;
    // Won picture, then lost picture.
    std::vector<platform::Texture> endGameTextures;
    platform::ObjectRef nextButton;
    platform::ObjectRef moneyText;
    platform::ObjectRef missionText;
    platform::ObjectRef timeText;
    platform::SoundClip timeEndSfx;
    platform::SoundClip winSfx;
    platform::SoundClip loseSfx;

    // ---- The round's shared state ----
    // Statics outlive the scene. Set-up (Init) resets the plate's queue, the money made and the
    // finish flag for every new game, and sets the mode, goal, clock and candy switch from the
    // store; nothing else resets them. Other behaviours change them only through the operations
    // below, so a search for one name finds every change.

    // Never written: kept for the scene data's sake.
    inline static int staticFreeplayGoalBallance = 0;
    // Set-up only: freeplay always, career as the level says.
    inline static bool canUseCandy = false;
    // Set-up only: "CAREER" or "FREEPLAY" from the store.
    inline static std::string gameMode;
    // Set-up only: the player's relaxed pace from the store (longer patience, a longer clock).
    inline static bool relaxedPace = false;
    // Whole seconds: played in freeplay, left in career. Set-up (freeplay: 0), then the clock.
    inline static int gameTime = 0;
    // Set-up only: the goal of this game.
    inline static int requiredBalance = 0;
    // Never reset: what throwing something into the bin costs.
    inline static int globalTrashLoss = 15;
    // The serving plate: its ingredient IDs in stacking order, their count and the full flag.
    // Reset by set-up; the controller sets the full flag each frame from the count.
    inline static bool deliveryQueueIsFull = false;
    inline static int deliveryQueueItems = 0;
    inline static std::vector<int> deliveryQueueItemsContent;
    // Reset by set-up; payments earn it, the bin and candy spend it.
    inline static int totalMoneyMade = 0;
    // Reset by set-up; set by the win check when a career game ends.
    inline static bool gameIsFinished = false;
    // Set-up: 0 and the plate's capacity.
    inline static int slotState = 0;
    inline static int maxSlotState = 0;
    // The career level being played, as the map picked it, also when the store could not save
    // the pick: the start card, the guide and the end panel read it here, never from the store.
    // Set-up sets it; all 0 outside a career game.
    inline static PlayedLevel playedLevel;
    // The start card is up: the game has not begun, and the back key leaves instead of pausing.
    inline static bool waitsForStart = false;
    // The first level's guide is showing the player a step: the clock and every customer's
    // patience wait for it, while the kitchen goes on.
    inline static bool guideHoldsTime = false;
    // The first level's guide brings its own first customer: the door waits until it is done.
    inline static bool doorHeld = false;

    // Money made in this game goes up by a payment, down by a cost; both stop at the int range.
    static void earnMoney(int amount);
    static void spendMoney(int amount);
    // An ingredient landed on the plate: its ID goes on the queue, the count with it.
    static void stackIngredient(int ingredientID);
    // The plate was handed over or thrown away: nothing on it any more.
    static void emptyDeliveryQueue();
    // What the first level's guide asks of the game: the clock and every customer's patience
    // held while it shows a step, and the door held while it brings its own first customer.
    static void holdTheClock(bool held);
    static void holdTheDoor(bool held);

private:
    void waitForTheDoor();
    platform::Sequence openTheDoor();
    void announceTheLoss();
    void winTheGame();
    void saveTheWin();
    void resetSharedState();
    void showBoughtUpgrades();
    void loadGameMode();
    bool canSeatCustomers() const;
    double secondsSinceSceneLoad() const;
    void showText(const platform::ObjectRef& holder, const std::string& text) const;
    void showEndPanel(std::size_t picture);
    void seatCustomer(const platform::ObjectRef& look, int _seatIndex, const std::string& which);

    int availableTime = 0;
    std::string remainingTime;
    int seconds = 0;
    int minutes = 0;
    int delay = 0;
    bool canCreateNewCustomer = false;
    bool doorWaitStarted = false;
    std::vector<int> freeSeatIndex;
    // Game time the guide has held the clock for.
    double heldSeconds = 0.0;
    float winSeconds = 0.0f;
};

}  // namespace bunstack

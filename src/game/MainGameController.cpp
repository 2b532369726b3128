/*
 * Runs one game from set-up to its end. Init clears the state, loads the mode's goal and clock,
 * and leaves the door shut. From then on frame does the work in a fixed order: door wait, held
 * time, plate queue, clock, texts, end check, next customer. Longer waits (the door, the gap
 * between customers, the late lose sound) run as sequences beside the frames and report back
 * through flags such as canCreateNewCustomer. Once gameIsFinished is up, frame stops the clock,
 * the end check and new customers.
 */
#include "game/MainGameController.h"

#include <cmath>
#include <optional>

#include "game/CareerProgress.h"
#include "game/LevelBests.h"
#include "game/NextGame.h"
#include "game/PlaySettings.h"
#include "game/PrefsKeys.h"
#include "game/ShopUpgrade.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GameTime.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Saturating.h"

namespace bunstack {

namespace keys = prefs_keys;
using platform::FieldProblem;

namespace {

// Customers are the next subsystem up: the controller knows them by their declared names only.
constexpr const char* kCustomerBehaviour = "CustomerController";

constexpr int kTargetFrameRate = 50;
// Copied into maxSlotState by resetSharedState; frame calls the queue full once the count reaches
// it.
constexpr int kPlateCapacity = 6;
// Init copies this into delay, so a delay given by the scene does not last past set-up.
constexpr int kSecondsBetweenCustomers = 11;
constexpr double kSecondsBeforeDoorOpens = 2.0;
constexpr double kSecondsBeforeLoseSound = 2.0;
// Customers come in at the left, turned to face the room.
const platform::Vec3 kDoorPosition{-11.0f, 0.8f, 0.2f};
const platform::Vec3 kDoorRotation{0.0f, 180.0f, 0.0f};
// They walk out at this x; a seat must lie between the door and the way out.
constexpr float kWayOutX = 10.0f;
// Positions in endGameTextures, which is why bothEndPictures asks for at least two entries.
constexpr std::size_t kWonPicture = 0;
constexpr std::size_t kLostPicture = 1;

// At least two digits; a minus sign goes in front of them (-1 reads -01).
std::string twoDigits(int value) {
    // Built front to back: GCC 12 at -O3 sees an overlap in an insert at the front that is not
    // there. The magnitude is wide enough for the lowest int.
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    // For -1 the magnitude is 1, so the text grows as "-", "-0", "-01"; 75 gives "75" and 120
    // keeps its three digits.
    std::string text = value < 0 ? "-" : "";
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
}

std::string money(int amount) {
    // The sign of a negative amount follows the dollar: -15 reads $-15.
    std::string text = "$";
    text += std::to_string(amount);
    return text;
}

// Reports the first problem only, or nothing when each template can be used. seatCustomer meets
// the same lack of a CustomerController at run time, where it logs and gives the seat back.
std::optional<FieldProblem> customersCanCome(const MainGameController& c) {
    if (c.customers.empty()) {
        return FieldProblem{"customers", "needs at least one customer template"};
    }
    for (std::size_t i = 0; i < c.customers.size(); ++i) {
        const platform::GameObject* look = c.customers[i].get();
        const std::string entry = "entry " + std::to_string(i);
        if (!look) return FieldProblem{"customers", entry + " is empty"};
        if (!look->behaviourNamed(kCustomerBehaviour)) {
            return FieldProblem{"customers",
                                entry + " (\"" + look->name + "\") has no CustomerController"};
        }
    }
    return std::nullopt;
}

std::optional<FieldProblem> everySeatHasAPlace(const MainGameController& c) {
    const std::size_t seats = c.availableSeatForCustomers.size();
    if (seats == 0) return FieldProblem{"availableSeatForCustomers", "needs at least one seat"};
    // More places than seats are allowed; the extra ones are neither checked below nor used, as
    // seats are counted by availableSeatForCustomers.
    if (c.seatPositions.size() < seats) {
        return FieldProblem{"seatPositions", "has places for " +
                                                 std::to_string(c.seatPositions.size()) + " of " +
                                                 std::to_string(seats) + " seats"};
    }
    for (std::size_t i = 0; i < seats; ++i) {
        const float x = c.seatPositions[i].x;
        // Written as a negated "inside" test so that a NaN, which fails both comparisons, is
        // refused too. The ends are shut out: -11 and 10 themselves are no seats.
        if (!(x > kDoorPosition.x && x < kWayOutX)) {
            return FieldProblem{"seatPositions",
                                "seat " + std::to_string(i) +
                                    " must lie between the door (x = -11) and the way out "
                                    "(x = 10)"};
        }
    }
    return std::nullopt;
}

std::optional<FieldProblem> bothEndPictures(const MainGameController& c) {
    if (c.endGameTextures.size() < 2) {
        return FieldProblem{"endGameTextures", "needs the won picture and the lost picture"};
    }
    return std::nullopt;
}

}  // namespace

// Ties each member to the name it is known by in data. The strings must keep their exact spelling,
// freeplayGoalBallance included, or data using the old name no longer finds its member. The checks
// at the end guard what the code below indexes or relies on.
void MainGameController::describe(platform::TypeBuilder<MainGameController>& t) {
    t.name("MainGameController")
        .field("freeplayGoalBallance", &MainGameController::freeplayGoalBallance)
        .field("availableTime", &MainGameController::availableTime)
        .required("customers", &MainGameController::customers)
        .required("availableSeatForCustomers", &MainGameController::availableSeatForCustomers)
        .required("seatPositions", &MainGameController::seatPositions)
        .required("additionalItems", &MainGameController::additionalItems)
        .required("shopUpgrades", &MainGameController::shopUpgrades)
        .required("endGamePlane", &MainGameController::endGamePlane)
        .required("endGameStatus", &MainGameController::endGameStatus)
        .required("endGameTextures", &MainGameController::endGameTextures)
        .required("nextButton", &MainGameController::nextButton)
        .field("remainingTime", &MainGameController::remainingTime)
        .field("seconds", &MainGameController::seconds)
        .field("minutes", &MainGameController::minutes)
        .field("delay", &MainGameController::delay)
        .field("canCreateNewCustomer", &MainGameController::canCreateNewCustomer)
        .required("moneyText", &MainGameController::moneyText)
        .required("missionText", &MainGameController::missionText)
        .required("timeText", &MainGameController::timeText)
        .required("timeEndSfx", &MainGameController::timeEndSfx)
        .required("winSfx", &MainGameController::winSfx)
        .required("loseSfx", &MainGameController::loseSfx)
        .field("freeSeatIndex", &MainGameController::freeSeatIndex)
        .check([](const MainGameController& c) -> std::optional<FieldProblem> {
            if (c.freeplayGoalBallance < 0) {
                return FieldProblem{"freeplayGoalBallance", "must not be negative"};
            }
            return std::nullopt;
        })
        .check([](const MainGameController& c) {
            return ShopUpgrade::checkList("shopUpgrades", c.shopUpgrades, c.additionalItems.size());
        })
        .check(customersCanCome)
        .check(everySeatHasAPlace)
        .check(bothEndPictures);
}

// ---- set-up ----

void MainGameController::create() {
    // A restart from a paused game (the R key) comes here with all sound still muted.
    engine().sound().setGlobalVolume(1.0f);
    Init();
}

void MainGameController::Init() {
    // The customers' patience runs down at this rate.
    time().setTargetFrameRate(kTargetFrameRate);
    // Clears what an earlier game may have left, before the mode is loaded and the first frame
    // runs.
    resetSharedState();
    // Stays hidden unless winTheGame shows it.
    if (auto* button = nextButton.get()) button->setActive(false);
    seconds = 0;
    minutes = 0;
    // This and doorWaitStarted go down together: the first keeps frame from seating anyone, the
    // second lets waitForTheDoor start its wait anew.
    canCreateNewCustomer = false;
    doorWaitStarted = false;
    delay = kSecondsBetweenCustomers;
    // Keeps the number of seats and marks each one free, whatever the list held before.
    availableSeatForCustomers.assign(availableSeatForCustomers.size(), true);
    showBoughtUpgrades();
    loadGameMode();
    // This only logs. The game still runs, and frame asks canSeatCustomers again before it seats
    // anyone.
    if (!canSeatCustomers()) {
        log().write(gameObject().name + ": no customer can come: " +
                    (customers.empty() ? std::string("the customers list is empty")
                                       : "seatPositions has fewer entries than there are seats"));
    }
}

void MainGameController::earnMoney(int amount) {
    // Saturating, because a plain signed sum past the int range would be undefined behaviour.
    totalMoneyMade = platform::saturatingAdd(totalMoneyMade, amount);
}

void MainGameController::spendMoney(int amount) {
    totalMoneyMade = platform::saturatingSub(totalMoneyMade, amount);
}

// The count and the list of IDs must grow together. IDs are appended, so the list keeps the order
// of stacking. The full flag is not touched here; frame works it out from the count.
void MainGameController::stackIngredient(int ingredientID) {
    deliveryQueueItems = platform::saturatingAdd(deliveryQueueItems, 1);
    deliveryQueueItemsContent.push_back(ingredientID);
}

void MainGameController::emptyDeliveryQueue() {
    deliveryQueueItems = 0;
    // Lowered here at once, so nobody has to wait for the next frame to see room on the plate.
    deliveryQueueIsFull = false;
    deliveryQueueItemsContent.clear();
}

void MainGameController::holdTheClock(bool held) {
    // While this is up, frame adds its steps to heldSeconds, which secondsSinceSceneLoad takes off
    // again.
    guideHoldsTime = held;
}

void MainGameController::holdTheDoor(bool held) {
    // Stops only the customers that frame sends by itself; bringCustomer does not look at this
    // flag.
    doorHeld = held;
}

void MainGameController::resetSharedState() {
    slotState = 0;
    maxSlotState = kPlateCapacity;
    deliveryQueueIsFull = false;
    deliveryQueueItems = 0;
    deliveryQueueItemsContent.clear();
    totalMoneyMade = 0;
    gameIsFinished = false;
    waitsForStart = false;
    guideHoldsTime = false;
    doorHeld = false;
    // Must start at zero with the new scene's clock: seconds left over would be subtracted from a
    // game that never held them.
    heldSeconds = 0.0;
    winSeconds = 0.0f;
}

void MainGameController::showBoughtUpgrades() {
    for (std::size_t i = 0; i < additionalItems.size(); ++i) {
        platform::GameObject* upgrade = additionalItems[i].get();
        if (!upgrade) continue;
        // The list counts from 0 and the shop's keys from 1, so entry 0 is shown by
        // shopItemKey(1). Reordering additionalItems would therefore swap which purchase shows
        // which object.
        const int owned = prefs().getInt(keys::shopItemKey(static_cast<int>(i) + 1));
        upgrade->setActive(owned == 1);
    }
}

void MainGameController::loadGameMode() {
    const platform::PrefsStore& store = prefs();
    // Read before the mode, since the career branch passes it to careerSeconds and saveTheWin
    // records it.
    relaxedPace = PlaySettings::relaxed(store);
    gameMode = NextGame::hasKey(store, keys::kGameMode)
                   ? NextGame::getString(store, keys::kGameMode)
                   : std::string(keys::kModeFreeplay);
    // Emptied first, so that only a career game carries a level and a prize.
    playedLevel = {};
    if (gameMode == keys::kModeFreeplay) {
        requiredBalance = freeplayGoalBallance;
        gameTime = 0;
        canUseCandy = true;
    } else if (gameMode == keys::kModeCareer) {
        requiredBalance = NextGame::getInt(store, keys::kCareerGoalBalance);
        // The clock runs on what careerSeconds returns, not on the stored number itself.
        availableTime = PlaySettings::careerSeconds(
            NextGame::getInt(store, keys::kCareerAvailableTime), relaxedPace);
        canUseCandy = NextGame::getInt(store, keys::kCanUseCandy) == 1;
        // A copy of the level's ID, time and prize taken at the start. saveTheWin pays and records
        // from it, so a change to the stored choice during play does not alter this win.
        playedLevel = {NextGame::getInt(store, keys::kCareerLevelId), availableTime,
                       NextGame::getInt(store, keys::kCareerPrize)};
    }
    // Any other mode text leaves the goal, the clock and the candy as they were.
}

// The door's wait is game time from the game's first running frame: at once without a start
// card, else the frame after its tap, so a player who reads the card meets customers when one
// who did not would.
void MainGameController::waitForTheDoor() {
    // A step of zero is not a running frame, so the wait does not begin on it. doorWaitStarted
    // keeps later frames from starting a second wait.
    if (doorWaitStarted || waitsForStart || !(time().deltaTimeExact() > 0.0)) return;
    doorWaitStarted = true;
    startSequence(openTheDoor());
}

platform::Sequence MainGameController::openTheDoor() {
    co_await platform::waitSeconds(kSecondsBeforeDoorOpens);
    // The same flag that createCustomer lowers and reactiveCustomerCreation raises; this is its
    // first raise of the game.
    canCreateNewCustomer = true;
}

// ---- every frame ----

void MainGameController::frame() {
    waitForTheDoor();
    // Added before the clock is read. On a held frame the scene's time and heldSeconds grow by the
    // same step, so the difference, and with it the clock, stands still.
    if (guideHoldsTime) heldSeconds += time().deltaTimeExact();
    deliveryQueueIsFull = deliveryQueueItems >= maxSlotState;
    if (!gameIsFinished) {
        // The clock goes first because loadGameMode sets no gameTime for a career; an end check
        // before it would judge an old value and could call a loss.
        manageClock();
        manageGuiTexts();
        startSequence(checkGameWinState());
    }
    // monitorAvailableSeats comes last in the test and must run just before the pick, as it
    // rebuilds the freeSeatIndex list used below.
    if (canCreateNewCustomer && !doorHeld && !gameIsFinished && canSeatCustomers() &&
        monitorAvailableSeats() != 0) {
        // The pick is a position in the free list, not a seat: with seats 1 and 3 free the list is
        // {1, 3}, and a pick of 1 means seat 3.
        const int pick = random().range(0, static_cast<int>(freeSeatIndex.size()));
        createCustomer(freeSeatIndex[static_cast<std::size_t>(pick)]);
    }
}

// ---- seats and customers ----

bool MainGameController::canSeatCustomers() const {
    // Needs a template to copy and a place for each seat, so a seat picked from the free list can
    // be used as an index into seatPositions.
    return !customers.empty() && seatPositions.size() >= availableSeatForCustomers.size();
}

int MainGameController::monitorAvailableSeats() {
    freeSeatIndex.clear();
    for (std::size_t i = 0; i < availableSeatForCustomers.size(); ++i) {
        if (availableSeatForCustomers[i]) freeSeatIndex.push_back(static_cast<int>(i));
    }
    // Not a count: 0 means that no seat is free, -1 that at least one is. The seats themselves are
    // left in freeSeatIndex.
    return freeSeatIndex.empty() ? 0 : -1;
}

void MainGameController::createCustomer(int _seatIndex) {
    const auto seat = static_cast<std::size_t>(_seatIndex);
    if (customers.empty() || _seatIndex < 0 || seat >= availableSeatForCustomers.size() ||
        seat >= seatPositions.size()) {
        return;
    }
    // Lowered and timed before the customer is made. If the template then yields nobody, the next
    // try still waits out the delay instead of coming on each frame.
    canCreateNewCustomer = false;
    startSequence(reactiveCustomerCreation());
    const int look = random().range(0, static_cast<int>(customers.size()));
    seatCustomer(customers[static_cast<std::size_t>(look)], _seatIndex, std::to_string(look));
}

// Seats a chosen look at a chosen seat, outside the timed flow: canCreateNewCustomer and the delay
// are left alone. A seat that is taken or does not exist makes this do nothing.
void MainGameController::bringCustomer(const platform::ObjectRef& look, int _seatIndex) {
    const auto seat = static_cast<std::size_t>(_seatIndex);
    if (_seatIndex < 0 || seat >= availableSeatForCustomers.size() ||
        !availableSeatForCustomers[seat]) {
        return;
    }
    // Used only in the log line if no customer comes of it; createCustomer passes the template's
    // number instead.
    std::string which = "(none)";
    if (look) {
        which = "\"";
        which += look->name;
        which += "\"";
    }
    seatCustomer(look, _seatIndex, which);
}

// The shared last step of createCustomer and bringCustomer. It does not test whether the seat is
// free; both callers have settled that, one through the free list and one by its own check.
void MainGameController::seatCustomer(const platform::ObjectRef& look, int _seatIndex,
                                      const std::string& which) {
    const auto seat = static_cast<std::size_t>(_seatIndex);
    if (_seatIndex < 0 || seat >= availableSeatForCustomers.size() ||
        seat >= seatPositions.size()) {
        return;
    }
    const platform::Vec3 seatPosition = seatPositions[seat];
    // Taken before the customer is made; the failure branch below has to undo it, or the seat
    // would stay blocked with nobody on it.
    availableSeatForCustomers[seat] = false;

    platform::GameObject* customer = instantiate(look, kDoorPosition, kDoorRotation);
    platform::Behaviour* controller =
        customer ? customer->behaviourNamed(kCustomerBehaviour) : nullptr;
    if (!controller) {
        // Nobody to sit there after all: keep the seat free.
        log().write(gameObject().name + ": customer template " + which +
                    " made no customer; seat " + std::to_string(_seatIndex) + " stays free");
        destroy(customer);
        availableSeatForCustomers[seat] = true;
        return;
    }
    // Each writeField returns a text that is empty when it worked, so joining the two reports
    // either failure. A failure here is only logged: the customer remains and the seat stays
    // taken.
    const std::string seatProblem =
        platform::writeField(*controller, "mySeat", _seatIndex) +
        platform::writeField(*controller, "destination",
                             {seatPosition.x, seatPosition.y, seatPosition.z});
    if (!seatProblem.empty()) log().write(gameObject().name + ": " + seatProblem);
}

platform::Sequence MainGameController::reactiveCustomerCreation() {
    co_await platform::waitSeconds(delay);
    canCreateNewCustomer = true;
}

// ---- clock and texts ----

double MainGameController::secondsSinceSceneLoad() const {
    // Summed frame steps drift by a few ulps; the clock counts whole seconds of what the player
    // saw, so read it to the microsecond. What the guide held does not count.
    return std::round(time().timeSinceSceneLoadExact() * 1e6) / 1e6 -
           std::round(heldSeconds * 1e6) / 1e6;
}

void MainGameController::manageClock() {
    if (gameIsFinished) return;
    const double t = secondsSinceSceneLoad();
    double shown = 0.0;
    if (gameMode == keys::kModeFreeplay) {
        // Freeplay counts up. At 75.2 seconds gameTime is cut to 75, while the shown value is
        // rounded up to 76 and reads 01 : 16.
        gameTime = static_cast<int>(t);
        shown = std::ceil(t);
    } else if (gameMode == keys::kModeCareer) {
        // A career counts down. With 90 seconds to play and 30.25 gone, 59.75 are left: gameTime
        // is 59 and the clock reads 01 : 00.
        const double left = availableTime - t;
        gameTime = static_cast<int>(left);
        shown = std::ceil(left);
    } else {
        // An unknown mode has no clock, so the last texts and gameTime stay as they are.
        return;
    }
    const int v = static_cast<int>(shown);
    seconds = v % 60;
    minutes = v / 60;
    remainingTime = twoDigits(minutes) + " : " + twoDigits(seconds);
    showText(timeText, remainingTime);
}

void MainGameController::manageGuiTexts() {
    showText(moneyText, money(totalMoneyMade));
    showText(missionText, money(requiredBalance));
}

void MainGameController::showText(const platform::ObjectRef& holder,
                                  const std::string& text) const {
    platform::GameObject* o = holder.get();
    // A holder without an object or a text part is passed over silently.
    if (o && o->text) o->text->text = text;
}

// ---- the end of a game ----

platform::Sequence MainGameController::checkGameWinState() {
    // A check that begins after the game has ended must not end it again.
    if (gameIsFinished) co_return;
    const bool career = gameMode == keys::kModeCareer;
    // Meeting the goal exactly is enough: $200 made against a goal of $200 counts.
    const bool goalReached = totalMoneyMade >= requiredBalance;
    if (career && gameTime <= 0 && !goalReached) {
        // This raises gameIsFinished before the wait below, so the frames that pass during those
        // two seconds start no second loss.
        announceTheLoss();
        co_await platform::waitSeconds(kSecondsBeforeLoseSound);
        playNormalSfx(loseSfx);
    } else if (career && goalReached) {
        // Also when the goal is reached on the very frame the last second runs out: the money
        // was made in time, and the game must not run on with the clock below zero.
        winTheGame();
    } else if (gameMode == keys::kModeFreeplay && goalReached) {
        log().write("Wow, You beat the goal in freeplay mode. But You can continue... :)");
        playNormalSfx(winSfx);
    }
}

void MainGameController::announceTheLoss() {
    log().write("Time is up! You have failed :(");
    gameIsFinished = true;
    showEndPanel(kLostPicture);
    // The first of two sounds; checkGameWinState plays loseSfx after its wait.
    playNormalSfx(timeEndSfx);
}

void MainGameController::winTheGame() {
    // The win is written before the panel and the button appear, so the player is shown it only
    // after the save was made.
    saveTheWin();
    log().write("Wow, You beat the level! :)");
    gameIsFinished = true;
    showEndPanel(kWonPicture);
    playNormalSfx(winSfx);
    if (auto* button = nextButton.get()) button->setActive(true);
}

// Progress, prize, time and bests are one event: a crash or a failed write keeps all or none of
// them.
// A level the career does not have gets its prize but no progress and no time.
void MainGameController::saveTheWin() {
    platform::PrefsStore& store = prefs();
    const int level = playedLevel.id;
    // The seconds played without those the guide held, not the seconds left; the time left goes to
    // LevelBests further down.
    winSeconds = static_cast<float>(secondsSinceSceneLoad());
    if (!CareerProgress::isLevel(level)) {
        log().write(std::string(keys::kCareerLevelId) + " " + std::to_string(level) +
                    " is not a career level (1-" + std::to_string(CareerProgress::kLevels) +
                    "); the win's progress and time are not saved");
    }
    store.writeTogether([&] {
        // Called inside the group so that its own write to the store belongs to the same event as
        // the prize.
        saveCareerProgress();
        store.addInt(keys::kPlayerMoney, playedLevel.prize);
        if (CareerProgress::isLevel(level)) {
            store.setFloat(keys::levelTimeKey(level), winSeconds);
            // The map's sign says the last win was relaxed; a level never won so has no key.
            const std::string relaxedKey = keys::levelRelaxedKey(level);
            // A relaxed win writes 1; a later win at normal pace finds the key and turns it to 0.
            if (relaxedPace || store.hasKey(relaxedKey))
                store.setInt(relaxedKey, relaxedPace ? 1 : 0);
            // The time left as the clock shows it on the winning frame.
            LevelBests::keepWin(store, log(), level, totalMoneyMade, minutes * 60 + seconds);
        }
    });
}

// Serves both endings. Each missing piece is skipped by itself, so without a status renderer the
// panel still opens.
void MainGameController::showEndPanel(std::size_t picture) {
    if (auto* panel = endGamePlane.get()) panel->setActive(true);
    platform::GameObject* status = endGameStatus.get();
    if (status && status->renderer && picture < endGameTextures.size()) {
        status->renderer->material.mainTexture = endGameTextures[picture];
    }
}

void MainGameController::saveCareerProgress() {
    const int level = playedLevel.id;
    if (!CareerProgress::isLevel(level)) return;
    const int advance = CareerProgress::advance(prefs(), log());
    // A win moves progress by one step at most: from 3, winning level 4 stores 4, and winning
    // level 2 again changes nothing. As level is at most kLevels, the stored value cannot pass it.
    if (advance < level) prefs().setInt(keys::kUserLevelAdvance, advance + 1);
}

void MainGameController::playNormalSfx(const platform::SoundClip& clip) {
    // An object without a sound source stays silent.
    if (auto& source = gameObject().sound) source->playUnlessPlaying(clip);
}

}  // namespace bunstack

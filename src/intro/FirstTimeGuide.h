#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/ObjectRef.h"
#include "platform/TapDelivery.h"

namespace bunstack {

// Teaches a first-time player at the counter. The first career level, played for the first
// time, is a guided game: the guide brings one customer with an order that needs the grill and
// a hand shows each step where it happens, while the clock and the patience wait for the player.
// Later, in whichever game they first happen, it shows once each: the first drink, the first
// coffee, candy for a customer turning impatient and the bin for a burnt patty. Each lesson is
// kept in the store once shown; the skip button ends the one showing.
class FirstTimeGuide : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<FirstTimeGuide>& t);

    void create() override;
    void frame() override;

    void skip();

    // Scene data.
    // The first customer of the guided game: its order is fixed in the template.
    platform::ObjectRef guidedCustomer;
    int guidedSeat = 1;
    platform::ObjectRef hand;
    platform::ObjectRef caption;
    platform::ObjectRef captionText;
    platform::ObjectRef skipButton;
    // One stroke of the hand from where a step starts to where it ends.
    float strokeSeconds = 1.4f;
    // How long the last word of the guided game stays up.
    float wellDoneSeconds = 3.0f;

    // What the guide shows now, by step name ("" for nothing), for the tests and the bot.
    std::string step;

    struct Shown {
        std::string name;
        std::string_view line;  // its key in the language tables
        std::vector<std::string> values;
        platform::GameObject* from = nullptr;
        platform::GameObject* to = nullptr;
        bool holdsTime = false;
    };
    // Shows a step: its caption (the back grown to a longer line), the hand and the skip button.
    void show(const Shown& shown);

private:
    enum class Lesson { None, Drink, Coffee, Candy, Bin };

    Shown guidedStep();
    Shown kitchenStep(platform::GameObject& customer);
    Shown pattyStep(platform::GameObject& dispenser);
    Shown lessonStep();
    bool startLesson();
    Shown drinkStep(platform::GameObject& customer);
    bool lessonOver() const;
    void endLesson();
    void endGuidedGame(bool served, bool skipped);
    void moveTheHand(const Shown& shown);
    void fitTheCaption();
    void hideAll();
    bool skipTapped();
    bool lessonWanted(Lesson lesson) const;
    void markShown(Lesson lesson);

    bool guiding = false;
    bool brought = false;
    platform::ObjectRef customer;
    double wellDoneLeft = 0.0;
    Lesson lesson = Lesson::None;
    platform::ObjectRef pupil;  // the customer the lesson is about
    std::string lastStep;
    double strokeTime = 0.0;
    platform::TapDelivery::Press skipPress{
        {.on = platform::TapDelivery::On::Lift, .mouseOnly = true}};
    float captionBackWidth_ = 0.0f;  // as the scene made it; 0 until the first caption
};

}  // namespace bunstack

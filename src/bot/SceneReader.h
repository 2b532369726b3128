#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace platform {
class Behaviour;
class Engine;
class GameObject;
}  // namespace platform

namespace bunstack::bot {

// A customer as the player sees it: where it sits, what its bubble asks for, how its patience
// bar stands and whether it is walking out.
struct SeenCustomer {
    std::string name;
    platform::Vec3 position;
    bool seated = false;
    bool leaving = false;
    bool paid = false;
    bool wantsBurger = false;  // a burger still to come
    std::vector<int> recipe;   // ingredient IDs, bottom first
    int drink = 0;             // drink ID still to come, 0 for none
    float patience = 0.0f;     // seconds left
    float fullPatience = 1.0f;
};

// The kitchen as it stands on screen.
struct SeenKitchen {
    std::vector<SeenCustomer> customers;
    std::vector<int> plate;   // ingredient IDs stacked on the plate, bottom first
    bool plateReady = false;  // the plate can be picked up
    platform::Vec3 platePosition;
    platform::Vec3 grillPosition;
    bool grillEmpty = true;
    bool grillCooked = false;
    bool grillBurnt = false;
    platform::GameObject* grilled = nullptr;  // what lies on the grill
    platform::Vec3 binPosition;
    bool coffeeMakerThere = false;
    platform::Vec3 coffeeMakerPosition;
    bool coffeeBrewing = false;
    platform::GameObject* brewedCup = nullptr;  // a full cup waiting on the machine
    bool candyThere = false;
    int candies = 0;
    platform::Vec3 candyJarPosition;
    bool finished = false;
    bool won = false;
    int money = 0;
    int clock = 0;  // whole seconds: played in freeplay, left in career
    std::string moneyText;
    std::string clockText;
};

// Reads what the screen shows from the live objects. It only reads: nothing here changes the game.
class SceneReader {
public:
    explicit SceneReader(platform::Engine& engine) : engine_(engine) {}

    SeenKitchen kitchen() const;
    // The dispenser that gives ingredient `id`, or the drink dispenser of drink `id`.
    platform::GameObject* ingredientDispenser(int id) const;
    platform::GameObject* drinkDispenser(int id) const;
    // True when the dispenser can hand out the next one.
    bool dispenserReady(const platform::GameObject& dispenser) const;
    // The drink ID that needs brewing, 0 when none does.
    int brewedDrink() const;
    platform::GameObject* named(std::string_view name) const;
    bool visible(const platform::GameObject* object) const;

    // A declared field of a behaviour as the scene data writes it (null when not declared).
    static nlohmann::json field(const platform::Behaviour& behaviour, std::string_view name);
    // A declared field read as a bool, an int, a float or a list of ints. A field the class does
    // not declare, or of another kind, reads as T{} and becomes the reader's problem: the bot
    // stops on it and says so, rather than playing on a guess.
    template <class T>
    T declared(const platform::Behaviour& behaviour, std::string_view name) const;
    // The first field that could not be read, "" while every read went right.
    const std::string& problem() const { return problem_; }

private:
    SeenCustomer customer(platform::GameObject& object) const;
    void readGrill(SeenKitchen& seen) const;
    void readCoffeeMaker(SeenKitchen& seen) const;
    void readCandy(SeenKitchen& seen) const;
    void readGame(SeenKitchen& seen) const;

    platform::Engine& engine_;
    mutable std::string problem_;
};

}  // namespace bunstack::bot

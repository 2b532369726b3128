#pragma once

#include <string>
#include <vector>

#include "game/HandOverState.h"
#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"
#include "platform/Components.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"

namespace bunstack {

// An ingredient dispenser on the kitchen counter: a press on it makes one ingredient that
// follows the finger. It rests a second after each one, makes nothing while something is in the
// hand, and no ready-to-stack ingredient while the plate is full. Dispensers also let go of the
// hand flag once the finger lifts.
class IngredientsController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<IngredientsController>& t);

    void create() override;
    void frame() override;
    void managePlayerDrag();
    void createIngredient();
    void createRawIngredient();
    platform::Sequence reactivate();
    void playSfx(const platform::SoundClip& _sfx);

    // Ingredient templates; ingredient ID k is at index k - 1.
    std::vector<platform::ObjectRef> ingredientsArray;
    // The ingredient ID this dispenser makes, from 1.
    int factoryID = 0;
    // Makes raw ingredients, to be cooked on the grill first.
    bool needsProcess = false;
    std::string processorTag;
    float delayTime = 1.0f;
    bool canCreate = true;
    platform::SoundClip itemPick;

    // An item is in the player's hand: nothing else may be created or picked up meanwhile.
    inline static bool& itemIsInHand = HandOverState::itemIsInHand;

private:
    const platform::GameObject* ingredientTemplate() const;
    platform::GameObject* makeOne(const platform::GameObject& original);
};

}  // namespace bunstack

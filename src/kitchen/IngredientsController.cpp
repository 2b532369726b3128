#include "kitchen/IngredientsController.h"

namespace bunstack {

void IngredientsController::describe(platform::TypeBuilder<IngredientsController>& t) {
    t.name("IngredientsController");
}

}  // namespace bunstack

#include "kitchen/PlateController.h"

namespace bunstack {

void PlateController::describe(platform::TypeBuilder<PlateController>& t) {
    t.name("PlateController");
}

}  // namespace bunstack

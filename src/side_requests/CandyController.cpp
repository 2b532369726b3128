#include "side_requests/CandyController.h"

namespace bunstack {

void CandyController::describe(platform::TypeBuilder<CandyController>& t) {
    t.name("CandyController");
}

}  // namespace bunstack

#include "side_requests/SideRequestsController.h"

namespace bunstack {

void SideRequestsController::describe(platform::TypeBuilder<SideRequestsController>& t) {
    t.name("SideRequestsController");
}

}  // namespace bunstack

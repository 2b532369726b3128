/*
 * Loads the scene at index 1 of the build list on its first frame.
 */
#include "host_bridge/loading.h"

#include "platform/Engine.h"

namespace bunstack {

namespace {
constexpr int kFirstSceneAfterLoading = 1;
}

void loading::describe(platform::TypeBuilder<loading>& t) {
    t.name("loading");
}

void loading::firstFrame() {
    loadScene(kFirstSceneAfterLoading);
}

}  // namespace bunstack

#include "host_bridge/yszc.h"

#include "game/SceneNames.h"
#include "host_bridge/AdvertisingSystem.h"
#include "platform/Engine.h"

namespace bunstack {

void yszc::describe(platform::TypeBuilder<yszc>& t) {
    t.name("yszc")
        .field("YsclBtn", &yszc::YsclBtn)
        .buttonOperation("yinsi", &yszc::yinsi)
        .buttonOperation("back", &yszc::back)
        .buttonOperation("upGrop", &yszc::upGrop);
}

void yszc::yinsi() {
    AdvertisingSystem::YinSiZhengCe();
}

void yszc::back() {
    loadScene(scene_names::kMenu);
}

// Kept for the screen's button; there is nothing to upgrade here.
void yszc::upGrop() {}

}  // namespace bunstack

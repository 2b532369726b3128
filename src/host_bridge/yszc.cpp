#include "host_bridge/yszc.h"

#include "host_bridge/AdvertisingSystem.h"
#include "platform/Engine.h"

namespace bunstack {

void yszc::describe(platform::TypeBuilder<yszc>& t) {
    t.name("yszc").field("YsclBtn", &yszc::YsclBtn);
}

void yszc::yinsi() {
    AdvertisingSystem::YinSiZhengCe();
}

void yszc::back() {
    engine().loadScene("Menu-c#");
}

// Kept for the screen's button; there is nothing to upgrade here.
void yszc::upGrop() {}

}  // namespace bunstack

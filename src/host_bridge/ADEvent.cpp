/*
 * Registers the screen's fields and its named button operations with the platform, and hands More,
 * yinsi, Quit and Logout straight on to the static calls of AdvertisingSystem, while upGrop does
 * nothing. The operations neither read nor change the fields, so they depend on no order of calls.
 */
#include "host_bridge/ADEvent.h"

#include "host_bridge/AdvertisingSystem.h"

namespace bunstack {

void ADEvent::describe(platform::TypeBuilder<ADEvent>& t) {
    t.name("ADEvent")
        .field("Email", &ADEvent::Email)
        .field("MoreGame", &ADEvent::MoreGame)
        .field("LogoutBtn", &ADEvent::LogoutBtn)
        .field("StartCount", &ADEvent::StartCount)
        .field("timer", &ADEvent::timer)
        .field("CountNum", &ADEvent::CountNum)
        .buttonOperation("More", &ADEvent::More)
        .buttonOperation("yinsi", &ADEvent::yinsi)
        .buttonOperation("Quit", &ADEvent::Quit)
        .buttonOperation("Logout", &ADEvent::Logout)
        .buttonOperation("upGrop", &ADEvent::upGrop);
}

void ADEvent::More() {
    AdvertisingSystem::ADShowMoreExciting();
}

void ADEvent::yinsi() {
    AdvertisingSystem::YinSiZhengCe();
}

void ADEvent::Quit() {
    AdvertisingSystem::ADShowQuit();
}

void ADEvent::Logout() {
    AdvertisingSystem::Logout();
}

// Kept for the screen's button; there is nothing to upgrade here.
void ADEvent::upGrop() {}

}  // namespace bunstack

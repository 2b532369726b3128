#include "host_bridge/AdvertisingSystem.h"

#include <optional>

#include "platform/Engine.h"

namespace bunstack {

namespace {

// The line goes out first, so it is there even when the host never answers.
void callHost(const std::optional<std::string>& consoleLine, const std::string& method,
              const std::optional<std::string>& argument = std::nullopt) {
    platform::Engine* engine = platform::Engine::current();
    if (!engine) return;
    if (consoleLine) engine->log().write(*consoleLine);
    engine->callHost(method, argument);
}

}  // namespace

void AdvertisingSystem::ADShowPop() {
    callHost("ADShowPop", "ADShowPop");
}

void AdvertisingSystem::ADShowNative() {
    callHost("ADShowNative", "ADShowNative");
}

void AdvertisingSystem::ADShowSceneNative() {
    callHost("ADShowSceneNative", "ADShowSceneNative");
}

void AdvertisingSystem::ADShowTable() {
    callHost("ADShowTable", "ADShowTable");
}

// The quit dialog is the host's own business: nothing to say on the console.
void AdvertisingSystem::ADShowQuit() {
    callHost(std::nullopt, "ADShowQuit");
}

// The host names this one differently from the game.
void AdvertisingSystem::ADShowMoreExciting() {
    callHost("ADShowMoreExciting", "MoreExciting");
}

void AdvertisingSystem::ADShowMobileType() {
    callHost("ADShowMobileType", "ADShowMobileType");
}

void AdvertisingSystem::ADShowAward(const std::string& award) {
    callHost("ADShowAward:" + award, "ADShowAward", award);
}

void AdvertisingSystem::YinSiZhengCe() {
    callHost("YinSiZhengCe", "YinSiZhengCe");
}

void AdvertisingSystem::Logout() {
    callHost("Logout", "Logout");
}

}  // namespace bunstack

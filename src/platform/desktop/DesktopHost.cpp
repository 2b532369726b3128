#include "platform/desktop/DesktopHost.h"

#include "platform/Engine.h"
#include "platform/desktop/HostDialogs.h"

namespace platform::desktop {

DesktopHost::DesktopHost(Engine& engine, HostDialogs& dialogs, std::string privacyPolicy,
                         std::function<void()> closeWindow)
    : engine_(engine),
      dialogs_(dialogs),
      privacyPolicy_(std::move(privacyPolicy)),
      closeWindow_(std::move(closeWindow)) {}

void DesktopHost::call(const std::string& method, const std::optional<std::string>& argument) {
    engine_.log().write("[host] " + method + (argument ? "(\"" + *argument + "\")" : "()"));
    if (method == "ADShowQuit") {
        if (dialogs_.confirm("Quit?")) closeWindow_();
    } else if (method == "YinSiZhengCe") {
        dialogs_.showPage("Privacy policy", privacyPolicy_);
    } else if (method == "ADShowAward") {
        showRewardedAdvert(argument.value_or(""));
    }
}

void DesktopHost::showRewardedAdvert(const std::string& award) {
    dialogs_.showPage("Advert", "Your advert would play here.\n\nReward: " + award + " coins");
    // The phone's host answers by name at a frame boundary; so do we. If the coin-pack screen
    // has gone by then, the engine says so and nobody is paid.
    engine_.postHostCallback(kRewardObject, kRewardMethod, std::nullopt);
}

}  // namespace platform::desktop

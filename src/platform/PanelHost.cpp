#include "platform/PanelHost.h"

#include "platform/Engine.h"
#include "platform/HostPanels.h"

namespace platform {

PanelHost::PanelHost(Engine& engine, HostPanels& panels, std::function<void()> quit)
    : engine_(engine), panels_(panels), quit_(std::move(quit)) {}

void PanelHost::call(const std::string& method, const std::optional<std::string>& argument) {
    engine_.log().write("[host] " + method + (argument ? "(\"" + *argument + "\")" : "()"));
    if (method == "ADShowQuit") {
        panels_.ask(engine_.texts().text(kQuitKey), [this] {
            if (quit_)
                quit_();
            else
                panels_.showThanks();
        });
    } else if (method == "YinSiZhengCe") {
        panels_.showPage(engine_.texts().text(kPrivacyTitleKey),
                         engine_.texts().text(kPrivacyTextKey));
    } else if (method == "ADShowAward") {
        showRewardedAdvert(argument.value_or(""));
    }
}

void PanelHost::showRewardedAdvert(const std::string& award) {
    panels_.showAdvert(engine_.texts().text(kAdvertKey, {award}), [this] {
        // The phone's host answers by name at a frame boundary; so do we. If the coin-pack
        // screen has gone by then, the engine says so and nobody is paid.
        engine_.postHostCallback(kRewardObject, kRewardMethod, std::nullopt);
    });
}

}  // namespace platform

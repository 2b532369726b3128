#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/HostActivity.h"

namespace platform {

class Engine;
class HostPanels;

// The host activity off the phone, in the game's own panels and the player's language: Quit asks
// first, the privacy policy is our own page, a rewarded advert is a short stand-in card that then
// pays out through the coin-pack screen by name, as a phone's host would. Every other call (pop-up,
// table, native adverts) is only written down.
class PanelHost : public HostActivity {
public:
    // The coin-pack screen's object, which the rewarded advert pays back.
    static constexpr const char* kRewardObject = "MoneyController";
    static constexpr const char* kRewardMethod = "Call_Back300";
    // What the panels say, by key in the language tables; the advert's text takes the award.
    static constexpr const char* kQuitKey = "panels.quit";
    static constexpr const char* kPrivacyTitleKey = "panels.privacyTitle";
    static constexpr const char* kPrivacyTextKey = "panels.privacyText";
    static constexpr const char* kAdvertKey = "panels.advert";

    // `quit` is what a confirmed Quit does (the desktop closes its window); without one, a
    // confirmed Quit shows the thanks screen (a web page cannot close itself).
    PanelHost(Engine& engine, HostPanels& panels, std::function<void()> quit);
    void call(const std::string& method, const std::optional<std::string>& argument) override;

private:
    void showRewardedAdvert(const std::string& award);

    Engine& engine_;
    HostPanels& panels_;
    std::function<void()> quit_;
};

}  // namespace platform

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/HostActivity.h"

namespace platform {
class Engine;
}

namespace platform::desktop {

class HostDialogs;

// The host activity on the desktop: what a phone's activity does for the game, done in the
// window. Quit asks first, the privacy policy is our own page, a rewarded advert is a short
// stand-in that then pays out through the coin-pack screen by name, as a phone's host would.
// Every other call (pop-up, table, native adverts) is only written down.
class DesktopHost : public HostActivity {
public:
    // The coin-pack screen's object, which the rewarded advert pays back.
    static constexpr const char* kRewardObject = "MoneyController";
    static constexpr const char* kRewardMethod = "Call_Back300";

    DesktopHost(Engine& engine, HostDialogs& dialogs, std::string privacyPolicy,
                std::function<void()> closeWindow);
    void call(const std::string& method, const std::optional<std::string>& argument) override;

private:
    void showRewardedAdvert(const std::string& award);

    Engine& engine_;
    HostDialogs& dialogs_;
    std::string privacyPolicy_;
    std::function<void()> closeWindow_;
};

}  // namespace platform::desktop

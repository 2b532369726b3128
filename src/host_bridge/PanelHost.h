#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/TextKeys.h"
#include "platform/HostActivity.h"

namespace platform {
class Engine;
class InputSource;
}  // namespace platform

namespace bunstack {

class HostPanels;

// The host activity off the phone, in the game's own panels and the player's language: Quit asks
// first, the privacy policy is our own page, a rewarded advert is a short stand-in card that then
// pays out through the coin-pack screen by name, as a phone's host would; log out says there is no
// account. Every other call (pop-up, table, native adverts) is only written down.
class PanelHost : public platform::HostActivity {
public:
    // The coin-pack screen's object, which the rewarded advert pays back.
    static constexpr const char* kRewardObject = "MoneyController";
    static constexpr const char* kRewardMethod = "Call_Back300";

    // What differs with the front-end the panels run in: its own privacy policy, and whether a
    // confirmed Quit shows the thanks screen before `quit` runs (a page may not be able to leave).
    struct Front {
        std::string_view privacyText;
        bool thanksBeforeQuit = false;
    };
    static constexpr Front kWindow{text_keys::kPrivacyText, false};
    static constexpr Front kPage{text_keys::kPrivacyTextWeb, true};

    // The panels over the input the engine has now, taking it over until this host goes; null
    // with one line when the shared templates lack a panel. `quit` is what a confirmed Quit does
    // (the desktop closes its window, the page leaves); without one, a confirmed Quit shows the
    // thanks screen.
    static std::unique_ptr<platform::HostActivity> make(platform::Engine& engine,
                                                        std::function<void()> quit,
                                                        std::string& error, Front front = kWindow);

    // Over panels someone else owns and has put in the input's way.
    PanelHost(platform::Engine& engine, HostPanels& panels, std::function<void()> quit,
              Front front = kWindow);
    ~PanelHost() override;
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    void call(const std::string& method, const std::optional<std::string>& argument) override;

private:
    PanelHost(platform::Engine& engine, std::unique_ptr<HostPanels> own,
              platform::InputSource* inner, std::function<void()> quit, Front front);
    void confirmQuit();
    void showRewardedAdvert(const std::string& award);

    platform::Engine& engine_;
    std::unique_ptr<HostPanels> own_;         // when it took the input over itself
    platform::InputSource* inner_ = nullptr;  // handed back the input when it goes
    HostPanels& panels_;
    std::function<void()> quit_;
    Front front_;
};

}  // namespace bunstack

/*
 * Answers the game's named host calls with panels drawn over the game. A call is logged, then
 * matched by name to a question, a page or an advert, whose callbacks come back here to quit or to
 * pay the reward. Built through make, the host owns its panels and keeps them installed as the
 * engine's input source until it is destroyed.
 */
#include "host_bridge/PanelHost.h"

#include "game/TextKeys.h"
#include "host_bridge/HostPanels.h"
#include "platform/Engine.h"

namespace bunstack {

std::unique_ptr<platform::HostActivity> PanelHost::make(platform::Engine& engine,
                                                        std::function<void()> quit,
                                                        std::string& error, Front front) {
    // Checked before the input source is touched, so a failure leaves the engine as it was.
    if (!HostPanels::check(engine, error)) return nullptr;
    platform::InputSource* inner = engine.inputSource();
    auto panels = std::make_unique<HostPanels>(engine, inner);
    engine.setInputSource(panels.get());
    return std::unique_ptr<PanelHost>(
        new PanelHost(engine, std::move(panels), inner, std::move(quit), front));
}

PanelHost::PanelHost(platform::Engine& engine, HostPanels& panels, std::function<void()> quit,
                     Front front)
    : engine_(engine), panels_(panels), quit_(std::move(quit)), front_(front) {}

// own_ is declared before panels_, so *own_ is already set when the reference binds; swapping
// those members would break this.
PanelHost::PanelHost(platform::Engine& engine, std::unique_ptr<HostPanels> own,
                     platform::InputSource* inner, std::function<void()> quit, Front front)
    : engine_(engine),
      own_(std::move(own)),
      inner_(inner),
      panels_(*own_),
      quit_(std::move(quit)),
      front_(front) {}

PanelHost::~PanelHost() {
    // Puts the earlier source back only while these panels are still installed, so a source set
    // later is not overwritten.
    if (own_ && engine_.inputSource() == own_.get()) engine_.setInputSource(inner_);
}

void PanelHost::call(const std::string& method, const std::optional<std::string>& argument) {
    engine_.log().write("[host] " + method + (argument ? "(\"" + *argument + "\")" : "()"));
    const platform::TextCatalogue& texts = engine_.texts();
    if (method == "ADShowQuit") {
        panels_.ask(texts.text(text_keys::kQuitQuestion), [this] { confirmQuit(); });
    } else if (method == "YinSiZhengCe") {
        panels_.showPage(texts.text(text_keys::kPrivacyTitle), texts.text(front_.privacyText));
    } else if (method == "Logout") {
        panels_.showPage(texts.text(text_keys::kLogoutTitle), texts.text(text_keys::kNoAccount));
    } else if (method == "ADShowAward") {
        showRewardedAdvert(argument.value_or(""));
    }
}

void PanelHost::confirmQuit() {
    // With kWindow and a quit function, quit runs alone; with kPage the thanks come first.
    if (!quit_ || front_.thanksBeforeQuit) panels_.showThanks();
    if (quit_) quit_();
}

void PanelHost::showRewardedAdvert(const std::string& award) {
    panels_.showAdvert(engine_.texts().text(text_keys::kAdvert, {award}), [this] {
        // The phone's host answers by name at a frame boundary; so do we. If the coin-pack
        // screen has gone by then, the engine says so and nobody is paid.
        engine_.postHostCallback(kRewardObject, kRewardMethod, std::nullopt);
    });
}

}  // namespace bunstack

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ButtonFocus.h"
#include "platform/Input.h"
#include "platform/ObjectRef.h"
#include "platform/TapDelivery.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace bunstack {

// The host's own screens, drawn by the game in its art and font over whatever scene runs: a
// yes/no question, a page of text the finger scrolls, a stand-in advert card and a last thanks
// screen. They are shared templates (Panel-Question, Panel-Page, Panel-Advert, Panel-Thanks),
// so every front-end draws them as it draws the scene. One shows at a time; while it shows it
// takes the player's input and the game hears none. A scene load under it (the coin screen
// reloads itself while the advert plays) does not take it away.
class HostPanels : public platform::InputSource, public platform::ButtonLayer {
public:
    static constexpr const char* kQuestion = "Panel-Question";
    static constexpr const char* kPage = "Panel-Page";
    static constexpr const char* kAdvert = "Panel-Advert";
    static constexpr const char* kThanks = "Panel-Thanks";
    // In front of everything the game draws, behind the camera.
    static constexpr float kDepth = -8.0f;
    // How long the stand-in advert "plays" before it can be closed.
    static constexpr double kAdvertSeconds = 3.0;
    // A page line's distance to the next, in line heights.
    static constexpr float kLineSpacing = 1.35f;

    // `inner` is where the player's input comes from (the window, a script); may be null.
    HostPanels(platform::Engine& engine, platform::InputSource* inner);
    ~HostPanels() override;
    HostPanels(const HostPanels&) = delete;
    HostPanels& operator=(const HostPanels&) = delete;

    // Whether the shared templates hold every panel with the parts it needs; if not, one line
    // naming the panel and the part.
    static bool check(const platform::Engine& engine, std::string& error);

    // "Yes" runs onYes; "No", or the back key, only closes.
    void ask(const std::string& question, std::function<void()> onYes);
    // The text's paragraphs are wrapped to the page; a drag on it scrolls.
    void showPage(const std::string& title, const std::string& text);
    // Closable once it has "played"; closing it runs onWatched.
    void showAdvert(const std::string& message, std::function<void()> onWatched);
    // The last screen of a game that cannot close its own window (a web page): it stays,
    // silences the sound and takes every input.
    void showThanks();

    bool showing() const { return kind_ != Kind::None; }
    // The panel's objects as they are now, for tests.
    platform::GameObject* panel() const { return root_.get(); }
    double scroll() const { return scroll_; }

    void poll(long frame, platform::Input& input) override;
    // While a panel shows, its buttons are the screen's (the keyboard's focus ring goes round
    // them).
    bool layerShows() const override { return showing(); }
    std::vector<platform::GameObject*> layerButtons() const override;

    // Paragraphs joined and cut into lines of at most `width` world units for a text of
    // `characterSize` (a Latin letter is taken as 0.45 of a line high, a Chinese one as a whole).
    static std::vector<std::string> wrap(const std::string& text, float width, float characterSize);

private:
    enum class Kind { None, Question, Page, Advert, Thanks };

    void open(Kind kind);
    void close();
    void build();
    void buildPage(platform::GameObject& root);
    void layoutPage();
    void handle(const platform::Input& in);
    void handleKeys(const platform::Input& in);
    void handlePointer(const platform::Input& in);
    void tickAdvert(double seconds);
    void press(const platform::GameObject& button);
    void dismiss();
    platform::GameObject* pick(const platform::Vec2& screen) const;
    bool isButton(const platform::GameObject* object) const;
    void showPressed(const platform::GameObject* shaded);
    static void hideFromGame(platform::Input& input, const platform::Input& panelSide,
                             bool stillShowing);

    platform::Engine& engine_;
    platform::InputSource* inner_;
    std::shared_ptr<HostPanels*> self_;  // read by the scene-start hook; empty once gone

    Kind kind_ = Kind::None;
    platform::ObjectRef root_;
    std::string text_;  // the question, the page title or the advert's message
    std::string body_;  // the page's text
    std::function<void()> onYes_;
    std::vector<platform::ObjectRef> lines_;
    double scroll_ = 0.0;
    double advertLeft_ = 0.0;

    platform::Input mine_;  // the player's input while a panel has it
    bool fresh_ = true;
    // Its buttons take the mouse's lift over the one the press began on, as the game's do.
    platform::TapDelivery::Press press_{{.on = platform::TapDelivery::On::Lift, .mouseOnly = true}};
    bool dragging_ = false;
    float dragY_ = 0.0f;
};

}  // namespace bunstack

#pragma once

#include <memory>
#include <string>

#include "platform/FrameLoop.h"
#include "platform/desktop/DesktopWindow.h"

namespace platform {
class ClipCatalogue;
class Engine;
}  // namespace platform

namespace platform::desktop {

class ArtLibrary;
class MixerSoundBackend;
class SceneRenderer;
class TextPainter;
class WindowInput;

struct SessionSettings {
    WindowSettings window;
    std::string assetsDir;
    const ClipCatalogue* clips = nullptr;  // the boot's sound catalogue; null: no sound
    bool sound = true;
    bool windowInput = true;  // false when a script plays instead of the player
    // The player's own window: losing focus or being minimised pauses the game and the sound.
    bool followFocus = false;
    // A window that only watches a game (a replay): Escape, the back key, ends it.
    bool escapeCloses = false;
};

// The desktop front-end attached to one engine: the window, the art, the texts, the speakers and
// the player's input.
class DesktopSession : public FrameFrontend {
public:
    // On failure returns null with one line in `error`.
    static std::unique_ptr<DesktopSession> open(Engine& engine, const SessionSettings& settings,
                                                std::string& error);
    // Hands sound and input back to the engine before anything goes away.
    ~DesktopSession() override;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Handles the events waiting; false once the player has closed the window.
    bool pumpEvents() override;
    // Closes the window at the next pumpEvents, as the player's close button would.
    void requestClose() { closed_ = true; }
    // The camera's screen is the whole window, in pixels; it fits the stage inside.
    void fitCamera();
    // Draws the scene as it stands; present() shows it.
    void render();
    // Draws a frame's list into the cleared picture.
    void draw(const DrawList& list) override;
    void present() override;
    bool pictureShown() override { return window_->shown(); }
    bool takePictureLost() override;
    bool saveScreenshot(const std::string& pngPath, std::string& error) const;

    DesktopWindow& window() { return *window_; }
    WindowInput& input() { return *input_; }
    ArtLibrary& art() { return *art_; }
    TextPainter& texts() { return *texts_; }
    MixerSoundBackend* sound() { return sound_.get(); }

private:
    explicit DesktopSession(Engine& engine);
    void openSound(const SessionSettings& settings);
    void windowEvent(Uint8 event);
    void followFocus(const SDL_WindowEvent& event);

    Engine& engine_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<ArtLibrary> art_;
    std::unique_ptr<TextPainter> texts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<WindowInput> input_;
    std::unique_ptr<MixerSoundBackend> sound_;
    bool closed_ = false;
    bool pictureLost_ = false;
    bool ownsInput_ = false;
    bool followFocus_ = false;
    bool escapeCloses_ = false;
};

}  // namespace platform::desktop

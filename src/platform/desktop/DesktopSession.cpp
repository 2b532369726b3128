/*
 * Attaches a window, its renderers, the player's input and optionally sound to a running engine,
 * and detaches them again on destruction. Each round, pumpEvents drains the SDL queue, turns
 * window events into flags or engine focus changes, passes events on to the input and refits the
 * camera. Drawing then clears the picture and hands the scene or a ready list to the scene
 * renderer, and present shows it. The flags closed_ and pictureLost_ carry what the events found
 * to the caller: the first stays set, the second is cleared when taken.
 */
#include "platform/desktop/DesktopSession.h"

#include "platform/ClipCatalogue.h"
#include "platform/Engine.h"
#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/MixerSoundBackend.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/TextPainter.h"
#include "platform/desktop/WindowInput.h"

namespace platform::desktop {

DesktopSession::DesktopSession(Engine& engine) : engine_(engine) {}

std::unique_ptr<DesktopSession> DesktopSession::open(Engine& engine,
                                                     const SessionSettings& settings,
                                                     std::string& error) {
    // If the window fails to open, this half-built session is destroyed with sound_ null and
    // ownsInput_ false, so its destructor leaves the engine alone.
    std::unique_ptr<DesktopSession> s(new DesktopSession(engine));
    s->window_ = DesktopWindow::open(settings.window, error);
    if (!s->window_) return nullptr;
    SDL_Renderer* renderer = s->window_->renderer();
    s->art_ = std::make_unique<ArtLibrary>(renderer, settings.assetsDir + "/art", engine.log());
    s->texts_ = std::make_unique<TextPainter>(renderer, engine.log());
    // The scene renderer keeps references to the art and the texts, so both must exist before it.
    s->scene_ = std::make_unique<SceneRenderer>(renderer, *s->art_, *s->texts_);
    s->input_ = std::make_unique<WindowInput>(s->window_->pictureFit());
    engine.input().hasKeyboard = true;
    if (settings.windowInput) {
        engine.setInputSource(s->input_.get());
        s->ownsInput_ = true;
    }
    s->followFocus_ = settings.followFocus;
    s->escapeCloses_ = settings.escapeCloses;
    if (settings.sound) s->openSound(settings);
    s->fitCamera();
    return s;
}

DesktopSession::~DesktopSession() {
    // A backend someone else has set since then stays in place.
    if (sound_ && engine_.sound().backend() == sound_.get()) engine_.sound().setBackend(nullptr);
    // Only the window's own input is ours to take back; a script stays with the engine.
    if (ownsInput_) engine_.setInputSource(nullptr);
}

void DesktopSession::openSound(const SessionSettings& settings) {
    if (!settings.clips) return;
    sound_ = MixerSoundBackend::open(*settings.clips, engine_.log());
    if (sound_) engine_.sound().setBackend(sound_.get());
}

bool DesktopSession::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The loop goes on after a close, so the queue is emptied and the input still sees the
        // remaining events.
        if (event.type == SDL_QUIT) closed_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_->id()) {
            windowEvent(event.window.event);
            if (followFocus_) followFocus(event.window);
        }
        if (escapeCloses_ && event.type == SDL_KEYDOWN &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
            closed_ = true;
        input_->handle(event);
    }
    // Done once after the queue is empty, so a burst of resize events costs one refit.
    fitCamera();
    return !closed_;
}

void DesktopSession::windowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        // What the window showed is gone or out of date: it is drawn again.
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            pictureLost_ = true;
            break;
        default:
            break;
    }
}

void DesktopSession::followFocus(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            engine_.setFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Focus can come back to a window still minimised; the player is back once it shows.
            if ((SDL_GetWindowFlags(window_->window()) & SDL_WINDOW_MINIMIZED) == 0)
                engine_.setFocus(true);
            break;
        // The counterpart of the case above: whichever of focus and restore comes second finds the
        // other's flag set and gives the focus back.
        case SDL_WINDOWEVENT_RESTORED:
            if ((SDL_GetWindowFlags(window_->window()) & SDL_WINDOW_INPUT_FOCUS) != 0)
                engine_.setFocus(true);
            break;
        default:
            break;
    }
}

bool DesktopSession::takePictureLost() {
    const bool lost = pictureLost_;
    pictureLost_ = false;
    return lost;
}

void DesktopSession::fitCamera() {
    // A new size: every picture is rasterised afresh at the size it now has.
    if (window_->refreshSize()) {
        art_->clear();
        pictureLost_ = true;
    }
    const PictureFit& fit = window_->pictureFit();
    // Set even when the size has not changed: the window already measured itself while opening, so
    // a 1280x720 output reports no change here, yet the camera still needs those numbers.
    engine_.camera().setScreenSize(fit.outputWidth(), fit.outputHeight());
}

void DesktopSession::render() {
    window_->beginFrame();
    scene_->draw(engine_);
}

void DesktopSession::draw(const DrawList& list) {
    window_->beginFrame();
    scene_->draw(list);
}

void DesktopSession::present() {
    window_->present();
}

bool DesktopSession::saveScreenshot(const std::string& pngPath, std::string& error) const {
    // Reads back what has been drawn, so call it after drawing and before present.
    return window_->savePicture(pngPath, error);
}

}  // namespace platform::desktop

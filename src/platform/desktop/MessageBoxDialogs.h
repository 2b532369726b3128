#pragma once

#include <SDL.h>

#include "platform/desktop/HostDialogs.h"

namespace platform::desktop {

// The desktop host's questions and pages as message boxes over the game's window.
class MessageBoxDialogs : public HostDialogs {
public:
    explicit MessageBoxDialogs(SDL_Window* window) : window_(window) {}
    bool confirm(const std::string& question) override;
    void showPage(const std::string& title, const std::string& text) override;

private:
    SDL_Window* window_;
};

}  // namespace platform::desktop

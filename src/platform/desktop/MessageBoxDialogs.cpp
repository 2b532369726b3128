/*
 * Asks questions and shows pages in SDL message boxes, which hold up the caller until the player
 * closes them.
 */
#include "platform/desktop/MessageBoxDialogs.h"

namespace platform::desktop {

bool MessageBoxDialogs::confirm(const std::string& question) {
    // The middle number is the id SDL hands back in `chosen`; Escape picks 0 and Return picks 1.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = "Bunstack";
    box.message = question.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    // A box that cannot be shown counts as "no": the game goes on.
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
    // Anything other than the Yes button counts as no, even a box closed without a choice.
    return chosen == 1;
}

void MessageBoxDialogs::showPage(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_);
}

}  // namespace platform::desktop

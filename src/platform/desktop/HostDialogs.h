#pragma once

#include <string>

namespace platform::desktop {

// What the desktop host shows the player in place of the phone's own screens. The window build
// uses message boxes; tests answer in their place.
class HostDialogs {
public:
    virtual ~HostDialogs() = default;
    // A yes/no question; true when the player said yes.
    virtual bool confirm(const std::string& question) = 0;
    // A page of text with a close button.
    virtual void showPage(const std::string& title, const std::string& text) = 0;
};

}  // namespace platform::desktop

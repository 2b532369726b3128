#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// The buttons of the more-games / privacy / logout screen. Each forwards to the host bridge; the
// screen's buttons reach them through an OperationButton.
class ADEvent : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<ADEvent>& t);

    // Laid out in the scene for the screen's own look; nothing here reads them.
    platform::ObjectRef Email;
    platform::ObjectRef MoreGame;
    platform::ObjectRef LogoutBtn;
    bool StartCount = false;
    int CountNum = 2;

    void More();
    void yinsi();
    void Quit();
    void Logout();
    void upGrop();

private:
    float timer = 0.0f;
};

}  // namespace bunstack

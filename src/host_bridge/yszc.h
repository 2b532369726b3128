#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// The privacy-policy screen: one button opens the host's policy page, the other goes back to the
// main menu.
class yszc : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<yszc>& t);

    // The policy button, placed by the scene; nothing here reads it.
    platform::ObjectRef YsclBtn;

    void yinsi();
    void back();
    void upGrop();
};

}  // namespace bunstack

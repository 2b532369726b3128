#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// The advert icon of a screen. The host decides what it shows, so the toggle is only a hook for
// the screen's buttons.
class AdShowIcon : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<AdShowIcon>& t);

    void ChengeShow(bool show);
};

}  // namespace bunstack

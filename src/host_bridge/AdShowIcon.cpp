/*
 * Registers the behaviour under its name; its toggle ignores the argument.
 */
#include "host_bridge/AdShowIcon.h"

namespace bunstack {

void AdShowIcon::describe(platform::TypeBuilder<AdShowIcon>& t) {
    t.name("AdShowIcon");
}

void AdShowIcon::ChengeShow(bool show) {
    (void)show;
}

}  // namespace bunstack

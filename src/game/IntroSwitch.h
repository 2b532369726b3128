#pragma once

namespace bunstack {

// Whether games open on their start card and a first-time player gets the guide. The window and
// the page show them; headless runs, screenshots, the bot and the soak only when asked to, so
// every recorded script still plays from the first frame of the game.
struct IntroSwitch {
    inline static bool on = false;
};

}  // namespace bunstack

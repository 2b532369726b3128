#pragma once

#include <string_view>

#include "menus/MenuTaps.h"
#include "platform/Behaviour.h"
#include "platform/Components.h"

namespace bunstack {

// The main menu: shows the player's money and sends the player to a freeplay game, the career
// map, the shop, the coin packs or the settings, or asks the host to quit.
class MenuController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<MenuController>& t);
    MenuController();

    float buttonAnimationSpeed = 9.0f;
    bool canTap = true;
    platform::SoundClip tapSfx;
    platform::ObjectRef playerMoney;
    // Which button does what.
    platform::ButtonTable buttons;

    void create() override;
    void frame() override;

    platform::Sequence animateButton(platform::ObjectRef _btn);
    void playSfx(const platform::SoundClip& _clip);

    // What the buttons may do.
    platform::Sequence playFreeplay(platform::ObjectRef button);
    platform::Sequence openCareer(platform::ObjectRef button);
    platform::Sequence openShop(platform::ObjectRef button);
    platform::Sequence openCoinPacks(platform::ObjectRef button);
    platform::Sequence quit(platform::ObjectRef button);
    platform::Sequence openSettings(platform::ObjectRef button);

private:
    platform::Sequence startGame(platform::ObjectRef button, std::string_view mode,
                                 const char* scene);
    platform::Sequence openScreen(platform::ObjectRef button, const char* scene);

    MenuTaps taps_;
};

}  // namespace bunstack

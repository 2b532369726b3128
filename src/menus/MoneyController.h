#pragma once

#include <optional>
#include <string_view>

#include "menus/MenuTaps.h"
#include "platform/Behaviour.h"
#include "platform/Components.h"

namespace bunstack {

// The coin-pack screen: two cards grant money at once, the third asks the host for a rewarded
// advert, and the host pays back through CoinsCallBack or Call_Back300, which it calls by name.
class MoneyController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<MoneyController>& t);
    MoneyController();

    float buttonAnimationSpeed = 9.0f;
    bool canTap = true;
    platform::SoundClip coinsCheckout;
    platform::SoundClip tapSfx;
    platform::ObjectRef playerMoney;
    int availableMoney = 0;
    // Which button does what: the three packs and the back button.
    platform::ButtonTable buttons;

    // What a tap on the card of that name grants; nothing for another name.
    static std::optional<int> packGrant(std::string_view cardName);

    void create() override;
    void frame() override;

    platform::Sequence animateButton(platform::ObjectRef _btn);
    void playSfx(const platform::SoundClip& _clip);

    // The host's callbacks; nothing in the game calls them.
    void CoinsCallBack();
    void Call_Back300();

    // What the buttons may do.
    platform::Sequence takeSmallPack(platform::ObjectRef card);
    platform::Sequence takeBigPack(platform::ObjectRef card);
    platform::Sequence watchAdvert(platform::ObjectRef card);
    platform::Sequence back(platform::ObjectRef button);

private:
    void grant(int amount);
    platform::Sequence takePack(platform::ObjectRef card, int amount);
    void reload();

    MenuTaps taps_;
};

}  // namespace bunstack

#pragma once

#include <string>
#include <vector>

#include "menus/MenuTaps.h"
#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/PendingChange.h"

namespace bunstack {

class ShopUpgrade;

// The shop: shows the money, paints what was bought, sells an upgrade the player can afford and
// shows a notice for a while when the money is short.
class ShopController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<ShopController>& t);
    ShopController();

    float buttonAnimationSpeed = 9.0f;
    bool canTap = true;
    platform::SoundClip coinsCheckout;
    platform::SoundClip tapSfx;
    platform::ObjectRef playerMoney;
    int availableMoney = 0;
    std::vector<platform::ObjectRef> totalItemsForSale;
    platform::ObjectRef NoMoney;
    bool StartCount = false;
    float timer = 0.0f;
    int CountNum = 2;
    std::string saveName;
    // Which button does what: the items for sale and the back button.
    platform::ButtonTable buttons;

    void create() override;
    void frame() override;

    platform::Sequence animateButton(platform::ObjectRef _btn);
    void playSfx(const platform::SoundClip& _clip);

private:
    void markBoughtItems();
    void countDownNotice();
    platform::Sequence tapItem(platform::ObjectRef item);
    platform::PendingChange buy(const ShopUpgrade& item);
    void showNotice(bool owned);
    platform::TextMesh* noticeText() const;
    platform::Sequence back(platform::ObjectRef button);

    MenuTaps taps_;
    std::string moneyNoticeKey_;  // what the notice says as the scene gives it, once changed
};

}  // namespace bunstack

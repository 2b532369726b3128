#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// The label of one coin-pack card: the amount it names and its caption. The amounts granted are
// the coin-pack screen's own.
class CoinpackProperties : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<CoinpackProperties>& t);

    int itemIndex = 0;
    float itemPrice = 0.0f;
    int itemValue = 0;
    platform::ObjectRef nameGo;
    platform::ObjectRef priceGo;

    void firstFrame() override;
};

}  // namespace bunstack

#pragma once

#include <string>

namespace bunstack {

// The game's named calls into the host activity. Each one writes its console line and asks the
// host by method name; the game relies on no answer, and a call that fails is dropped.
class AdvertisingSystem {
public:
    AdvertisingSystem() = default;

    static void ADShowPop();
    static void ADShowNative();
    static void ADShowSceneNative();
    static void ADShowTable();
    static void ADShowQuit();
    static void ADShowMoreExciting();
    static void ADShowMobileType();
    static void ADShowAward(const std::string& award);
    static void YinSiZhengCe();
    static void Logout();
};

}  // namespace bunstack

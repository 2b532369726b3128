/*
 * Fills a behaviour registry ready for a boot. The two boot functions both begin with the shared
 * list of behaviours and settings hooks, then set a host maker that builds a PanelHost, with kPage
 * for one and kWindow for the other. The kWindow boot also marks the scenes in scene_names::kAll
 * as needed.
 */
#include "roster/GameBehaviours.h"

#include "customers/CustomerController.h"
#include "customers/ProductManager.h"
#include "effects/HeartBeatAnimationEffect.h"
#include "effects/SfxPlayer.h"
#include "effects/TextMeshController.h"
#include "effects/TextureScroller.h"
#include "game/MainGameController.h"
#include "game/MotionSetting.h"
#include "game/SceneNames.h"
#include "game/ShopUpgrade.h"
#include "game/TextSizeSetting.h"
#include "host_bridge/ADEvent.h"
#include "host_bridge/AdShowIcon.h"
#include "host_bridge/PanelHost.h"
#include "host_bridge/loading.h"
#include "host_bridge/yszc.h"
#include "intro/EndPanelReport.h"
#include "intro/FirstTimeGuide.h"
#include "intro/StartCard.h"
#include "kitchen/GrillController.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/ProductMover.h"
#include "kitchen/TrashBinController.h"
#include "menus/BackButton.h"
#include "menus/CareerLevelSetup.h"
#include "menus/CareerMapManager.h"
#include "menus/CoinpackProperties.h"
#include "menus/LanguageSetting.h"
#include "menus/MenuController.h"
#include "menus/MoneyController.h"
#include "menus/MusicPlayer.h"
#include "menus/OperationButton.h"
#include "menus/PauseManager.h"
#include "menus/SettingsController.h"
#include "menus/ShopController.h"
#include "menus/ShopItemProperties.h"
#include "menus/SoundSettings.h"
#include "platform/BehaviourRegistry.h"
#include "side_requests/CandyController.h"
#include "side_requests/CandyMover.h"
#include "side_requests/CoffeeMakerController.h"
#include "side_requests/SideRequestMover.h"
#include "side_requests/SideRequestsController.h"

namespace bunstack {

// Classes are added by type, so a new class that scene files name needs its header included above
// and a line here. The settings calls at the end are part of the shared list, so a caller that
// wants the behaviours alone, without a host or needed scenes, still gets them.
void registerGameBehaviours(platform::BehaviourRegistry& registry) {
    registry.add<ADEvent>();
    registry.add<AdShowIcon>();
    registry.add<BackButton>();
    registry.add<CandyController>();
    registry.add<CandyMover>();
    registry.add<CareerLevelSetup>();
    registry.add<CareerMapManager>();
    registry.add<CoffeeMakerController>();
    registry.add<CoinpackProperties>();
    registry.add<CustomerController>();
    registry.add<EndPanelReport>();
    registry.add<FirstTimeGuide>();
    registry.add<GrillController>();
    registry.add<HeartBeatAnimationEffect>();
    registry.add<IngredientsController>();
    registry.add<loading>();
    registry.add<MainGameController>();
    registry.add<MenuController>();
    registry.add<MoneyController>();
    registry.add<MusicPlayer>();
    registry.add<OperationButton>();
    registry.add<PauseManager>();
    registry.add<PlateController>();
    registry.add<ProductManager>();
    registry.add<ProductMover>();
    registry.add<SettingsController>();
    registry.add<SfxPlayer>();
    registry.add<ShopController>();
    registry.add<ShopItemProperties>();
    registry.add<ShopUpgrade>();
    registry.add<SideRequestMover>();
    registry.add<SideRequestsController>();
    registry.add<StartCard>();
    registry.add<TextMeshController>();
    registry.add<TextureScroller>();
    registry.add<TrashBinController>();
    registry.add<yszc>();
    SoundSettings::applyAtEverySceneStart(registry);
    MotionSetting::applyAtEverySceneStart(registry);
    TextSizeSetting::applyAtEverySceneStart(registry);
    LanguageSetting::applyAtBoot(registry);
}

// No needScene calls here: the demand that the build list hold the kAll scenes comes only with
// registerTheGame.
void registerThePage(platform::BehaviourRegistry& registry) {
    registerGameBehaviours(registry);
    // The page's panels tell its own privacy policy, and a confirmed Quit thanks the player
    // before the page tries to leave (a tab opened on the game cannot).
    registry.setHostMaker(
        [](platform::Engine& engine, std::function<void()> quit, std::string& error) {
            // The maker captures nothing, so it can outlive this call; it works on the engine it
            // is given. The quit function arrives by value and is moved on rather than copied, and
            // the caller's error string is passed straight to make.
            return PanelHost::make(engine, std::move(quit), error, PanelHost::kPage);
        });
}

void registerTheGame(platform::BehaviourRegistry& registry) {
    registerGameBehaviours(registry);
    registry.setHostMaker(
        [](platform::Engine& engine, std::function<void()> quit, std::string& error) {
            // Differs from the page's maker only in kWindow, so a change to the arguments of
            // PanelHost::make has to be made in both.
            return PanelHost::make(engine, std::move(quit), error, PanelHost::kWindow);
        });
    // Walks the list itself, so a scene added to kAll becomes needed with no change here.
    for (const char* scene : scene_names::kAll)
        registry.needScene(scene);
}

}  // namespace bunstack

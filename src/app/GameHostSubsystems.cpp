#include <memory>
#include <mutex>

#include "app/GameHost.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LoadingScene.h"
#include "kit/data/QVNData.h"
#include "kit/sdk/QuorvaneSDK.h"
#include "ui/kit/GameScreen.h"
#include "gameplay/GameSnapshot.h"
#include "game/RemoteConfigManager.h"
#include "kit/ads/AdmobAdsMediation.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/AdsMediationFactory.h"
#include "kit/ads/IronSourceAdsMediation.h"
#include "kit/ads/impl/BaseShowInterstitialController.h"
#include "kit/firebase/FirebaseManager.h"
#include "kit/mmp/MMPManager.h"
#include "platform/adjust/Adjust.h"
#include "platform/admob/MobileAds.h"
#include "platform/firebase/FirebaseMessaging.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "platform/levelplay/LevelPlay.h"
#include "platform/standin/TestAdvert.h"
#include "ui/kit/LayoutBuilder.h"

// Every subsystem that boots with the game registers its hooks here, one
// call each: its seeder (GameHost::AddSeeder), its start-up step
// (AddStartupHook), its snapshot fields (AddSnapshotProvider) and its scenes
// (engine::Scene::RegisterBuilder). Order matters only within a list: hooks
// run in the order they are added.
void InstallGameSubsystems() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The kit's services are process-wide; each host starts them as a
        // fresh launch does, so a second run in one process (the tests) is
        // not served by the first run's manager, fetched values or pacing.
        GameHost::AddStartupHook("kit-fresh-launch", [](GameHost&) {
            platform::firebase::FirebaseRemoteConfig::DefaultInstance().Reset();
            platform::firebase::FirebaseMessaging::Reset();
            QuorvaneFoundation::Firebase::FirebaseManager::ResetInstance();
            platform::adjust::Adjust::Reset();
            QuorvaneFoundation::MMP::MMPManager::ResetInstance();
            QuorvaneFoundation::QuorvaneSDK::ResetRuntimeApiLoaded();
            QuorvaneFoundation::Data::QVNData::SetIsFirstOpen(false);
            GameScreen::nameScreen = NameScreen::Loading;
            platform::levelplay::LevelPlay::Reset();
        });
        // The networks' full-screen adverts are drawn like any popup.
        platform::standin::TestAdvert::SetViewBuilder([] {
            return GameDevelopmentKit::Scripts::LayoutBuilder::Build(platform::standin::TestAdvert::kLayoutName);
        });
        GameHost::AddStartupHook("kit-ads", [](GameHost&) {
            QuorvaneFoundation::Ads::Impl::BaseShowInterstitialController::ResetLastShown();
            QuorvaneFoundation::Ads::AdsMediationController::ResetFullscreenState();
            // The game's networks; installed at every start, since tests put scripted ones in their place.
            platform::admob::MobileAds::Reset();
            QuorvaneFoundation::Ads::AdsMediationFactory::Install({
                .makePrimary = [] { return std::make_unique<QuorvaneFoundation::Ads::IronSourceAdsMediation>(); },
                .makeAdmob = [] { return std::make_unique<QuorvaneFoundation::Ads::AdmobAdsMediation>(); },
            });
        });
        // The loading scene starts the kit and its services itself; a run
        // that starts anywhere else gets the same start at once, minus the bar.
        GameHost::AddStartupHook("kit-start", [](GameHost& host) {
            if (host.startScene() != LoadingScene::kSceneName) LoadingScene::StartKitWithoutScreen();
        });
        GameHost::AddSnapshotProvider("gameplay", &GameSnapshot::Fill);
        GamePlayScene::Register();
        LoadingScene::Register();
    });
}

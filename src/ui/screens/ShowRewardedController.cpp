/*
 * Hooks the game's music and popups into the kit's rewarded flow. The kit decides when each hook
 * runs; the overrides here mute and restore the music and tell the player why no advert came.
 */
#include "ui/screens/ShowRewardedController.h"

#include "data/AudioManager.h"
#include "engine/Device.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/screens/PopupNoInternet.h"
#include "ui/screens/PopupNoVideoAds.h"

// Popups bind their advert button to this method.
void ShowRewardedController::Show() { BaseShowRewardedController::Show(); }

// Needs OnPostAdsShowing to follow, or the music stays muted.
void ShowRewardedController::OnPreAdsShowing() {
    if (AudioManager::Instance) AudioManager::Instance->MuteMusic();
}

void ShowRewardedController::OnPostAdsShowing() {
    if (AudioManager::Instance) AudioManager::Instance->UnmuteMusic();
}

void ShowRewardedController::OnNoInternetConnection() {
    // The device's own state is checked again, so the popup opens only when there is no connection
    // at all.
    if (engine::Device::facts().internetReachability != engine::NetworkReachability::NotReachable) return;
    if (PopupNoInternet* popup = PopupNoInternet::Instance()) popup->Show();
}

void ShowRewardedController::InvokeOnRewardedAdsNotAvailable() {
    // The kit's own handling runs first, then the popup is put on top.
    BaseShowRewardedController::InvokeOnRewardedAdsNotAvailable();
    if (PopupNoVideoAds* popup = PopupNoVideoAds::Instance()) popup->Show();
}

void ShowRewardedController::RegisterLayoutComponent() {
    using GameDevelopmentKit::Scripts::LayoutBuilder;
    if (LayoutBuilder::HasComponent(kLayoutType)) return;
    LayoutBuilder::RegisterComponent(kLayoutType, [](engine::GameObject& object, const LayoutBuilder::Json& node,
                                                     engine::GameObject&) {
        // A button without a "placement" in the layout uses "default_rewarded".
        object.AddComponent<ShowRewardedController>()->SetPlacement(
            LayoutBuilder::String(node, "placement", "default_rewarded"));
    });
}

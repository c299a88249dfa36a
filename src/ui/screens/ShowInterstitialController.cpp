/*
 * Adds the game's own rules around the kit's interstitial flow through overrides. A start-up delay
 * is checked before the kit's conditions, the ad-break panel and the music follow the kit's hooks,
 * and a failed attempt may open the no-internet popup.
 */
#include "ui/screens/ShowInterstitialController.h"

#include "data/AudioManager.h"
#include "engine/Device.h"
#include "engine/Time.h"
#include "game/RemoteConfigManager.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/screens/PopupNoInternet.h"
#include "ui/screens/QVNAdBreakPanel.h"

bool ShowInterstitialController::ShouldShowInterstitial() {
    double sinceStartup = engine::Time::realtimeSinceStartup();
    // The delay must be strictly exceeded: with 30 seconds configured, 30.0 is still refused and
    // 30.1 goes on to the kit's check.
    if (!(sinceStartup > static_cast<double>(RemoteConfigManager::GetInterstitialFromStartupSeconds()))) return false;
    return BaseShowInterstitialController::ShouldShowInterstitial();
}

void ShowInterstitialController::ShowAdBreakPanel() { QVNAdBreakPanel::Show(); }
void ShowInterstitialController::HideAdBreakPanel() { QVNAdBreakPanel::Hide(); }

// Paired with OnPostAdsShowing; the music stays muted until that hook runs.
void ShowInterstitialController::OnPreAdsShowing() {
    if (AudioManager::Instance) AudioManager::Instance->MuteMusic();
}

void ShowInterstitialController::OnPostAdsShowing() {
    if (AudioManager::Instance) AudioManager::Instance->UnmuteMusic();
}

void ShowInterstitialController::OnCannotShowAd() {
    // An advert can fail for other reasons too, so the popup appears only when the device reports
    // no connection at all.
    if (engine::Device::facts().internetReachability != engine::NetworkReachability::NotReachable) return;
    if (PopupNoInternet* popup = PopupNoInternet::Instance()) popup->Show();
}

void ShowInterstitialController::RegisterLayoutComponent() {
    using GameDevelopmentKit::Scripts::LayoutBuilder;
    if (LayoutBuilder::HasComponent(kLayoutType)) return;
    LayoutBuilder::RegisterComponent(kLayoutType, [](engine::GameObject& object, const LayoutBuilder::Json& node,
                                                     engine::GameObject&) {
        auto* placement = object.AddComponent<ShowInterstitialController>();
        // Both settings are optional in the layout: the placement falls back to
        // "default_interstitial" and the panel is on unless switched off.
        placement->SetPlacement(LayoutBuilder::String(node, "placement", "default_interstitial"));
        placement->_showAdBreakPanel = LayoutBuilder::Bool(node, "showAdBreakPanel", true);
    });
}

#pragma once
// The game's interstitial placement: no interstitial before
// "interstitial_from_startup_seconds" of real time since the app started,
// then the kit's pacing. The music is silenced under the advert, and a
// player without a connection is told why no advert came.
//
// In a layout: {"type": "ShowInterstitialController", "placement": "replay",
// "showAdBreakPanel": true}.

#include "kit/ads/impl/BaseShowInterstitialController.h"

class ShowInterstitialController : public QuorvaneFoundation::Ads::Impl::BaseShowInterstitialController {
public:
    static constexpr const char* kLayoutType = "ShowInterstitialController";

    bool ShouldShowInterstitial() override;
    void ShowAdBreakPanel() override;
    void HideAdBreakPanel() override;
    void OnPreAdsShowing() override;
    void OnPostAdsShowing() override;
    void OnCannotShowAd() override;

    // Makes the component known to layouts; idempotent.
    static void RegisterLayoutComponent();
};

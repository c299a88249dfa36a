#pragma once
// The game's rewarded placement: the music is silenced under the advert, and
// when no advert can be shown the player is told so (PopupNoVideoAds, and
// PopupNoInternet as well without a connection).
//
// In a layout, on the advert button: {"type": "ShowRewardedController",
// "placement": "continue"}; the popup binds the button to Show and listens
// to OnRewardedAdsClosed.

#include "kit/ads/impl/BaseShowRewardedController.h"

class ShowRewardedController : public QuorvaneFoundation::Ads::Impl::BaseShowRewardedController {
public:
    static constexpr const char* kLayoutType = "ShowRewardedController";

    void Show() override;
    void OnPreAdsShowing() override;
    void OnPostAdsShowing() override;
    void OnNoInternetConnection() override;
    void InvokeOnRewardedAdsNotAvailable() override;

    // Makes the component known to layouts; idempotent.
    static void RegisterLayoutComponent();
};

#pragma once
// An adapter for a network that never has an advert: every load reports a
// failure (so the controller's back-off runs as it would with no fill), a
// show of an interstitial, rewarded video or rewarded interstitial reports a
// display failure (so a caller always hears back), and nothing is ever
// available. It stands in for a network whose adapter is not built in.

#include <string>

#include "kit/ads/BaseAdsMediation.h"

namespace QuorvaneFoundation::Ads::Impl {

class NoFillAdsMediation final : public BaseAdsMediation {
public:
    explicit NoFillAdsMediation(std::string adPlatform) : _adPlatform(std::move(adPlatform)) {}

    bool IsInterstitialAvailable() const override { return false; }
    bool IsRewardedAdsAvailable() const override { return false; }
    bool IsRewardedInterstitialAvailable() const override { return false; }
    std::string AdPlatform() const override { return _adPlatform; }
    void Init() override {}
    void InitInterstitial() override {}
    void LoadInterstitial() override { InvokeOnInterstitialLoadFailed(); }
    void ShowInterstitial(std::string_view) override { InvokeOnInterstitialDisplayFailed(); }
    void InitRewardedAds() override {}
    void LoadRewardedAds() override { InvokeOnRewardedLoadFailed(); }
    void ShowRewardedAds(std::string_view) override { InvokeOnRewardedDisplayFailed(); }
    void ShowBanner(BannerPosition) override { InvokeOnBannerLoadFailed(); }
    void ShowBanner(BannerPosition, bool) override { InvokeOnBannerLoadFailed(); }
    void HideBanner() override {}
    void InitAoa() override {}
    void LoadAoa() override { InvokeOnAoaLoadFailed(); }
    bool IsAoaAvailable() const override { return false; }
    void ShowAoa(std::string_view) override { InvokeOnAoaDisplayFailed(); }
    void DestroyBanner() override {}
    void InitRewardedInterstitialAds() override {}
    void LoadRewardedInterstitial() override { InvokeOnRewardedInterstitialLoadFailed(); }
    void ShowRewardedInterstitial(std::string_view) override { InvokeOnRewardedInterstitialDisplayFailed(); }
    void ShowMrec(BannerPosition) override { InvokeOnMrecLoadFailed(); }
    void ShowMrec(std::int32_t, std::int32_t) override { InvokeOnMrecLoadFailed(); }
    void HideMrec() override {}

private:
    std::string _adPlatform;
};

}  // namespace QuorvaneFoundation::Ads::Impl

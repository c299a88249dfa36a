#pragma once
// An adapter with no network: nothing is ever available and every operation
// returns without effect, except ShowAoa, which throws
// std::logic_error("ShowAoa is not implemented"). The controller never makes
// one; it is for hosts and tests that need an adapter that does nothing.

#include "kit/ads/BaseAdsMediation.h"

namespace QuorvaneFoundation::Ads {

class DummyAdsMediation : public BaseAdsMediation {
public:
    bool IsInterstitialAvailable() const override { return false; }
    bool IsRewardedAdsAvailable() const override { return false; }
    bool IsRewardedInterstitialAvailable() const override { return false; }
    std::string AdPlatform() const override { return "dummy"; }
    void Init() override {}
    void InitInterstitial() override {}
    void LoadInterstitial() override {}
    void ShowInterstitial(std::string_view) override {}
    void InitRewardedAds() override {}
    void LoadRewardedAds() override {}
    void ShowRewardedAds(std::string_view) override {}
    void ShowBanner(BannerPosition) override {}
    void ShowBanner(BannerPosition, bool) override {}
    void HideBanner() override {}
    void InitAoa() override {}
    void LoadAoa() override {}
    bool IsAoaAvailable() const override { return false; }
    void ShowAoa(std::string_view placement) override;
    void DestroyBanner() override {}
    void InitRewardedInterstitialAds() override {}
    void LoadRewardedInterstitial() override {}
    void ShowRewardedInterstitial(std::string_view) override {}
    void ShowMrec(BannerPosition) override {}
    void ShowMrec(std::int32_t, std::int32_t) override {}
    void HideMrec() override {}
};

}  // namespace QuorvaneFoundation::Ads

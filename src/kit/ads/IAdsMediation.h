#pragma once
// What every advert network offers the mediation controller. Adapters derive
// from BaseAdsMediation, which adds the events and the formats this
// interface leaves out.

#include <string_view>

#include "kit/ads/BannerPosition.h"

namespace QuorvaneFoundation::Ads {

class IAdsMediation {
public:
    virtual ~IAdsMediation() = default;

    virtual void Init() = 0;
    virtual void InitInterstitial() = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;
    virtual void InitRewardedAds() = 0;
    virtual bool IsRewardedAdsAvailable() const = 0;
    virtual void LoadRewardedAds() = 0;
    virtual void ShowRewardedAds(std::string_view placement) = 0;
    virtual void ShowBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void InitAoa() = 0;
    virtual void LoadAoa() = 0;
    virtual bool IsAoaAvailable() const = 0;
    virtual void ShowAoa(std::string_view placement) = 0;
};

}  // namespace QuorvaneFoundation::Ads

#pragma once
// The adapter for the LevelPlay (ironSource) mediation service, always the
// controller's primary adapter: interstitials, rewarded videos and the plain
// banner. It has no app-open adverts and no rewarded interstitials of its
// own; a rewarded-interstitial show shows a rewarded video, whose outcome
// arrives as rewarded-video events.
//
// Quirks callers rely on, kept as the service's integration has them:
// - Rewarded videos are loaded by the SDK itself: LoadRewardedAds does
//   nothing, and an unavailable rewarded video raises nothing (only the
//   loaded network becomes "none"), so the controller's rewarded back-off
//   never runs with this adapter.
// - The SDK is initialised with the rewarded format only.
// - Loads asked for before initialisation wait in _pendingActions and run
//   after the first successful initialisation; a failed initialisation is
//   tried again only when another interstitial load is asked for.
// - A banner moved from one position to another is destroyed at once and
//   recreated one frame later on the main thread, unless the position
//   changed again within that frame.
// - An impression whose placement contains "nrec" is logged as an MREC show.
//
// The SDK calls back on its own thread; events are raised there and the
// controller moves the work to the main thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "kit/ads/BaseAdsMediation.h"

namespace platform::levelplay {
class LevelPlayBannerAd;
class LevelPlayInterstitialAd;
struct LevelPlayAdError;
struct LevelPlayAdInfo;
struct LevelPlayImpressionData;
}  // namespace platform::levelplay

namespace QuorvaneFoundation::Ads {

class IronSourceAdsMediation final : public BaseAdsMediation {
public:
    IronSourceAdsMediation();
    ~IronSourceAdsMediation() override;

    std::string AdPlatform() const override { return "ironSource"; }
    // The SDK hears the application's pause notices.
    void OnApplicationPause(bool paused) override;

    void Init() override;
    void InitInterstitial() override {}
    void InitRewardedAds() override {}
    void InitAoa() override {}
    void InitRewardedInterstitialAds() override {}

    bool IsInterstitialAvailable() const override;
    void LoadInterstitial() override;
    void ShowInterstitial(std::string_view placement) override;

    bool IsRewardedAdsAvailable() const override;
    void LoadRewardedAds() override {}
    void ShowRewardedAds(std::string_view placement) override;

    bool IsRewardedInterstitialAvailable() const override { return false; }
    void LoadRewardedInterstitial() override {}
    void ShowRewardedInterstitial(std::string_view placement) override { ShowRewardedAds(placement); }

    bool IsAoaAvailable() const override { return false; }
    void LoadAoa() override {}
    void ShowAoa(std::string_view) override {}

    void ShowBanner(BannerPosition position) override;
    void ShowBanner(BannerPosition position, bool needReload) override;
    void HideBanner() override;
    void DestroyBanner() override;

    void ShowMrec(BannerPosition position) override;
    void ShowMrec(std::int32_t x, std::int32_t y) override;
    void HideMrec() override;

    // What the adapter knows, for tests.
    bool SdkInitialized() const;
    bool Initializing() const;
    std::size_t PendingActionCount() const;
    const platform::levelplay::LevelPlayBannerAd* BannerAd() const { return _bannerAd.get(); }
    const platform::levelplay::LevelPlayBannerAd* MrecAd() const { return _mrecBannerAd.get(); }

private:
    void InitLevelPlay();
    void RunPendingActions();
    void LoadInterstitialNow();
    void LoadBanner(BannerPosition position);
    void ForgetBanner();
    void LoadMrec(BannerPosition position);
    static engine::Routine LoadBannerAfterAFrame(std::weak_ptr<IronSourceAdsMediation*> self, BannerPosition position);

    // SDK notifications.
    void HandleInitSuccess();
    void HandleInitFailed(const platform::levelplay::LevelPlayAdError& error);
    void HandleSdkInitializationCompleted();
    void HandleRewardedAvailable(const platform::levelplay::LevelPlayAdInfo& info);
    void HandleRewardedUnavailable();
    void HandleRewardedRewarded(const std::string& placement, const platform::levelplay::LevelPlayAdInfo& info);
    void HandleRewardedShowFailed(const platform::levelplay::LevelPlayAdError& error,
                              const platform::levelplay::LevelPlayAdInfo& info);
    void HandleRewardedClosed(const platform::levelplay::LevelPlayAdInfo& info);
    void HandleImpressionDataReady(const platform::levelplay::LevelPlayImpressionData& data);
    void HandleInterstitialLoaded(const platform::levelplay::LevelPlayAdInfo& info);
    void HandleInterstitialLoadFailed(const platform::levelplay::LevelPlayAdError& error);
    void HandleInterstitialDisplayed(const platform::levelplay::LevelPlayAdInfo& info);
    void HandleInterstitialDisplayFailed(const platform::levelplay::LevelPlayAdInfo& info,
                                     const platform::levelplay::LevelPlayAdError& error);
    void HandleInterstitialAdClosed(const platform::levelplay::LevelPlayAdInfo& info);
    void HandleBannerAdLoaded(const platform::levelplay::LevelPlayAdInfo& info);
    void HandleBannerAdLoadFailed(const platform::levelplay::LevelPlayAdError& error);
    void HandleMrecAdLoaded(const platform::levelplay::LevelPlayAdInfo& info);
    void HandleMrecAdLoadFailed(const platform::levelplay::LevelPlayAdError& error);

    bool _isBannerLoaded = false;
    bool _isAdaptiveBanner = false;
    bool _isBannerShowing = false;
    bool _sdkInitialized = false;
    std::unique_ptr<platform::levelplay::LevelPlayBannerAd> _bannerAd;
    std::unique_ptr<platform::levelplay::LevelPlayBannerAd> _mrecBannerAd;
    std::unique_ptr<platform::levelplay::LevelPlayInterstitialAd> _interstitialAd;
    bool _initializing = false;
    std::vector<std::function<void()>> _pendingActions;
    // The fields above are written on the main thread and on the SDK's.
    mutable std::recursive_mutex _lock;
    // Outlives the adapter in the delayed banner reload, which then does nothing.
    std::shared_ptr<IronSourceAdsMediation*> _self;
};

}  // namespace QuorvaneFoundation::Ads

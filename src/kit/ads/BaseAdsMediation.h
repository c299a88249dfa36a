#pragma once
// The base of every advert network adapter: the events through which the
// network's outcomes reach the mediation controller, the placements of the
// current shows, the advert sizes, what the network says it has loaded, and
// the show-success analytics every adapter logs on an impression.
//
// Adapters are plain objects owned by the controller. A network may report
// on any thread, so everything an adapter writes from its callbacks (loaded
// network and value, sizes, placements read by the analytics) is guarded
// here and read through copies; events are raised where the network
// reports, and the controller moves the work to the main thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ads/AdsMediationEvent.h"
#include "kit/ads/IAdsMediation.h"
#include "kit/firebase/FirebaseEvent.h"

namespace QuorvaneFoundation::Ads {

class BaseAdsMediation : public IAdsMediation {
public:
    using Event = AdsMediationEvent<>;
    using NetworkEvent = AdsMediationEvent<std::string>;  // the network that filled
    using AnalyticsParameters = std::vector<Firebase::AnalyticsParameter>;

    static constexpr const char* kDefaultBannerPlacement = "default_banner";
    static constexpr const char* kDefaultMrecPlacement = "default_mrec";
    static constexpr const char* kDefaultNativeOverlayPlacement = "default_native_overlay";
    static constexpr const char* kNoNetwork = "none";

    BaseAdsMediation();
    ~BaseAdsMediation() override = default;
    BaseAdsMediation(const BaseAdsMediation&) = delete;
    BaseAdsMediation& operator=(const BaseAdsMediation&) = delete;

    bool IsInterstitialAvailable() const override = 0;
    bool IsRewardedAdsAvailable() const override = 0;
    virtual bool IsRewardedInterstitialAvailable() const = 0;
    // The network's short name: "admob", "ironSource", "dummy".
    virtual std::string AdPlatform() const = 0;
    virtual void PauseBannerAutoRefresh() {}
    virtual void ResumeBannerAutoRefresh() {}
    // The app goes to the background (true) or comes back; the controller
    // passes it on before anything else. LevelPlay's SDK wants to hear it.
    virtual void OnApplicationPause(bool /*paused*/) {}
    void Init() override = 0;
    void InitInterstitial() override = 0;
    void LoadInterstitial() override = 0;
    void ShowInterstitial(std::string_view placement) override = 0;
    void InitRewardedAds() override = 0;
    void LoadRewardedAds() override = 0;
    void ShowRewardedAds(std::string_view placement) override = 0;
    void ShowBanner(BannerPosition position) override = 0;
    // AdMob reads needReload as "ask for a collapsible banner"; LevelPlay ignores it.
    virtual void ShowBanner(BannerPosition position, bool needReload) = 0;
    void HideBanner() override = 0;
    void InitAoa() override = 0;
    void LoadAoa() override = 0;
    bool IsAoaAvailable() const override = 0;
    void ShowAoa(std::string_view placement) override = 0;
    virtual void DestroyBanner() = 0;
    virtual void InitRewardedInterstitialAds() = 0;
    virtual void LoadRewardedInterstitial() = 0;
    virtual void ShowRewardedInterstitial(std::string_view placement) = 0;
    virtual void ShowMrec(BannerPosition position) = 0;
    virtual void ShowMrec(std::int32_t x, std::int32_t y) = 0;
    virtual void HideMrec() = 0;

    // Subscribing (main thread, when the controller wires the adapter).
    Event& OnInterstitialClosed() { return _onInterstitialClosed; }
    Event& OnInterstitialLoadFailed() { return _onInterstitialLoadFailed; }
    Event& OnInterstitialDisplayFailed() { return _onInterstitialDisplayFailed; }
    NetworkEvent& OnInterstitialLoaded() { return _onInterstitialLoaded; }
    Event& OnRewardedClosed() { return _onRewardedClosed; }
    Event& OnRewardedDisplayFailed() { return _onRewardedDisplayFailed; }
    Event& OnRewardedLoadFailed() { return _onRewardedLoadFailed; }
    Event& OnRewardedSuccess() { return _onRewardedSuccess; }  // the user earned the reward
    NetworkEvent& OnRewardedLoaded() { return _onRewardedLoaded; }
    Event& OnRewardedInterstitialClosed() { return _onRewardedInterstitialClosed; }
    Event& OnRewardedInterstitialDisplayFailed() { return _onRewardedInterstitialDisplayFailed; }
    Event& OnRewardedInterstitialLoadFailed() { return _onRewardedInterstitialLoadFailed; }
    Event& OnRewardedInterstitialLoaded() { return _onRewardedInterstitialLoaded; }
    Event& OnRewardedInterstitialSuccess() { return _onRewardedInterstitialSuccess; }
    Event& OnBannerLoaded() { return _onBannerLoaded; }
    Event& OnBannerLoadFailed() { return _onBannerLoadFailed; }
    Event& OnMrecLoaded() { return _onMrecLoaded; }
    Event& OnMrecLoadFailed() { return _onMrecLoadFailed; }
    Event& OnAoaLoaded() { return _onAoaLoaded; }
    Event& OnAoaLoadFailed() { return _onAoaLoadFailed; }
    Event& OnAoaClosed() { return _onAoaClosed; }
    Event& OnAoaDisplayFailed() { return _onAoaDisplayFailed; }

    // Any thread.
    BannerPosition CurrentBannerPosition() const { return _currentBannerPosition.load(); }
    float BannerHeightInPixels() const { return _bannerHeightInPixels.load(); }
    float MrecHeightInPixels() const { return _mrecHeightInPixels.load(); }
    float MrecWidthInPixels() const { return _mrecWidthInPixels.load(); }
    std::string LoadedInterstitialNetworkName() const;
    std::string LoadedRewardedNetworkName() const;
    double LoadedInterstitialAdValue() const;
    double LoadedRewardedAdValue() const;

    // "ad_platform" = AdPlatform(), then "placement" = placement (may be empty).
    AnalyticsParameters GatherAdShowParameters(std::string_view placement) const;
    // The same into `parameters`; a list this filled before keeps its texts'
    // storage, so a caller that holds one list fills it without allocating.
    void FillAdShowParameters(std::string_view placement, AnalyticsParameters& parameters) const;

    // Where the show-success analytics go: the kit object installs
    // BuiltinAnalytics here before the controller is made (so an adapter's
    // own tests can record them); with none installed nothing is logged.
    enum class ShowSuccess {
        Banner,
        CollapsibleBanner,
        Mrec,
        Inter,
        Rewarded,
        RewardedInter,
        Aoa,
        NativeOverlay,
    };
    using ShowSuccessSink = void (*)(ShowSuccess kind, const AnalyticsParameters& parameters);
    static void SetShowSuccessSink(ShowSuccessSink sink) { s_showSuccessSink.store(sink); }

protected:
    // Raise an event for its subscribers, if any, on the calling thread.
    template <typename... Args>
    static void InvokeEvent(const AdsMediationEvent<Args...>& event, Args... args) {
        event.Invoke(std::move(args)...);
    }

    void InvokeOnInterstitialClosed() { InvokeEvent(_onInterstitialClosed); }
    void InvokeOnInterstitialLoadFailed() { InvokeEvent(_onInterstitialLoadFailed); }
    void InvokeOnInterstitialDisplayFailed() { InvokeEvent(_onInterstitialDisplayFailed); }
    void InvokeOnInterstitialLoaded(std::string network) { InvokeEvent(_onInterstitialLoaded, std::move(network)); }
    void InvokeOnRewardedClosed() { InvokeEvent(_onRewardedClosed); }
    void InvokeOnRewardedDisplayFailed() { InvokeEvent(_onRewardedDisplayFailed); }
    void InvokeOnRewardedLoadFailed() { InvokeEvent(_onRewardedLoadFailed); }
    void InvokeOnRewardedSuccess() { InvokeEvent(_onRewardedSuccess); }
    void InvokeOnRewardedLoaded(std::string network) { InvokeEvent(_onRewardedLoaded, std::move(network)); }
    void InvokeOnRewardedInterstitialClosed() { InvokeEvent(_onRewardedInterstitialClosed); }
    void InvokeOnRewardedInterstitialDisplayFailed() { InvokeEvent(_onRewardedInterstitialDisplayFailed); }
    void InvokeOnRewardedInterstitialLoadFailed() { InvokeEvent(_onRewardedInterstitialLoadFailed); }
    void InvokeOnRewardedInterstitialLoaded() { InvokeEvent(_onRewardedInterstitialLoaded); }
    void InvokeOnRewardedInterstitialSuccess() { InvokeEvent(_onRewardedInterstitialSuccess); }
    void InvokeOnBannerLoaded() { InvokeEvent(_onBannerLoaded); }
    void InvokeOnBannerLoadFailed() { InvokeEvent(_onBannerLoadFailed); }
    void InvokeOnMrecLoaded() { InvokeEvent(_onMrecLoaded); }
    void InvokeOnMrecLoadFailed() { InvokeEvent(_onMrecLoadFailed); }
    void InvokeOnAoaLoaded() { InvokeEvent(_onAoaLoaded); }
    void InvokeOnAoaLoadFailed() { InvokeEvent(_onAoaLoadFailed); }
    void InvokeOnAoaClosed() { InvokeEvent(_onAoaClosed); }
    void InvokeOnAoaDisplayFailed() { InvokeEvent(_onAoaDisplayFailed); }

    // Show-success analytics, called when the network reports an impression;
    // each logs GatherAdShowParameters of the format's current placement.
    void LogBannerShowSuccessEvent() const;
    void LogCollapsibleBannerShowSuccessEvent() const;
    void LogMrecShowSuccessEvent() const;
    void LogInterShowSuccessEvent() const;
    void LogRewardedShowSuccessEvent() const;
    void LogRewardedInterShowSuccessEvent() const;
    void LogAoaShowSuccessEvent() const;
    void LogNativeOverlayShowSuccess() const;

    // Written by the adapters' show operations (full-screen formats only;
    // the banner family keeps its default placements).
    void SetCurrentInterPlacement(std::string_view placement);
    void SetCurrentRewardedPlacement(std::string_view placement);
    void SetCurrentRewardedInterPlacement(std::string_view placement);
    void SetCurrentAoaPlacement(std::string_view placement);
    std::string CurrentInterPlacement() const;
    std::string CurrentRewardedPlacement() const;
    std::string CurrentRewardedInterPlacement() const;
    std::string CurrentAoaPlacement() const;
    const std::string& CurrentBannerPlacement() const { return _currentBannerPlacement; }
    const std::string& CurrentMrecPlacement() const { return _currentMrecPlacement; }
    const std::string& CurrentNativeOverlayPlacement() const { return _currentNativeOverlayPlacement; }

    // What the network reports as loaded; "none" and 0 after a failed load.
    void SetLoadedInterstitial(std::string network, double adValue);
    void SetLoadedRewarded(std::string network, double adValue);
    void SetCurrentBannerPosition(BannerPosition position) { _currentBannerPosition.store(position); }
    void SetCurrentMrecPosition(BannerPosition position) { _currentMrecPosition.store(position); }
    BannerPosition CurrentMrecPosition() const { return _currentMrecPosition.load(); }
    void SetBannerHeightInPixels(float pixels) { _bannerHeightInPixels.store(pixels); }
    void SetMrecHeightInPixels(float pixels) { _mrecHeightInPixels.store(pixels); }
    void SetMrecWidthInPixels(float pixels) { _mrecWidthInPixels.store(pixels); }

private:
    void LogShowSuccess(ShowSuccess kind, std::string_view placement) const;

    Event _onInterstitialClosed;
    std::atomic<BannerPosition> _currentBannerPosition{BannerPosition::Top};
    std::atomic<BannerPosition> _currentMrecPosition{BannerPosition::Top};
    std::string _currentAoaPlacement;
    const std::string _currentBannerPlacement = kDefaultBannerPlacement;
    const std::string _currentMrecPlacement = kDefaultMrecPlacement;
    const std::string _currentNativeOverlayPlacement = kDefaultNativeOverlayPlacement;
    std::string _currentInterPlacement;
    std::string _currentRewardedPlacement;
    std::string _currentRewardedInterPlacement;
    std::atomic<float> _bannerHeightInPixels;
    std::atomic<float> _mrecHeightInPixels;
    std::atomic<float> _mrecWidthInPixels;
    std::string _loadedInterstitialNetworkName = kNoNetwork;
    std::string _loadedRewardedNetworkName = kNoNetwork;
    double _loadedInterstitialAdValue = 0;
    double _loadedRewardedAdValue = 0;
    mutable std::mutex _stateLock;  // the strings and values above

    Event _onInterstitialLoadFailed;
    Event _onInterstitialDisplayFailed;
    NetworkEvent _onInterstitialLoaded;
    Event _onRewardedClosed;
    Event _onRewardedDisplayFailed;
    Event _onRewardedLoadFailed;
    Event _onRewardedSuccess;
    NetworkEvent _onRewardedLoaded;
    Event _onRewardedInterstitialClosed;
    Event _onRewardedInterstitialDisplayFailed;
    Event _onRewardedInterstitialLoadFailed;
    Event _onRewardedInterstitialLoaded;
    Event _onRewardedInterstitialSuccess;
    Event _onBannerLoaded;
    Event _onBannerLoadFailed;
    Event _onMrecLoaded;
    Event _onMrecLoadFailed;
    Event _onAoaLoaded;
    Event _onAoaLoadFailed;
    Event _onAoaClosed;
    Event _onAoaDisplayFailed;

    static inline std::atomic<ShowSuccessSink> s_showSuccessSink{nullptr};
};

}  // namespace QuorvaneFoundation::Ads

#pragma once
// The AdMob adapter: collapsible banners and the banner fallback, every MREC,
// every native overlay and the app-open advert. It also serves interstitials,
// rewarded videos and rewarded interstitials, which the controller routes to
// LevelPlay instead (the rewarded-interstitial events are still listened to).
//
// Interstitial, rewarded and app-open loads asked for before the SDK reports
// its start wait in pendingActions and run in request order right after it.
// A shown banner reloads itself "collapsible_banner_auto_refresh_interval"
// seconds after each impression or failure while it shows and the app is in
// the foreground; a reload asks for a collapsible banner again only once
// "qvn_collapsible_banner_interval" has passed, or on a refresh when
// expanding on refresh is on and the last request was collapsible.
//
// Threads: the network reports on its own thread and the events are raised
// there (the controller moves the work to the main thread). The adapter's
// state is shared between those reports and the main thread's calls; the
// network stand-in runs its reports only while the main thread waits for it,
// so the two never touch it at once. The banner refresh waits in a routine on
// the main thread, where banner views are used.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "kit/ads/BaseAdsMediation.h"
#include "kit/ads/INativeOverlayMediation.h"

namespace platform::admob {
class BannerView;
class FullScreenAd;
class NativeOverlayAd;
struct AdValue;
enum class AdPosition;
}  // namespace platform::admob

namespace engine {
class Routine;
}

namespace QuorvaneFoundation::Ads {

class AdmobAdsMediation : public BaseAdsMediation, public INativeOverlayMediation {
public:
    static constexpr std::int32_t MIN_TIME_BETWEEN_BANNER_REFRESH = 5;

    AdmobAdsMediation();
    ~AdmobAdsMediation() override;

    std::string AdPlatform() const override { return "admob"; }

    void Init() override;
    bool IsInitialized() const { return _isInitialized; }

    void InitInterstitial() override {}
    bool IsInterstitialAvailable() const override { return interstitialAd != nullptr; }
    void LoadInterstitial() override;
    void ShowInterstitial(std::string_view placement) override;

    void InitRewardedAds() override {}
    bool IsRewardedAdsAvailable() const override { return rewardedAd != nullptr; }
    void LoadRewardedAds() override;
    void ShowRewardedAds(std::string_view placement) override;

    void InitRewardedInterstitialAds() override {}
    bool IsRewardedInterstitialAvailable() const override { return rewardedInterstitialAd != nullptr; }
    void LoadRewardedInterstitial() override;
    void ShowRewardedInterstitial(std::string_view placement) override;

    void InitAoa() override {}
    void LoadAoa() override;
    bool IsAoaAvailable() const override { return _appOpenAd != nullptr; }
    void ShowAoa(std::string_view placement) override;

    void ShowBanner(BannerPosition position) override;
    // Reads showCollapsibleBanner as a request for a collapsible banner.
    void ShowBanner(BannerPosition position, bool showCollapsibleBanner) override;
    void ShowBanner(BannerPosition position, bool showCollapsibleBanner, bool forceReload);
    void HideBanner() override;
    void DestroyBanner() override;
    void PauseBannerAutoRefresh() override;
    void ResumeBannerAutoRefresh() override;

    void ShowMrec(BannerPosition position) override;
    void ShowMrec(std::int32_t x, std::int32_t y) override;
    void HideMrec() override;

    void ShowNativeOverlay(BannerPosition position, NativeOverlaySize size, glm::vec4 ctaBackgroundColor,
                           glm::vec4 ctaTextColor) override;
    void HideNativeOverlay() override;
    float NativeOverlayHeightInPixels() const override { return _nativeOverlayHeightInPixels.load(); }
    Event& OnNativeOverlayRendered() override { return _onNativeOverlayRendered; }

    // The standard SDK position for a BannerPosition; CenterLeft, CenterRight
    // and Custom become the centre.
    static platform::admob::AdPosition ConvertPosition(BannerPosition position);

    // For tests and the desktop's drawing: the views and overlay held now.
    const std::shared_ptr<platform::admob::BannerView>& BannerViewForTest() const { return bannerView; }
    const std::shared_ptr<platform::admob::BannerView>& MrecViewForTest() const { return mrecBannerView; }
    const std::shared_ptr<platform::admob::NativeOverlayAd>& NativeOverlayForTest() const { return _nativeOverlayAd; }
    bool IsBannerRefreshPending() const { return cancellationTokenSource != nullptr; }

private:
    struct RefreshHandle;

    void RunWhenInitialized(std::function<void()> load);
    void LoadInterstitialNow();
    void LoadRewardedNow();
    void LoadAoaNow();
    void ReleaseInterstitial();
    void ReleaseRewarded();
    void ReleaseRewardedInterstitial();
    void ReleaseAppOpen();

    void LoadBanner(BannerPosition position);
    void SubscribeBanner(platform::admob::BannerView& view);
    void OnBannerPaid(const platform::admob::AdValue& value);
    void ScheduleBannerRefresh(double waitSeconds);
    // Waits without blocking until the handle falls due, then reloads the
    // banner when it still shows and the app is in the foreground. Static:
    // the adapter may be gone by then.
    static engine::Routine AsyncRefreshBanner(AdmobAdsMediation* self, std::weak_ptr<bool> alive,
                                              std::shared_ptr<RefreshHandle> handle);
    void CancelBannerRefresh();

    void LoadMrec(BannerPosition position);
    void LoadMrecAt(std::int32_t x, std::int32_t y);
    void SubscribeMrec(platform::admob::BannerView& view);
    void DestroyMrec();

    void LoadNativeOverlay();
    void RenderNativeOverlay(BannerPosition position, NativeOverlaySize size, glm::vec4 ctaBackgroundColor,
                             glm::vec4 ctaTextColor);

    std::shared_ptr<platform::admob::BannerView> bannerView, mrecBannerView;
    std::shared_ptr<platform::admob::FullScreenAd> interstitialAd, rewardedAd, rewardedInterstitialAd, _appOpenAd;
    bool isBannerLoaded = false;
    bool isMrecLoaded = false;
    BannerPosition currentMrecPosition = BannerPosition::Top;
    glm::ivec2 currentMrecCustomPosition{-1, -1};
    std::vector<std::function<void()>> pendingActions;
    bool _isInitialized = false;
    bool _isBannerShowing = false;
    std::string _currentCollapsibleUUID, _lastCollapsibleUUID;
    std::int64_t _lastCollapsibleTimestamp = 0;
    std::int32_t _loadCount = 0;
    std::shared_ptr<RefreshHandle> cancellationTokenSource;
    bool _currentShowCollapsible = false;
    std::int64_t _lastBannerLoaded = 0;
    bool _isAppPausing = false;
    bool _isNativeOverlayLoading = false;
    std::shared_ptr<platform::admob::NativeOverlayAd> _nativeOverlayAd;
    BannerPosition _currentNativeOverlayPosition = BannerPosition::Bottom;
    NativeOverlaySize _currentNativeOverlaySize = NativeOverlaySize::Small;
    glm::vec4 _currentNativeOverlayCtaBackgroundColor{0, 0, 0, 0}, _currentNativeOverlayCtaTextColor{0, 0, 0, 0};
    bool _isNativeOverlayRendered = false;
    bool _isNativeOverlayShowing = false;
    std::int64_t _nativeOverlayLastLoadedTimestamp = 0;
    std::atomic<float> _nativeOverlayHeightInPixels;
    Event _onNativeOverlayRendered;

    // Cleared when the adapter goes, so a refresh still waiting stops.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace QuorvaneFoundation::Ads

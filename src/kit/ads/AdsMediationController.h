#pragma once
// The one entry point through which the game and its placements ask for
// adverts. It owns the two network adapters (AdsMediationFactory makes
// them): the primary one (LevelPlay) for interstitials and rewarded videos,
// AdMob for app-open adverts and the rewarded-interstitial events; app-open
// adverts come from whichever adapter has one, the primary first.
//
// What it adds over the networks:
// - one load in flight per format, retried after every failure with waits of
//   2, 4, 8, 16, then 32 s, forever; a success resets the wait;
// - a watchdog that every 45 s reloads an interstitial or rewarded video that
//   is neither available nor loading 60 s after its last load began;
// - a load that has not answered after 60 s is given up as a failure, so one
//   lost callback cannot stop a format for the rest of the run;
// - the full-screen state placements pace themselves by
//   (IsFullscreenAdsShowing, LastFullscreenAdsShown);
// - every caller's completion or failure callback runs exactly once per show,
//   on the main thread: a second outcome is ignored with one warning, and a
//   show that has not answered after kShowAnswerTimeoutSeconds ends as a
//   display failure (or as closed with the reward, if one was earned), and
//   so does one still waiting when the next full-screen show is asked;
// - the consent step (the AdMob consent service);
// - the banner, MREC and native overlay on screen: each screen element that
//   wants one pushes an appearance while it is active and pops it when it
//   goes, and the top of each stack decides (AdsMediationControllerBanner.cpp).
//   The banner is served by LevelPlay, or by AdMob while
//   "collapsible_banner_enabled" is on, each network standing in for the
//   other when its banner fails while online ("collapsible_banner_fallback_enabled").
//   The sizes the adverts take on screen are published with change events.
//
// Networks report on threads of their own. Every handler compares the
// calling thread with the main thread and, off it, posts all its work to
// QVNMainThreadDispatcher; so nothing here is ever touched off the main
// thread, and no lock is taken.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Routine.h"
#include "kit/ads/AdTrace.h"
#include "kit/ads/BannerAppearance.h"
#include "kit/ads/BannerPosition.h"
#include "kit/ads/NativeOverlaySize.h"

namespace QuorvaneFoundation::Ads {

class BaseAdsMediation;

class AdsMediationController : public engine::Component {
public:
    using FinishedCallback = engine::Delegate<void(bool)>;
    using Callback = engine::Delegate<void()>;

    static constexpr const char* kObjectName = "AdsMediationController";
    // Identifiers are waited for this long before a format starts anyway.
    static constexpr float kRuntimeIdWaitSeconds = 5.0f;
    static constexpr float kAoaRuntimeIdWaitSeconds = 2.0f;
    // The app-open load waits this long for remote configuration.
    static constexpr float kRemoteConfigWaitSeconds = 3.0f;
    // The watchdog reloads a format whose last load began this long ago.
    static constexpr std::int64_t kWatchdogReloadAfterSeconds = 60;
    // A load with no answer after this long counts as failed.
    static constexpr float kLoadAnswerTimeoutSeconds = 60.0f;
    // A show with no outcome after this long (unscaled, app in front) ends.
    static constexpr float kShowAnswerTimeoutSeconds = 120.0f;

    AdsMediationController();
    ~AdsMediationController() override;

    // The live controller: the one remembered, else one found in the loaded
    // scenes, else a new one on an object of its own named "AdsMediationController"
    // that survives scene changes. Null only when there is no scene.
    static AdsMediationController* Instance();
    // Never creates one.
    static bool HasInstance() { return s_instance != nullptr; }

    static bool IsFullscreenAdsShowing() { return s_isFullScreenAdsShowing; }
    // Unix milliseconds when the last full-screen show ended; 0 until then.
    static std::int64_t LastFullscreenAdsShown() { return s_lastFullscreenAdsShown; }
    static std::int64_t MilisecondsFromLastFullscreenAdsShown();
    // Whole seconds before the reload after `attempt` failures in a row.
    static int GetRetryDelayForCurrentAttempt(int attempt);

    // Calls onConsentFinished once the consent step is over (at once when
    // consent was already given), also after a consent error.
    void StartConsentProgress(Callback onConsentFinished);
    bool CollapsibleBannerFallbackEnabled() const;
    // The LevelPlay adapters' debug output.
    void SetLevelPlayAdaptersDebug(bool enabled);

    // Interstitials. onFinished(true) when closed, (false) when it fails to display.
    bool IsInterstitialAvailable() const;
    std::string LoadedInterstitialNetwork() const;
    void InitInterstitial();
    void LoadInterstitial();
    void ShowInterstitial(std::string_view placement, FinishedCallback onFinished);

    // Rewarded videos. onRewardedShowFailed() when it fails to display;
    // onFinished(rewarded) one frame after it closes.
    bool IsRewardedAvailable() const;
    std::string LoadedRewardedNetwork() const;
    // Raised with true after each successful rewarded load.
    engine::CallbackList<bool>& OnRewarededReady() { return _onRewardedReady; }
    void InitRewardedAds();
    void LoadRewardedAds();
    void ShowRewardedAds(std::string_view placement, Callback onRewardedShowFailed, FinishedCallback onFinished);

    // Rewarded interstitials (asked of the primary adapter, heard from AdMob).
    bool IsRewardedInterstitialAvailable() const;
    void InitRewardedInterstitialAds();
    void LoadRewardedInterstitialAds();
    void ShowRewardedInterstitial(std::string_view placement, Callback onShowFailed, FinishedCallback onFinished);

    // App-open adverts. finishedCallback() when closed or failed to display;
    // never when nothing was available (callers test IsAoaAvailable first).
    bool IsAoaAvailable() const;
    void InitAoa();
    void ShowAoa(std::string_view placement, Callback finishedCallback);
    const std::string& LoadedAoaNetwork() const { return _loadedAoaNetwork; }
    // "qvn_admob_aoa_enabled" is on and an AdMob app-open load has failed in this run.
    bool LastAoaLoadFailed() const;

    // Banners, MRECs and native overlays (main thread). An owner is the scene
    // object that pushed; a pop takes that owner's topmost entry, or nothing
    // when it has none, and the stack is applied again either way. An object
    // destroyed while it still has entries loses them all at once. The
    // shouldShow flag of a push or pop is kept for later applies.
    using Owner = BannerAppearance::Owner;
    // Attaches what tells this controller when `owner` goes, ahead of its
    // first push: a placement calls it when it wakes (a screen is built
    // awake, then hidden), so the screen's first show makes nothing. Pushes
    // attach it anyway.
    void PrepareOwner(Owner owner) { WatchOwner(owner); }
    void PushBannerAppearance(Owner owner, BannerPosition position, bool show, bool shouldShow,
                              bool showCollapsibleBanner);
    void PopBannerAppearance(Owner owner, bool shouldShow);
    void ClearBannerAppearance();
    void PushMrecAppearance(Owner owner, BannerPosition position, bool show, bool shouldShow);
    // At a custom position (x, y) in the AdMob adapter's units.
    void PushMrecAppearance(Owner owner, glm::ivec2 customPosition, bool show, bool shouldShow);
    void PopMrecAppearance(Owner owner, bool shouldShow);
    void ClearMrecAppearance();
    // Straight to the AdMob adapter; the MREC stack is left alone.
    void ShowMrec(BannerPosition position);
    void ShowMrec(glm::ivec2 customPosition);
    void HideMrec();
    void PushNativeOverlayAppearance(Owner owner, BannerPosition position, NativeOverlaySize size,
                                     glm::vec4 ctaBackgroundColor, glm::vec4 ctaTextColor, bool show);
    void PopNativeOverlayAppearance(Owner owner);

    // Screen pixels the adverts take; each event is raised when its size changes.
    float BannerHeightInPixels() const { return _bannerHeightInPixels; }
    float MrecHeightInPixels() const { return _mrecHeightInPixels; }
    float MrecWidthInPixels() const { return _mrecWidthInPixels; }
    float NativeOverlayHeightInPixels() const { return _nativeOverlayHeightInPixels; }
    engine::CallbackList<>& OnBannerHeightChanged() { return _onBannerHeightChanged; }
    engine::CallbackList<>& OnMrecHeightChanged() { return _onMrecHeightChanged; }
    engine::CallbackList<>& OnNativeOverlayHeightChanged() { return _onNativeOverlayHeightChanged; }

    // What the controller last asked for, for tests and the desktop's drawing.
    const std::vector<BannerAppearance>& BannerAppearances() const { return _bannerAppearances; }
    const std::vector<BannerAppearance>& MrecAppearances() const { return _mrecAppearances; }
    const std::vector<BannerAppearance>& NativeOverlayAppearances() const { return _nativeOverlayAppearances; }
    bool IsBannerShowing() const { return _isBannerShowing; }
    // The adapter serving the banner now; null before the first show and
    // after a drop back.
    const BaseAdsMediation* BannerMediation() const { return _bannerMediation; }

    BaseAdsMediation& primaryAdapter() const { return *adsMediation; }
    BaseAdsMediation& admobAdapter() const { return *_admobMediation; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Forgets the full-screen state; for tests and a host restarting the kit.
    static void ResetFullscreenState();

    // The controller's own guards against networks that misbehave. Always on
    // in the game; a test switches one off to plant the fault it guards
    // against and see the soak's checks catch it.
    struct Guards {
        bool oneOutcomePerShow = true;  // a second outcome is dropped, an unanswered show ended
        bool loadTimeout = true;        // an unanswered interstitial or rewarded load counts as failed
    };
    static Guards& GuardsForTesting() { return s_guards; }

private:
    enum class ShowFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
    struct PendingShow {
        bool pending = false;
        std::uint32_t serial = 0;
        engine::RoutineHandle giveUp;
    };

    void Init();
    void SubscribePrimary();
    void SubscribeAdmob();
    // Runs `work` now on the main thread, else posts it there.
    template <typename Work>
    void OnMainThread(Work work);
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }
    static AdTrace::Format TraceFormat(ShowFormat format);
    static void MarkLastFullscreenAdsShown();

    // A second outcome of one show is a network fault: one warning, no call.
    bool TakeShow(ShowFormat format, std::string_view outcome);
    void BeginShow(ShowFormat format);
    // A show asked while an earlier one still waits for its outcome means
    // that one is over (the network lost its close: nothing else lets the
    // player press a button): its caller hears now, once, and the reward it
    // earned is kept, instead of the new request taking its callbacks.
    void EndShowsStillWaiting();
    engine::Routine IEGiveUpShow(ShowFormat format, std::uint32_t serial);

    engine::Routine WaitForRuntimeIds(float limitSeconds);
    engine::Routine IEInitInterstitial();
    engine::Routine IEInitRewardedAds();
    engine::Routine IEInitAoa();
    engine::Routine IELoadInterstitialDelay(int delaySeconds);
    engine::Routine IELoadRewardedAdsDelay(int delaySeconds);
    engine::Routine LoadRewardedInterstitialWithDelay(int delaySeconds);
    engine::Routine LoadAoaWithCurrentDelay();
    engine::Routine WaitRemoteConfigToLoadAoa();
    engine::Routine IEGiveUpInterstitialLoad(std::uint32_t serial);
    engine::Routine IEGiveUpRewardedLoad(std::uint32_t serial);
    engine::Routine InvokeRewardedClosedWithDelay();
    engine::Routine InvokeRewardedInterstitialClosedWithDelay();
    engine::Routine CheckAdAvailable();
    void LoadAoa();

    // Primary adapter's events.
    void OnInterstitialClosed();
    void OnInterstitialDisplayFailed();
    void OnInterstitialLoadFailed();
    void OnInterstitialLoaded(std::string network);
    void OnRewardedClosed();
    void OnRewardedDisplayFailed();
    void OnRewardedLoaded(std::string network);
    void OnRewardedLoadFailed();
    void OnRewardedSuccess();
    void OnPrimaryBannerLoaded();
    void OnPrimaryBannerLoadFailed();
    void OnPrimaryAoaClosed();
    void OnPrimaryAoaDisplayFailed();
    void OnPrimaryAoaLoaded();
    void OnPrimaryAoaLoadFailed();
    // AdMob adapter's events.
    void OnAdmobBannerLoaded();
    void OnAdmobBannerLoadFailed();
    void OnAdmobMrecLoaded();
    void OnRewardedInterstitialClosed();
    void OnRewardedInterstitialDisplayFailed();
    void OnRewardedInterstitialLoaded();
    void OnRewardedInterstitialLoadFailed();
    void OnRewardedInterstitialSuccess();
    void OnAdmobAoaLoaded();
    void OnAdmobAoaLoadFailed();
    void OnAdmobAoaDisplayFailed();
    void OnAdmobAoaClosed();
    void OnAdmobNativeOverlayRendered();

    // Shared by the outcome handlers and the give-ups.
    void InterstitialEnded(bool success);
    void InterstitialLoadFailed();
    void RewardedEnded(bool displayed);
    void RewardedLoadFailed();
    void AoaEnded(std::string_view network, bool displayed);
    void AoaLoadFailed(std::string_view network);
    void ConsentFinished();

    // Banner family (AdsMediationControllerBanner.cpp).
    void ApplyBannerAppearance();
    void ApplyMrecAppearance();
    void ApplyNativeOverlayAppearance();
    void ShowBanner(BannerPosition position, bool showCollapsibleBanner);
    void HideBanner();
    // Both "collapsible_banner_enabled" and "collapsible_banner_fallback_enabled".
    static bool CollapsibleWithFallback();
    static bool IsInternetReachable();
    void FallbackAdmobBannerToMediation();
    // A size from an adapter: replaced, and `changed` raised, only when it
    // differs; NaN or negative is ignored with one warning.
    void TakeSize(float& stored, float reported, engine::CallbackList<>& changed, std::string_view what);
    // Makes sure `owner` tells this controller when it goes.
    void WatchOwner(Owner owner);
    friend class AppearanceOwnerWatch;
    void ForgetOwner(Owner owner);

    std::unique_ptr<BaseAdsMediation> adsMediation;
    std::unique_ptr<BaseAdsMediation> _admobMediation;
    FinishedCallback onIntersititalFinished;
    int interstitialRetryAttempt = 0;
    bool gotRewarded = false;
    Callback onRewardedShowFailed;
    FinishedCallback onRewardedFinished;
    int rewardedRetryAttempt = 0;
    engine::CallbackList<bool> _onRewardedReady;
    Callback onRewardedInterstitialShowFailed;
    FinishedCallback onRewardedInterstitialFinished;
    Callback _onConsentFinished;
    int rewardedInterstitialRetryAttempt = 0;
    Callback _onAoaFinished;
    int _aoaRetryAttempt = 0;
    bool _lastAdmobAoaLoadFailed = false;
    std::thread::id mainThread;
    float _bannerHeightInPixels = 0, _mrecHeightInPixels = 0, _mrecWidthInPixels = 0, _nativeOverlayHeightInPixels = 0;
    std::int64_t _lastAdMediationLoadedTimestamp = 0;
    std::vector<BannerAppearance> _bannerAppearances, _mrecAppearances, _nativeOverlayAppearances;
    bool _shouldShowBanner = false, _shouldShowMrec = false;
    BaseAdsMediation* _bannerMediation = nullptr;  // one of the two adapters, or none
    bool _isBannerShowing = false;
    BannerPosition _lastBannerPosition = BannerPosition::Top;
    engine::CallbackList<> _onMrecHeightChanged, _onBannerHeightChanged, _onNativeOverlayHeightChanged;
    std::string _loadedAoaNetwork = "none";
    std::int64_t _lastLoadInterstitialTimestamp = 0;
    std::int64_t _lastLoadRewardedTimestamp = 0;
    bool _interstitialLoading = false;
    bool _rewardedLoading = false;
    bool _interstitialInitialized = false;
    bool _rewardedInitialized = false;

    std::uint32_t _interstitialLoadSerial = 0, _rewardedLoadSerial = 0;
    engine::RoutineHandle _interstitialLoadGiveUp, _rewardedLoadGiveUp;
    // The one app-open retry wait: both networks failing one load start no second.
    engine::RoutineHandle _aoaRetryWait;
    PendingShow _shows[4];
    engine::RoutineHandle _watchdog;
    // Work posted from another thread watches this token: a controller
    // destroyed before the dispatcher drains is not called. The watch is
    // never written after construction, so any thread may copy it.
    std::shared_ptr<int> _alive;
    const std::weak_ptr<int> _aliveWatch;

    static inline AdsMediationController* s_instance = nullptr;
    static inline bool s_isFullScreenAdsShowing = false;
    static inline std::int64_t s_lastFullscreenAdsShown = 0;
    static Guards s_guards;
};

}  // namespace QuorvaneFoundation::Ads

/*
 * Connects the LevelPlay SDK to the events and records of the base adapter. Init subscribes the
 * handlers to the SDK's shared events and then starts it; interstitials, banners and MRECs are ad
 * objects whose own events are subscribed when they are made, while rewarded videos go through the
 * SDK's static functions. Handlers store what the SDK reports and then raise the matching base
 * event. _lock guards the flags, ad objects and pending queue; it is recursive because methods
 * holding it call others that take it again.
 */
#include "kit/ads/IronSourceAdsMediation.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "kit/ads/FirebaseAdsRevenueLogger.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/util/PlatformUtil.h"
#include "platform/levelplay/LevelPlay.h"
#include "platform/levelplay/LevelPlayBannerAd.h"
#include "platform/levelplay/LevelPlayInterstitialAd.h"

namespace QuorvaneFoundation::Ads {

namespace lp = platform::levelplay;

namespace {

// The height before device scaling, and the least an adaptive banner is given.
constexpr int kBannerHeight = 50;

const Config::QuorvaneAppSettings& Settings() { return Config::QuorvaneAppSettingsLoader::AppSettings(); }

// Every position other than Bottom is placed at the top centre.
lp::LevelPlayBannerPosition ScreenPosition(BannerPosition position) {
    return position == BannerPosition::Bottom ? lp::LevelPlayBannerPosition::BottomCenter
                                              : lp::LevelPlayBannerPosition::TopCenter;
}

// The list is not used at run time: passing it lets the compiler deduce A..., so the delegate gets
// the list's own signature.
template <typename... A, typename T, typename M>
engine::Delegate<void(A...)> Bind(engine::CallbackList<A...>&, T* receiver, M method) {
    return engine::Delegate<void(A...)>(receiver, method);
}

// Subscribes `method` of `receiver` to `list`, and can later take it out with an equal callback.
template <typename... A, typename T, typename M>
void Subscribe(engine::CallbackList<A...>& list, T* receiver, M method) {
    list.Add(Bind(list, receiver, method));
}
template <typename... A, typename T, typename M>
void Unsubscribe(engine::CallbackList<A...>& list, T* receiver, M method) {
    list.Remove(Bind(list, receiver, method));
}

}  // namespace

// The shared cell holds only the adapter's address. The adapter is its lasting owner, so weak
// pointers to the cell expire when the adapter is destroyed.
IronSourceAdsMediation::IronSourceAdsMediation() : _self(std::make_shared<IronSourceAdsMediation*>(this)) {}

// Takes out the nine callbacks Init adds. The SDK's lists do not belong to the adapter, so a
// subscription added to Init needs its counterpart here, or the SDK would keep calling a destroyed
// object.
IronSourceAdsMediation::~IronSourceAdsMediation() {
    using Self = IronSourceAdsMediation;
    Unsubscribe(lp::LevelPlay::OnRewardedVideoAdClosed(), this, &Self::HandleRewardedClosed);
    Unsubscribe(lp::LevelPlay::OnRewardedVideoAdShowFailed(), this, &Self::HandleRewardedShowFailed);
    Unsubscribe(lp::LevelPlay::OnRewardedVideoAdAvailable(), this, &Self::HandleRewardedAvailable);
    Unsubscribe(lp::LevelPlay::OnRewardedVideoAdUnavailable(), this, &Self::HandleRewardedUnavailable);
    Unsubscribe(lp::LevelPlay::OnRewardedVideoAdRewarded(), this, &Self::HandleRewardedRewarded);
    Unsubscribe(lp::LevelPlay::OnImpressionDataReady(), this, &Self::HandleImpressionDataReady);
    Unsubscribe(lp::LevelPlay::OnSdkInitializationCompleted(), this, &Self::HandleSdkInitializationCompleted);
    Unsubscribe(lp::LevelPlay::OnInitSuccess(), this, &Self::HandleInitSuccess);
    Unsubscribe(lp::LevelPlay::OnInitFailed(), this, &Self::HandleInitFailed);
}

// All handlers are subscribed before InitLevelPlay starts the SDK, so that an early answer finds
// them in place. LoadBanner reads the adaptive flag set here for both the size and the reported
// height.
void IronSourceAdsMediation::Init() {
    using Self = IronSourceAdsMediation;
    lp::LevelPlay::SetConsent(true);
    lp::LevelPlay::ShouldTrackNetworkState(true);
    Subscribe(lp::LevelPlay::OnRewardedVideoAdClosed(), this, &Self::HandleRewardedClosed);
    Subscribe(lp::LevelPlay::OnRewardedVideoAdShowFailed(), this, &Self::HandleRewardedShowFailed);
    Subscribe(lp::LevelPlay::OnRewardedVideoAdAvailable(), this, &Self::HandleRewardedAvailable);
    Subscribe(lp::LevelPlay::OnRewardedVideoAdUnavailable(), this, &Self::HandleRewardedUnavailable);
    Subscribe(lp::LevelPlay::OnRewardedVideoAdRewarded(), this, &Self::HandleRewardedRewarded);
    Subscribe(lp::LevelPlay::OnImpressionDataReady(), this, &Self::HandleImpressionDataReady);
    Subscribe(lp::LevelPlay::OnSdkInitializationCompleted(), this, &Self::HandleSdkInitializationCompleted);
    if (Settings().AdaptiveBannerEnabled) _isAdaptiveBanner = true;
    lp::LevelPlay::SetPauseGame(true);
    Subscribe(lp::LevelPlay::OnInitSuccess(), this, &Self::HandleInitSuccess);
    Subscribe(lp::LevelPlay::OnInitFailed(), this, &Self::HandleInitFailed);
    InitLevelPlay();
}

// The flag is set before the SDK is called and the lock is released in between. Set afterwards, it
// could overwrite the false written by a quick failure notice, and LoadInterstitial would then
// never try the initialisation again.
void IronSourceAdsMediation::InitLevelPlay() {
    {
        std::lock_guard lock(_lock);
        _initializing = true;
    }
    // Only the rewarded format: the SDK then loads rewarded videos by itself,
    // while interstitials and banners are ad objects loaded on request.
    lp::LevelPlay::Init(Settings().AndroidIronSourceDevKey, "", {lp::LevelPlayAdFormat::Rewarded});
}

void IronSourceAdsMediation::HandleInitSuccess() {
    {
        std::lock_guard lock(_lock);
        _sdkInitialized = true;
        _initializing = false;
    }
    RunPendingActions();
}

void IronSourceAdsMediation::HandleInitFailed(const lp::LevelPlayAdError& error) {
    engine::Log::Warningf("IronSourceAdsMediation: LevelPlay initialisation failed ({} {})", error.errorCode,
                          error.errorMessage);
    // The pending actions stay queued. Clearing the flag is what lets the next LoadInterstitial
    // start another attempt.
    std::lock_guard lock(_lock);
    _initializing = false;
}

// A second sign of success beside HandleInitSuccess; either may come first, and the later one
// finds only actions queued since. _initializing is left alone here, which does not disturb
// LoadInterstitial, as it tests _sdkInitialized first.
void IronSourceAdsMediation::HandleSdkInitializationCompleted() {
    {
        std::lock_guard lock(_lock);
        _sdkInitialized = true;
    }
    RunPendingActions();
}

// Swapping the queue out under the lock means each action runs once, even if both success notices
// arrive together. The actions run after the lock is released and take it themselves where they
// need it.
void IronSourceAdsMediation::RunPendingActions() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(_lock);
        actions.swap(_pendingActions);
    }
    for (auto& action : actions) action();
}

// Locked even for a single flag, because the SDK's thread may be writing it.
bool IronSourceAdsMediation::SdkInitialized() const {
    std::lock_guard lock(_lock);
    return _sdkInitialized;
}

bool IronSourceAdsMediation::Initializing() const {
    std::lock_guard lock(_lock);
    return _initializing;
}

std::size_t IronSourceAdsMediation::PendingActionCount() const {
    std::lock_guard lock(_lock);
    return _pendingActions.size();
}

// Interstitials ------------------------------------------------------------

bool IronSourceAdsMediation::IsInterstitialAvailable() const {
    // False until the first load has made the ad object; from then on the SDK's object answers.
    std::lock_guard lock(_lock);
    return _interstitialAd && _interstitialAd->IsAdReady();
}

void IronSourceAdsMediation::LoadInterstitial() {
    // The test and the queueing share one lock, so initialisation cannot finish between them and
    // leave the action stranded in the queue. Each early call adds its own action: three calls
    // before initialisation give three LoadAd calls after it.
    std::unique_lock lock(_lock);
    if (_sdkInitialized) {
        LoadInterstitialNow();
        return;
    }
    _pendingActions.push_back([this] { LoadInterstitialNow(); });
    // A failed initialisation is tried again here, and only here.
    const bool initAgain = !_initializing;
    // InitLevelPlay runs without the lock, so a notice arriving on the SDK's thread during the
    // call can take it.
    lock.unlock();
    if (initAgain) InitLevelPlay();
}

void IronSourceAdsMediation::LoadInterstitialNow() {
    using Self = IronSourceAdsMediation;
    std::lock_guard lock(_lock);
    // The object and its subscriptions are made once and reused by later loads; subscribing on
    // every load would repeat the callbacks. The ad unit is therefore read from the settings only
    // the first time. Subscribing comes before LoadAd, so no result is missed.
    if (!_interstitialAd) {
        _interstitialAd = std::make_unique<lp::LevelPlayInterstitialAd>(Settings().IronSourceInterstitialAdUnit());
        Subscribe(_interstitialAd->OnAdLoaded(), this, &Self::HandleInterstitialLoaded);
        Subscribe(_interstitialAd->OnAdLoadFailed(), this, &Self::HandleInterstitialLoadFailed);
        Subscribe(_interstitialAd->OnAdDisplayFailed(), this, &Self::HandleInterstitialDisplayFailed);
        Subscribe(_interstitialAd->OnAdClosed(), this, &Self::HandleInterstitialAdClosed);
        Subscribe(_interstitialAd->OnAdDisplayed(), this, &Self::HandleInterstitialDisplayed);
    }
    _interstitialAd->LoadAd();
}

void IronSourceAdsMediation::ShowInterstitial(std::string_view placement) {
    // Stored before the show, so the placement is already current when a display notice arrives on
    // the SDK's thread. If no load has made the ad object yet, only the placement changes and no
    // event is raised.
    SetCurrentInterPlacement(placement);
    std::lock_guard lock(_lock);
    if (_interstitialAd) _interstitialAd->ShowAd(std::string(placement));
}

void IronSourceAdsMediation::HandleInterstitialLoaded(const lp::LevelPlayAdInfo& info) {
    // Network and revenue are stored before the event is raised, so a listener that reads them
    // finds the new advert's values.
    SetLoadedInterstitial(info.adNetwork, info.revenue);
    InvokeOnInterstitialLoaded(info.adNetwork);
}

void IronSourceAdsMediation::HandleInterstitialLoadFailed(const lp::LevelPlayAdError&) {
    // Resets both values, so the network and revenue of an earlier advert do not linger after a
    // failed load.
    SetLoadedInterstitial(kNoNetwork, LoadedInterstitialAdValue());
    InvokeOnInterstitialLoadFailed();
}

void IronSourceAdsMediation::HandleInterstitialDisplayed(const lp::LevelPlayAdInfo&) { LogInterShowSuccessEvent(); }

void IronSourceAdsMediation::HandleInterstitialDisplayFailed(const lp::LevelPlayAdInfo&, const lp::LevelPlayAdError&) {
    InvokeOnInterstitialDisplayFailed();
}

void IronSourceAdsMediation::HandleInterstitialAdClosed(const lp::LevelPlayAdInfo&) { InvokeOnInterstitialClosed(); }

// Rewarded videos ----------------------------------------------------------

bool IronSourceAdsMediation::IsRewardedAdsAvailable() const { return lp::LevelPlay::IsRewardedVideoAvailable(); }

void IronSourceAdsMediation::ShowRewardedAds(std::string_view placement) {
    // ShowRewardedInterstitial comes through here too, so its placement is stored as the rewarded
    // one.
    SetCurrentRewardedPlacement(placement);
    lp::LevelPlay::ShowRewardedVideo(std::string(placement));
}

void IronSourceAdsMediation::HandleRewardedAvailable(const lp::LevelPlayAdInfo& info) {
    SetLoadedRewarded(info.adNetwork, info.revenue);
    InvokeOnRewardedLoaded(info.adNetwork);
}

void IronSourceAdsMediation::HandleRewardedUnavailable() {
    // Only the name: nothing is raised, so the controller's rewarded
    // load-failure path never runs with this adapter.
    SetLoadedRewarded(kNoNetwork, LoadedRewardedAdValue());
}

// Success depends on this reward notice alone. HandleRewardedClosed raises just the closed event,
// so a video closed without a reward never counts as a success.
void IronSourceAdsMediation::HandleRewardedRewarded(const std::string&, const lp::LevelPlayAdInfo&) {
    LogRewardedShowSuccessEvent();
    InvokeOnRewardedSuccess();
}

void IronSourceAdsMediation::HandleRewardedShowFailed(const lp::LevelPlayAdError&, const lp::LevelPlayAdInfo&) {
    InvokeOnRewardedDisplayFailed();
}

void IronSourceAdsMediation::HandleRewardedClosed(const lp::LevelPlayAdInfo&) { InvokeOnRewardedClosed(); }

// Banner -------------------------------------------------------------------

void IronSourceAdsMediation::ShowBanner(BannerPosition position, bool) { ShowBanner(position); }

// Three cases: no banner requested yet loads one now; a new position destroys the old banner and
// schedules another; the same position shows the existing one again. Within the frame of a move
// there is no banner object, so a repeated call for the new position does nothing more and leaves
// the work to the scheduled routine.
void IronSourceAdsMediation::ShowBanner(BannerPosition position) {
    std::unique_lock lock(_lock);
    // Set before any load, because HandleBannerAdLoaded reads it to decide whether the arriving
    // banner may stay visible.
    _isBannerShowing = true;
    if (!_isBannerLoaded) {
        LoadBanner(position);
    } else if (position != CurrentBannerPosition()) {
        ForgetBanner();
        // The new banner is made a frame later, on the main thread, and only
        // if nobody moved the banner again meanwhile.
        std::weak_ptr<IronSourceAdsMediation*> self = _self;
        if (auto* dispatcher = Common::QVNMainThreadDispatcher::Instance())
            dispatcher->EnqueueRoutine([self, position] { return LoadBannerAfterAFrame(self, position); });
    } else if (_bannerAd) {
        _bannerAd->ShowAd();
    }
    // Must follow the comparison above, or a move would never be noticed. The scheduled routine
    // compares against this value a frame later: after Top to Bottom and back to Top, the routine
    // for Bottom finds Top and makes nothing.
    SetCurrentBannerPosition(position);
}

// A static function with parameters taken by value, since these are copied into the coroutine's
// frame and survive the wait; the captures of the lambda that starts it would not be kept there.
engine::Routine IronSourceAdsMediation::LoadBannerAfterAFrame(std::weak_ptr<IronSourceAdsMediation*> self,
                                                             BannerPosition position) {
    // The wait comes before the lock is taken, so the mutex is never held across a suspension.
    co_await engine::NextFrame{};
    std::shared_ptr<IronSourceAdsMediation*> alive = self.lock();
    if (!alive) co_return;
    IronSourceAdsMediation& adapter = **alive;
    std::lock_guard lock(adapter._lock);
    // Only the position is compared. A banner hidden during the wait is still loaded, and
    // HandleBannerAdLoaded then hides it.
    if (adapter.CurrentBannerPosition() == position) adapter.LoadBanner(position);
}

// Replaces _bannerAd; both callers hold _lock.
void IronSourceAdsMediation::LoadBanner(BannerPosition position) {
    using Self = IronSourceAdsMediation;
    // The reported height is worked out before the advert arrives. If the SDK gives 90 for an
    // adaptive banner and the device scale is 2, it is 180 pixels; if the SDK gives 32, the floor
    // of 50 applies and it is 100.
    int height = kBannerHeight;
    if (_isAdaptiveBanner)
        height = std::max(kBannerHeight,
                          lp::LevelPlay::GetMaximalAdaptiveHeight(lp::LevelPlay::DeviceScreenWidth()));
    SetBannerHeightInPixels(static_cast<float>(height) * Util::PlatformUtil::GetDeviceScale());
    const lp::LevelPlayAdSize size =
        _isAdaptiveBanner ? lp::LevelPlayAdSize::CreateAdaptiveAdSize(-1) : lp::LevelPlayAdSize::Banner();
    _bannerAd = std::make_unique<lp::LevelPlayBannerAd>(Settings().IronSourceBannerAdUnit(), size,
                                                        ScreenPosition(position), CurrentBannerPlacement(),
                                                        /*displayOnLoad=*/true, /*respectSafeArea=*/false);
    Subscribe(_bannerAd->OnAdLoaded(), this, &Self::HandleBannerAdLoaded);
    Subscribe(_bannerAd->OnAdLoadFailed(), this, &Self::HandleBannerAdLoadFailed);
    _bannerAd->LoadAd();
    // Means that a load was requested, not that an advert arrived. A failed load does not clear
    // it, so a later ShowBanner at the same position shows this object again instead of making a
    // new one; DestroyBanner clears it.
    _isBannerLoaded = true;
}

// Called with _lock held, for a move. Unsubscribing first keeps late notices of the old banner
// from being taken for the new one's. Unlike DestroyBanner it leaves _isBannerLoaded set, so
// ShowBanner does not load at once while the replacement is pending.
void IronSourceAdsMediation::ForgetBanner() {
    using Self = IronSourceAdsMediation;
    if (!_bannerAd) return;
    Unsubscribe(_bannerAd->OnAdLoaded(), this, &Self::HandleBannerAdLoaded);
    Unsubscribe(_bannerAd->OnAdLoadFailed(), this, &Self::HandleBannerAdLoadFailed);
    _bannerAd->DestroyAd();
    _bannerAd.reset();
}

// The lock covers only the flag and the ad object; the event is raised after its release, so
// listeners do not run while this handler holds it.
void IronSourceAdsMediation::HandleBannerAdLoaded(const lp::LevelPlayAdInfo&) {
    {
        std::lock_guard lock(_lock);
        // It shows itself on load; a banner hidden meanwhile stays hidden.
        if (!_isBannerShowing && _bannerAd) _bannerAd->HideAd();
    }
    InvokeOnBannerLoaded();
}

void IronSourceAdsMediation::HandleBannerAdLoadFailed(const lp::LevelPlayAdError&) { InvokeOnBannerLoadFailed(); }

// The ad object is kept, so ShowBanner at the same position can bring it back without a new load.
void IronSourceAdsMediation::HideBanner() {
    std::lock_guard lock(_lock);
    _isBannerShowing = false;
    if (_bannerAd) _bannerAd->HideAd();
}

void IronSourceAdsMediation::DestroyBanner() {
    std::lock_guard lock(_lock);
    if (_bannerAd) {
        _bannerAd->DestroyAd();
        _bannerAd.reset();
    }
    // Makes the next ShowBanner load a new banner at once, whatever its position.
    _isBannerLoaded = false;
}

// MREC ---------------------------------------------------------------------

void IronSourceAdsMediation::ShowMrec(BannerPosition position) {
    // An existing MREC is shown again only at its current position. Otherwise LoadMrec replaces it
    // immediately, without the one-frame wait of a moved banner.
    std::lock_guard lock(_lock);
    if (_mrecBannerAd && position == CurrentMrecPosition()) _mrecBannerAd->ShowAd();
    else LoadMrec(position);
}

// The coordinates are ignored; the MREC goes to the banner's current position.
void IronSourceAdsMediation::ShowMrec(std::int32_t, std::int32_t) { ShowMrec(CurrentBannerPosition()); }

// Called with _lock held. The old object is destroyed before its replacement is made.
void IronSourceAdsMediation::LoadMrec(BannerPosition position) {
    using Self = IronSourceAdsMediation;
    if (_mrecBannerAd) {
        _mrecBannerAd->DestroyAd();
        _mrecBannerAd.reset();
    }
    _mrecBannerAd = std::make_unique<lp::LevelPlayBannerAd>(
        Settings().IronSourceMrecAdUnit(), lp::LevelPlayAdSize::MediumRectangle(), ScreenPosition(position),
        CurrentMrecPlacement(), /*displayOnLoad=*/true, /*respectSafeArea=*/false);
    Subscribe(_mrecBannerAd->OnAdLoaded(), this, &Self::HandleMrecAdLoaded);
    Subscribe(_mrecBannerAd->OnAdLoadFailed(), this, &Self::HandleMrecAdLoadFailed);
    _mrecBannerAd->LoadAd();
    // ShowMrec compares against this position to choose between showing and reloading.
    SetCurrentMrecPosition(position);
}

void IronSourceAdsMediation::HandleMrecAdLoaded(const lp::LevelPlayAdInfo&) { InvokeOnMrecLoaded(); }
void IronSourceAdsMediation::HandleMrecAdLoadFailed(const lp::LevelPlayAdError&) { InvokeOnMrecLoadFailed(); }

void IronSourceAdsMediation::HideMrec() {
    std::lock_guard lock(_lock);
    if (_mrecBannerAd) _mrecBannerAd->HideAd();
}

// Impressions --------------------------------------------------------------

void IronSourceAdsMediation::HandleImpressionDataReady(const lp::LevelPlayImpressionData& data) {
    // One warning names all the missing fields, and the impression is still recorded.
    if (!data.adUnit || !data.placement || !data.adNetwork || !data.instanceName || !data.revenue)
        engine::Log::Warningf(
            "IronSourceAdsMediation: impression data without {}{}{}{}{}; recorded with empty texts and 0 revenue",
            data.adUnit ? "" : "ad unit ", data.placement ? "" : "placement ", data.adNetwork ? "" : "ad network ",
            data.instanceName ? "" : "instance name ", data.revenue ? "" : "revenue");
    // The lower-case copy only selects the show event; the record keeps the unit as delivered.
    // Interstitial and rewarded units match neither branch, as their shows are logged by their own
    // handlers.
    std::string kind = data.adUnit.value_or("");
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string placement = data.placement.value_or("");
    // The placement overrides the unit: unit "Banner" with placement "home_nrec" gives kind "mrec"
    // and logs an MREC show, while the revenue record still says "Banner". The search is
    // case-sensitive.
    if (!placement.empty() && placement.find("nrec") != std::string::npos) kind = "mrec";
    if (kind == "mrec") LogMrecShowSuccessEvent();
    else if (kind == "banner") LogBannerShowSuccessEvent();
    // The names as delivered (empty when missing); no revenue counts as 0.
    const std::string adNetwork = data.adNetwork.value_or("");
    const std::string instanceName = data.instanceName.value_or("");
    const std::string adUnit = data.adUnit.value_or("");
    // A missing revenue goes on as 0.0, which passes the logger's check, so it is not warned about
    // a second time.
    FirebaseAdsRevenueLogger::LogLevelPlayImpression({.adNetwork = adNetwork,
                                                      .instanceName = instanceName,
                                                      .adUnit = adUnit,
                                                      .placement = placement,
                                                      .revenue = data.revenue.value_or(0.0)});
}

void IronSourceAdsMediation::OnApplicationPause(bool paused) { lp::LevelPlay::OnApplicationPause(paused); }

}  // namespace QuorvaneFoundation::Ads

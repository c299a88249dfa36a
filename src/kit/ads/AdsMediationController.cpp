/*
 * Runs the adverts of two adapters, a primary one and AdMob, from load to show to outcome, and the
 * consent flow. The adapters answer by events, whose handlers hand their work to OnMainThread
 * before touching state. A show opens the slot of its format with BeginShow; whichever outcome
 * comes first, a close, a failure, a timeout or a newer show, takes it with TakeShow and is told
 * to the caller. Failed loads are retried with growing delays, and a watchdog reloads
 * interstitials and rewarded videos that are missing. The showing flag and the end time of the
 * last full-screen advert are static.
 */
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/AdsMediationControllerOnMainThread.h"

#include <algorithm>
#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "kit/ads/AdTrace.h"
#include "kit/ads/AdsMediationFactory.h"
#include "kit/ads/BaseAdsMediation.h"
#include "kit/ads/INativeOverlayMediation.h"
#include "kit/common/KitClock.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/common/WaitObjects.h"
#include "kit/data/QVNData.h"
#include "kit/firebase/FirebaseManager.h"
#include "platform/levelplay/LevelPlay.h"
#include "kit/sdk/QuorvaneSDK.h"
#include "platform/ump/ConsentForm.h"

namespace QuorvaneFoundation::Ads {
namespace {

using Format = AdTrace::Format;
using Action = AdTrace::Action;

void Trace(Format format, Action action, const AdTrace::Details& details = {}) {
    AdTrace::Emit(format, action, details);
}

constexpr const char* kAdmob = "admob";

void TraceConsent(std::string_view answer) {
    AdTrace::Emit(Format::Consent, Action::Consent, {.answer = answer});
}

}  // namespace

AdTrace::Format AdsMediationController::TraceFormat(ShowFormat format) {
    switch (format) {
        case ShowFormat::Interstitial: return Format::Interstitial;
        case ShowFormat::Rewarded: return Format::Rewarded;
        case ShowFormat::RewardedInterstitial: return Format::RewardedInterstitial;
        case ShowFormat::AppOpen: break;
    }
    return Format::AppOpen;
}

// Switches shared by the whole class: oneOutcomePerShow turns on the show timeout and the refusal
// of a second outcome, loadTimeout the timers that give up on an unanswered load.
AdsMediationController::Guards AdsMediationController::s_guards{};

// _alive holds the strong reference and _aliveWatch its weak twin; the consent callbacks keep
// copies of the weak one to learn whether the controller still exists.
AdsMediationController::AdsMediationController() : _alive(std::make_shared<int>(0)), _aliveWatch(_alive) {
    // Room for every screen's entry at once, so a screen's first show in
    // play does not grow a stack.
    constexpr std::size_t kAppearanceRoom = 8;
    _bannerAppearances.reserve(kAppearanceRoom);
    _mrecAppearances.reserve(kAppearanceRoom);
    _nativeOverlayAppearances.reserve(kAppearanceRoom);
}

AdsMediationController::~AdsMediationController() {
    // Only the remembered controller clears the pointer; a duplicate being destroyed must not make
    // Instance forget the live one.
    if (s_instance == this) s_instance = nullptr;
}

// Instance and creation -------------------------------------------------------

AdsMediationController* AdsMediationController::Instance() {
    // Three steps: the remembered controller, then one already placed in the scene, then a new
    // object that survives scene changes. The result is null when there is no current scene, so
    // callers must be ready for that.
    if (s_instance) return s_instance;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    for (const auto& root : scene->roots()) {
        if (auto* found = root->GetComponentInChildren<AdsMediationController>(true)) {
            s_instance = found;
            return found;
        }
    }
    engine::GameObject* object = engine::GameObject::Create(kObjectName);
    object->DontDestroyOnLoad();
    return object->AddComponent<AdsMediationController>();  // Awake remembers it
}

void AdsMediationController::Awake() {
    if (!s_instance) s_instance = this;
    // Start stores it again; storing it now lets events raised before the
    // first frame be told from those of other threads.
    mainThread = std::this_thread::get_id();
    // Work from other threads needs a dispatcher; make it now, on this thread.
    Common::QVNMainThreadDispatcher::Instance();
    // Comes after the steps that events depend on: the adapters made here may report from other
    // threads, which needs the thread id and the dispatcher above.
    Init();
    gameObject().DontDestroyOnLoad();
}

void AdsMediationController::Init() {
    adsMediation = AdsMediationFactory::MakePrimary();
    adsMediation->Init();
    _bannerHeightInPixels = adsMediation->BannerHeightInPixels();
    _mrecHeightInPixels = adsMediation->MrecHeightInPixels();
    _mrecWidthInPixels = adsMediation->MrecWidthInPixels();
    SubscribePrimary();

    _admobMediation = AdsMediationFactory::MakeAdmob();
    _bannerHeightInPixels = _admobMediation->BannerHeightInPixels();
    _mrecHeightInPixels = _admobMediation->MrecHeightInPixels();
    // The overlay is an optional interface, found by cast; an adapter without it leaves the height
    // as it was.
    if (auto* overlay = dynamic_cast<INativeOverlayMediation*>(_admobMediation.get()))
        _nativeOverlayHeightInPixels = overlay->NativeOverlayHeightInPixels();
    _admobMediation->Init();
    SubscribeAdmob();
}

void AdsMediationController::SubscribePrimary() {
    using Self = AdsMediationController;
    BaseAdsMediation& a = *adsMediation;
    a.OnInterstitialClosed().Add({this, &Self::OnInterstitialClosed});
    a.OnInterstitialDisplayFailed().Add({this, &Self::OnInterstitialDisplayFailed});
    a.OnInterstitialLoadFailed().Add({this, &Self::OnInterstitialLoadFailed});
    a.OnInterstitialLoaded().Add({this, &Self::OnInterstitialLoaded});
    a.OnRewardedClosed().Add({this, &Self::OnRewardedClosed});
    a.OnRewardedDisplayFailed().Add({this, &Self::OnRewardedDisplayFailed});
    a.OnRewardedLoaded().Add({this, &Self::OnRewardedLoaded});
    a.OnRewardedLoadFailed().Add({this, &Self::OnRewardedLoadFailed});
    a.OnRewardedSuccess().Add({this, &Self::OnRewardedSuccess});
    a.OnBannerLoaded().Add({this, &Self::OnPrimaryBannerLoaded});
    a.OnBannerLoadFailed().Add({this, &Self::OnPrimaryBannerLoadFailed});
    a.OnAoaClosed().Add({this, &Self::OnPrimaryAoaClosed});
    a.OnAoaDisplayFailed().Add({this, &Self::OnPrimaryAoaDisplayFailed});
    a.OnAoaLoaded().Add({this, &Self::OnPrimaryAoaLoaded});
    a.OnAoaLoadFailed().Add({this, &Self::OnPrimaryAoaLoadFailed});
}

void AdsMediationController::SubscribeAdmob() {
    using Self = AdsMediationController;
    BaseAdsMediation& a = *_admobMediation;
    a.OnBannerLoaded().Add({this, &Self::OnAdmobBannerLoaded});
    a.OnBannerLoadFailed().Add({this, &Self::OnAdmobBannerLoadFailed});
    a.OnMrecLoaded().Add({this, &Self::OnAdmobMrecLoaded});
    a.OnRewardedInterstitialClosed().Add({this, &Self::OnRewardedInterstitialClosed});
    a.OnRewardedInterstitialDisplayFailed().Add({this, &Self::OnRewardedInterstitialDisplayFailed});
    a.OnRewardedInterstitialLoaded().Add({this, &Self::OnRewardedInterstitialLoaded});
    a.OnRewardedInterstitialLoadFailed().Add({this, &Self::OnRewardedInterstitialLoadFailed});
    a.OnRewardedInterstitialSuccess().Add({this, &Self::OnRewardedInterstitialSuccess});
    a.OnAoaLoaded().Add({this, &Self::OnAdmobAoaLoaded});
    a.OnAoaLoadFailed().Add({this, &Self::OnAdmobAoaLoadFailed});
    a.OnAoaDisplayFailed().Add({this, &Self::OnAdmobAoaDisplayFailed});
    a.OnAoaClosed().Add({this, &Self::OnAdmobAoaClosed});
    if (auto* overlay = dynamic_cast<INativeOverlayMediation*>(&a))
        overlay->OnNativeOverlayRendered().Add({this, &Self::OnAdmobNativeOverlayRendered});
}

void AdsMediationController::Start() {
    // Read by networks' threads: written only if it changed (it never does
    // when the controller starts where it was created).
    if (mainThread != std::this_thread::get_id()) mainThread = std::this_thread::get_id();
    _watchdog = StartCoroutine(CheckAdAvailable());
}

void AdsMediationController::OnDestroy() {
    StopCoroutine(_watchdog);
    // From here the weak copies no longer lock, so a consent answer that arrives later returns
    // before it touches the controller.
    _alive.reset();
    // Adapters outlive nothing that listens: they go with the controller.
}

void AdsMediationController::OnApplicationPause(bool paused) {
    adsMediation->OnApplicationPause(paused);
    if (paused)
        _admobMediation->PauseBannerAutoRefresh();
    else
        _admobMediation->ResumeBannerAutoRefresh();
}

// Static state ----------------------------------------------------------------

std::int64_t AdsMediationController::MilisecondsFromLastFullscreenAdsShown() {
    // With the mark at 0, as ResetFullscreenState leaves it, this is the whole Unix time in
    // milliseconds and reads as very long ago. It is negative if the clock was set back to before
    // the mark.
    return Common::KitClock::UnixMilliseconds() - s_lastFullscreenAdsShown;
}

void AdsMediationController::MarkLastFullscreenAdsShown() {
    s_lastFullscreenAdsShown = Common::KitClock::UnixMilliseconds();
}

void AdsMediationController::ResetFullscreenState() {
    s_isFullScreenAdsShowing = false;
    s_lastFullscreenAdsShown = 0;
}

// Seconds to wait after failure number attempt: 1 gives 2, 2 gives 4, 3 gives 8, 4 gives 16, and 5
// or more gives 32, while zero or less gives 1. The cap also keeps the shift within the width of
// int.
int AdsMediationController::GetRetryDelayForCurrentAttempt(int attempt) {
    if (attempt < 1) return 1;
    return 1 << std::min(5, attempt);
}

bool AdsMediationController::CollapsibleBannerFallbackEnabled() const {
    return Data::QVNData::CollapsibelBannerFallbackEnabled();
}

void AdsMediationController::SetLevelPlayAdaptersDebug(bool enabled) {
    platform::levelplay::LevelPlay::SetAdaptersDebug(enabled);
}

// Shows: exactly one outcome each ------------------------------------------------

void AdsMediationController::BeginShow(ShowFormat format) {
    // The enum value is the index into _shows, so each format has one slot, and a new format needs
    // room in that array.
    PendingShow& show = _shows[static_cast<int>(format)];
    show.pending = true;
    // Numbers this show, so a timer left over from an earlier one can tell that the slot has moved
    // on.
    std::uint32_t serial = ++show.serial;
    StopCoroutine(show.giveUp);
    // No timer is started on an inactive controller; the slot then stays open until the network
    // answers or the next show ends it.
    if (isActiveAndEnabled() && s_guards.oneOutcomePerShow) show.giveUp = StartCoroutine(IEGiveUpShow(format, serial));
}

// Gate for show outcomes: the first one closes the slot and gets true, the next finds pending
// false and gets false, so its caller must stop there. A display failure followed by a close
// therefore reaches the game once. With oneOutcomePerShow off the answer is true each time.
bool AdsMediationController::TakeShow(ShowFormat format, std::string_view outcome) {
    PendingShow& show = _shows[static_cast<int>(format)];
    if (!show.pending && s_guards.oneOutcomePerShow) {
        engine::Log::Warningf("AdsMediationController: {} {} with no show waiting for it; ignored",
                              AdTrace::Name(TraceFormat(format)), outcome);
        return false;
    }
    show.pending = false;
    StopCoroutine(show.giveUp);
    return true;
}

// Called first by the four show methods, before they store new callbacks: ending an old show
// afterwards would call the new caller's functions and leave the old caller without an answer.
void AdsMediationController::EndShowsStillWaiting() {
    if (!s_guards.oneOutcomePerShow) return;
    for (ShowFormat format :
         {ShowFormat::Interstitial, ShowFormat::Rewarded, ShowFormat::RewardedInterstitial, ShowFormat::AppOpen}) {
        if (!_shows[static_cast<int>(format)].pending) continue;
        engine::Log::Warningf("AdsMediationController: an advert was asked while the {} show before it had no "
                              "outcome yet; that one is ended first",
                              AdTrace::Name(TraceFormat(format)));
        switch (format) {
            case ShowFormat::Interstitial: InterstitialEnded(false); break;
            case ShowFormat::Rewarded:
                // The next request clears the reward and takes the callbacks,
                // so this caller hears now, not a frame later.
                if (gotRewarded) {
                    // Does at once what RewardedEnded(true) and InvokeRewardedClosedWithDelay do
                    // over two frames; a change to either belongs here too.
                    TakeShow(format, "closed");
                    MarkLastFullscreenAdsShown();
                    s_isFullScreenAdsShowing = false;
                    gotRewarded = false;
                    Trace(Format::Rewarded, Action::Closed);
                    Trace(Format::Rewarded, Action::Rewarded);
                    if (onRewardedFinished) onRewardedFinished(true);
                    LoadRewardedAds();
                } else {
                    RewardedEnded(false);
                }
                break;
            case ShowFormat::RewardedInterstitial:
                if (gotRewarded) {
                    // The same shortcut for OnRewardedInterstitialClosed and its delayed
                    // completion. gotRewarded keeps its value here; both rewarded show methods
                    // clear it before they begin.
                    TakeShow(format, "closed");
                    MarkLastFullscreenAdsShown();
                    s_isFullScreenAdsShowing = false;
                    Trace(Format::RewardedInterstitial, Action::Closed);
                    Trace(Format::RewardedInterstitial, Action::Rewarded);
                    if (onRewardedInterstitialFinished) onRewardedInterstitialFinished(true);
                    LoadRewardedInterstitialAds();
                } else {
                    OnRewardedInterstitialDisplayFailed();
                }
                break;
            // _loadedAoaNetwork, the network that loaded last, serves only as the name in the
            // trace.
            case ShowFormat::AppOpen: AoaEnded(_loadedAoaNetwork, false); break;
        }
    }
}

// Timeout for one show: if the slot is still open and still carries the same serial, the show is
// ended as a failure, or as a close where a reward was earned.
engine::Routine AdsMediationController::IEGiveUpShow(ShowFormat format, std::uint32_t serial) {
    co_await engine::WaitForSecondsRealtime(kShowAnswerTimeoutSeconds);
    PendingShow& show = _shows[static_cast<int>(format)];
    // Say show 4 was answered and show 5 has opened the slot since: pending is true again, but
    // serial 5 differs from 4, and the old timer leaves the new show alone.
    if (!show.pending || show.serial != serial) co_return;
    engine::Log::Warningf("AdsMediationController: an advert show had no outcome after {} s; it is ended",
                          kShowAnswerTimeoutSeconds);
    switch (format) {
        case ShowFormat::Interstitial: OnInterstitialDisplayFailed(); break;
        case ShowFormat::Rewarded:
            // A reward the network did report is kept.
            if (gotRewarded)
                OnRewardedClosed();
            else
                OnRewardedDisplayFailed();
            break;
        case ShowFormat::RewardedInterstitial:
            if (gotRewarded)
                OnRewardedInterstitialClosed();
            else
                OnRewardedInterstitialDisplayFailed();
            break;
        case ShowFormat::AppOpen: AoaEnded(_loadedAoaNetwork, false); break;
    }
}

// Waiting for the run-time identifiers ----------------------------------------------

engine::Routine AdsMediationController::WaitForRuntimeIds(float limitSeconds) {
    // Returns in either case, so its callers go on without the identifiers once the limit passes.
    // Unscaled time keeps the limit real even while the game's time scale is zero.
    float waited = 0;
    while (!QuorvaneSDK::IsRuntimeApiLoaded() && waited < limitSeconds) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
}

// Interstitials -----------------------------------------------------------------

bool AdsMediationController::IsInterstitialAvailable() const { return adsMediation->IsInterstitialAvailable(); }

std::string AdsMediationController::LoadedInterstitialNetwork() const {
    return adsMediation->LoadedInterstitialNetworkName();
}

void AdsMediationController::InitInterstitial() {
    if (_interstitialInitialized) return;
    // Set before the wait begins, so a second call while the first still waits does not start a
    // second initialisation.
    _interstitialInitialized = true;
    StartCoroutine(IEInitInterstitial());
}

// The adapter is initialised only after the wait, since the identifiers may arrive at run time,
// and the first load follows the initialisation.
engine::Routine AdsMediationController::IEInitInterstitial() {
    co_await WaitForRuntimeIds(kRuntimeIdWaitSeconds);
    Trace(Format::Interstitial, Action::Init, {.network = adsMediation->AdPlatform()});
    adsMediation->InitInterstitial();
    LoadInterstitial();
}

// Common path for the first load, each retry, the reload after a show and the watchdog. All of its
// state is set before the adapter is called, so an answer that comes from inside that call finds
// the load already open.
void AdsMediationController::LoadInterstitial() {
    _interstitialLoading = true;
    _lastLoadInterstitialTimestamp = Common::KitClock::UnixSeconds();
    std::uint32_t serial = ++_interstitialLoadSerial;
    Trace(Format::Interstitial, Action::Load, {.network = adsMediation->AdPlatform()});
    StopCoroutine(_interstitialLoadGiveUp);
    if (isActiveAndEnabled() && s_guards.loadTimeout)
        _interstitialLoadGiveUp = StartCoroutine(IEGiveUpInterstitialLoad(serial));
    adsMediation->LoadInterstitial();
}

// Counts a silent network as a failed load. The flag shows whether any load is open, the serial
// whether it is still the one this timer was started for; a newer load has its own timer.
engine::Routine AdsMediationController::IEGiveUpInterstitialLoad(std::uint32_t serial) {
    co_await engine::WaitForSecondsRealtime(kLoadAnswerTimeoutSeconds);
    if (!_interstitialLoading || serial != _interstitialLoadSerial) co_return;
    engine::Log::Warningf("AdsMediationController: interstitial load had no answer after {} s; counted as failed",
                          kLoadAnswerTimeoutSeconds);
    InterstitialLoadFailed();
}

void AdsMediationController::OnInterstitialLoaded(std::string network) {
    // The name moves into the closure, which may run after this handler has returned.
    OnMainThread([this, network = std::move(network)] {
        _interstitialLoading = false;
        StopCoroutine(_interstitialLoadGiveUp);
        // A success starts the back-off afresh: the next failure waits 2 s again, whatever went
        // before.
        interstitialRetryAttempt = 0;
        Trace(Format::Interstitial, Action::Loaded, {.network = network});
    });
}

void AdsMediationController::OnInterstitialLoadFailed() {
    OnMainThread([this] {
        // Once the timeout has counted a load as failed, a late failure for it would start a
        // second retry beside the first.
        if (!_interstitialLoading) {
            engine::Log::Warning("AdsMediationController: interstitial load failure with no load waiting; ignored");
            return;
        }
        InterstitialLoadFailed();
    });
}

// Shared by a reported failure and the timeout. The attempt is raised before the delay is
// computed, so a first failure waits 2 s and a third in a row 8 s.
void AdsMediationController::InterstitialLoadFailed() {
    _interstitialLoading = false;
    StopCoroutine(_interstitialLoadGiveUp);
    ++interstitialRetryAttempt;
    int delay = GetRetryDelayForCurrentAttempt(interstitialRetryAttempt);
    Trace(Format::Interstitial, Action::LoadFailed, {.network = adsMediation->AdPlatform()});
    Trace(Format::Interstitial, Action::Retry, {.attempt = interstitialRetryAttempt, .delay = double(delay)});
    StartCoroutine(IELoadInterstitialDelay(delay));
}

engine::Routine AdsMediationController::IELoadInterstitialDelay(int delaySeconds) {
    co_await engine::WaitForSecondsRealtime(static_cast<float>(delaySeconds));
    LoadInterstitial();
}

void AdsMediationController::ShowInterstitial(std::string_view placement, FinishedCallback onFinished) {
    EndShowsStillWaiting();
    onIntersititalFinished = onFinished;
    bool available = adsMediation->IsInterstitialAvailable();
    if (available) s_isFullScreenAdsShowing = true;
    Trace(Format::Interstitial, available ? Action::Show : Action::ShowUnavailable,
          {.network = adsMediation->AdPlatform(), .placement = placement});
    // The slot is opened before the adapter is called, for the adapter may answer inside that
    // call. Both happen even with no advert ready: a display failure from the adapter, or else the
    // timeout, then gives the caller its answer.
    BeginShow(ShowFormat::Interstitial);
    adsMediation->ShowInterstitial(placement);
}

void AdsMediationController::OnInterstitialClosed() {
    OnMainThread([this] { InterstitialEnded(true); });
}

void AdsMediationController::OnInterstitialDisplayFailed() {
    OnMainThread([this] { InterstitialEnded(false); });
}

// Interstitial outcomes all come through here, with success true only for a close the network
// reported; the replacement is loaded last, whatever the outcome.
void AdsMediationController::InterstitialEnded(bool success) {
    if (!TakeShow(ShowFormat::Interstitial, success ? "closed" : "display failure")) return;
    // Stamped before the caller hears of it, so an app-open request made
    // from the completion already sees this advert.
    MarkLastFullscreenAdsShown();
    s_isFullScreenAdsShowing = false;
    Trace(Format::Interstitial, success ? Action::Closed : Action::DisplayFailed);
    if (onIntersititalFinished) onIntersititalFinished(success);
    LoadInterstitial();
}

// Rewarded videos ---------------------------------------------------------------

bool AdsMediationController::IsRewardedAvailable() const { return adsMediation->IsRewardedAdsAvailable(); }

std::string AdsMediationController::LoadedRewardedNetwork() const { return adsMediation->LoadedRewardedNetworkName(); }

void AdsMediationController::InitRewardedAds() {
    if (_rewardedInitialized) return;
    _rewardedInitialized = true;
    StartCoroutine(IEInitRewardedAds());
}

engine::Routine AdsMediationController::IEInitRewardedAds() {
    co_await WaitForRuntimeIds(kRuntimeIdWaitSeconds);
    Trace(Format::Rewarded, Action::Init, {.network = adsMediation->AdPlatform()});
    adsMediation->InitRewardedAds();
    LoadRewardedAds();
}

// Mirrors LoadInterstitial with its own flag, timestamp, serial and timer, so the two formats can
// load side by side without mixing their answers.
void AdsMediationController::LoadRewardedAds() {
    _rewardedLoading = true;
    _lastLoadRewardedTimestamp = Common::KitClock::UnixSeconds();
    std::uint32_t serial = ++_rewardedLoadSerial;
    Trace(Format::Rewarded, Action::Load, {.network = adsMediation->AdPlatform()});
    StopCoroutine(_rewardedLoadGiveUp);
    if (isActiveAndEnabled() && s_guards.loadTimeout)
        _rewardedLoadGiveUp = StartCoroutine(IEGiveUpRewardedLoad(serial));
    adsMediation->LoadRewardedAds();
}

engine::Routine AdsMediationController::IEGiveUpRewardedLoad(std::uint32_t serial) {
    co_await engine::WaitForSecondsRealtime(kLoadAnswerTimeoutSeconds);
    // A network that loads rewarded videos by itself may already have one.
    if (!_rewardedLoading || serial != _rewardedLoadSerial || adsMediation->IsRewardedAdsAvailable()) co_return;
    engine::Log::Warningf("AdsMediationController: rewarded load had no answer after {} s; counted as failed",
                          kLoadAnswerTimeoutSeconds);
    RewardedLoadFailed();
}

void AdsMediationController::OnRewardedLoaded(std::string network) {
    OnMainThread([this, network = std::move(network)] {
        _rewardedLoading = false;
        StopCoroutine(_rewardedLoadGiveUp);
        rewardedRetryAttempt = 0;
        Trace(Format::Rewarded, Action::Loaded, {.network = network});
        // Raised last, once the flag, timer and attempt count are settled, so a listener that acts
        // at once sees a finished load.
        _onRewardedReady.Invoke(true);
    });
}

void AdsMediationController::OnRewardedLoadFailed() {
    OnMainThread([this] {
        if (!_rewardedLoading) {
            engine::Log::Warning("AdsMediationController: rewarded load failure with no load waiting; ignored");
            return;
        }
        RewardedLoadFailed();
    });
}

void AdsMediationController::RewardedLoadFailed() {
    _rewardedLoading = false;
    StopCoroutine(_rewardedLoadGiveUp);
    ++rewardedRetryAttempt;
    int delay = GetRetryDelayForCurrentAttempt(rewardedRetryAttempt);
    Trace(Format::Rewarded, Action::LoadFailed, {.network = adsMediation->AdPlatform()});
    Trace(Format::Rewarded, Action::Retry, {.attempt = rewardedRetryAttempt, .delay = double(delay)});
    StartCoroutine(IELoadRewardedAdsDelay(delay));
}

engine::Routine AdsMediationController::IELoadRewardedAdsDelay(int delaySeconds) {
    co_await engine::WaitForSecondsRealtime(static_cast<float>(delaySeconds));
    LoadRewardedAds();
}

// One of the two callbacks is used per show: onShowFailed when it ended as a display failure,
// onFinished after a close, with true if the reward was earned.
void AdsMediationController::ShowRewardedAds(std::string_view placement, Callback onShowFailed,
                                             FinishedCallback onFinished) {
    EndShowsStillWaiting();
    // Cleared only after EndShowsStillWaiting, which reads it to decide whether the show before
    // had earned its reward.
    gotRewarded = false;
    onRewardedShowFailed = onShowFailed;
    onRewardedFinished = onFinished;
    bool available = adsMediation->IsRewardedAdsAvailable();
    if (available) s_isFullScreenAdsShowing = true;
    Trace(Format::Rewarded, available ? Action::Show : Action::ShowUnavailable,
          {.network = adsMediation->AdPlatform(), .placement = placement});
    BeginShow(ShowFormat::Rewarded);
    adsMediation->ShowRewardedAds(placement);
}

void AdsMediationController::OnRewardedSuccess() {
    OnMainThread([this] {
        // Only records the reward; the caller hears of it with the close. The flag is shared with
        // rewarded interstitials, which works because a new show of either kind first ends an open
        // one and then clears it.
        gotRewarded = true;
        Trace(Format::Rewarded, Action::RewardEarned);
    });
}

void AdsMediationController::OnRewardedClosed() {
    OnMainThread([this] { RewardedEnded(true); });
}

void AdsMediationController::OnRewardedDisplayFailed() {
    OnMainThread([this] { RewardedEnded(false); });
}

// A failure answers the caller at once through onRewardedShowFailed; a close hands over to
// InvokeRewardedClosedWithDelay. The next load starts in both cases, before the delayed completion
// runs.
void AdsMediationController::RewardedEnded(bool displayed) {
    if (!TakeShow(ShowFormat::Rewarded, displayed ? "closed" : "display failure")) return;
    MarkLastFullscreenAdsShown();
    s_isFullScreenAdsShowing = false;
    if (displayed) {
        Trace(Format::Rewarded, Action::Closed);
        // A network may report the reward just after the close: the
        // completion waits a frame so such a reward still counts.
        StartCoroutine(InvokeRewardedClosedWithDelay());
    } else {
        Trace(Format::Rewarded, Action::DisplayFailed);
        if (onRewardedShowFailed) onRewardedShowFailed();
    }
    LoadRewardedAds();
}

engine::Routine AdsMediationController::InvokeRewardedClosedWithDelay() {
    co_await engine::NextFrame{};
    s_isFullScreenAdsShowing = false;
    // Taken and cleared before the callback, which thus gets this show's result and can start
    // another show without the old reward lingering.
    bool rewarded = gotRewarded;
    gotRewarded = false;
    Trace(Format::Rewarded, rewarded ? Action::Rewarded : Action::NotRewarded);
    if (onRewardedFinished) onRewardedFinished(rewarded);
}

// Rewarded interstitials ------------------------------------------------------------

bool AdsMediationController::IsRewardedInterstitialAvailable() const {
    return adsMediation->IsRewardedInterstitialAvailable();
}

// Runs at once, without the wait for run-time identifiers that the interstitial and rewarded
// set-up has.
void AdsMediationController::InitRewardedInterstitialAds() {
    Trace(Format::RewardedInterstitial, Action::Init, {.network = adsMediation->AdPlatform()});
    adsMediation->InitRewardedInterstitialAds();
    LoadRewardedInterstitialAds();
}

// Keeps no loading flag, timestamp or timer, so neither the load timeout nor the watchdog covers
// this format; after the first load, a repeat comes from a reported failure or from a close.
void AdsMediationController::LoadRewardedInterstitialAds() {
    Trace(Format::RewardedInterstitial, Action::Load, {.network = adsMediation->AdPlatform()});
    adsMediation->LoadRewardedInterstitial();
}

void AdsMediationController::ShowRewardedInterstitial(std::string_view placement, Callback onShowFailed,
                                                      FinishedCallback onFinished) {
    EndShowsStillWaiting();
    gotRewarded = false;
    onRewardedInterstitialShowFailed = onShowFailed;
    onRewardedInterstitialFinished = onFinished;
    bool available = adsMediation->IsRewardedInterstitialAvailable();
    if (available) s_isFullScreenAdsShowing = true;
    Trace(Format::RewardedInterstitial, available ? Action::Show : Action::ShowUnavailable,
          {.network = adsMediation->AdPlatform(), .placement = placement});
    BeginShow(ShowFormat::RewardedInterstitial);
    adsMediation->ShowRewardedInterstitial(placement);
}

void AdsMediationController::OnRewardedInterstitialLoaded() {
    OnMainThread([this] {
        rewardedInterstitialRetryAttempt = 0;
        Trace(Format::RewardedInterstitial, Action::Loaded, {.network = kAdmob});
    });
}

void AdsMediationController::OnRewardedInterstitialLoadFailed() {
    OnMainThread([this] {
        ++rewardedInterstitialRetryAttempt;
        int delay = GetRetryDelayForCurrentAttempt(rewardedInterstitialRetryAttempt);
        Trace(Format::RewardedInterstitial, Action::LoadFailed, {.network = kAdmob});
        Trace(Format::RewardedInterstitial, Action::Retry,
              {.attempt = rewardedInterstitialRetryAttempt, .delay = double(delay)});
        StartCoroutine(LoadRewardedInterstitialWithDelay(delay));
    });
}

engine::Routine AdsMediationController::LoadRewardedInterstitialWithDelay(int delaySeconds) {
    co_await engine::WaitForSecondsRealtime(static_cast<float>(delaySeconds));
    LoadRewardedInterstitialAds();
}

void AdsMediationController::OnRewardedInterstitialSuccess() {
    OnMainThread([this] {
        gotRewarded = true;
        Trace(Format::RewardedInterstitial, Action::RewardEarned);
    });
}

void AdsMediationController::OnRewardedInterstitialClosed() {
    OnMainThread([this] {
        // Unlike RewardedEnded, a close here leaves the showing flag up; the completion one frame
        // later lowers it.
        if (!TakeShow(ShowFormat::RewardedInterstitial, "closed")) return;
        MarkLastFullscreenAdsShown();
        Trace(Format::RewardedInterstitial, Action::Closed);
        LoadRewardedInterstitialAds();
        StartCoroutine(InvokeRewardedInterstitialClosedWithDelay());
    });
}

engine::Routine AdsMediationController::InvokeRewardedInterstitialClosedWithDelay() {
    // The frame's wait lets a reward reported just after the close still set gotRewarded before it
    // is read.
    co_await engine::NextFrame{};
    s_isFullScreenAdsShowing = false;
    Trace(Format::RewardedInterstitial, gotRewarded ? Action::Rewarded : Action::NotRewarded);
    if (onRewardedInterstitialFinished) onRewardedInterstitialFinished(gotRewarded);
}

void AdsMediationController::OnRewardedInterstitialDisplayFailed() {
    OnMainThread([this] {
        if (!TakeShow(ShowFormat::RewardedInterstitial, "display failure")) return;
        MarkLastFullscreenAdsShown();
        s_isFullScreenAdsShowing = false;
        Trace(Format::RewardedInterstitial, Action::DisplayFailed);
        if (onRewardedInterstitialShowFailed) onRewardedInterstitialShowFailed();
    });
}

// App-open adverts ------------------------------------------------------------------

bool AdsMediationController::IsAoaAvailable() const {
    return adsMediation->IsAoaAvailable() || _admobMediation->IsAoaAvailable();
}

bool AdsMediationController::LastAoaLoadFailed() const {
    return Data::QVNData::AdmobAoaEnabled() && _lastAdmobAoaLoadFailed;
}

void AdsMediationController::InitAoa() { StartCoroutine(IEInitAoa()); }

// Both adapters are initialised here, but the first load waits for the remote config or its own
// time limit.
engine::Routine AdsMediationController::IEInitAoa() {
    co_await WaitForRuntimeIds(kAoaRuntimeIdWaitSeconds);
    Trace(Format::AppOpen, Action::Init);
    adsMediation->InitAoa();
    _admobMediation->InitAoa();
    StartCoroutine(WaitRemoteConfigToLoadAoa());
}

engine::Routine AdsMediationController::WaitRemoteConfigToLoadAoa() {
    float waited = 0;
    // The first pass adds no time, since the last frame's duration passed before this wait began.
    // If the config is already there, the load starts in that pass without losing a frame.
    for (bool first = true;; first = false) {
        if (!first) waited += engine::Time::unscaledDeltaTime();
        // The limit lets app-open adverts load even when the config is never fetched.
        if (waited > kRemoteConfigWaitSeconds || Firebase::FirebaseManager::Instance().IsRemoteConfigFetched()) {
            LoadAoa();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Loads at the primary each time, at AdMob only when it is enabled and holds no advert. A retry
// caused by the primary thus does not ask AdMob to replace one that is ready.
void AdsMediationController::LoadAoa() {
    Trace(Format::AppOpen, Action::Load, {.network = adsMediation->AdPlatform()});
    adsMediation->LoadAoa();
    if (Data::QVNData::AdmobAoaEnabled() && !_admobMediation->IsAoaAvailable()) {
        Trace(Format::AppOpen, Action::Load, {.network = kAdmob});
        _admobMediation->LoadAoa();
    }
}

engine::Routine AdsMediationController::LoadAoaWithCurrentDelay() {
    // Computed once, as the wait begins. If the primary's failure makes the count 1, the wait is 2
    // s; AdMob's failure during it raises the count to 2 but does not lengthen it, and the first
    // failure of the next round makes it 3, so 8 s.
    co_await engine::WaitForSecondsRealtime(static_cast<float>(GetRetryDelayForCurrentAttempt(_aoaRetryAttempt)));
    // Must stand before LoadAoa: this routine is still running then, and a failure reported inside
    // the call would find IsRunning true and start no new wait.
    _aoaRetryWait = {};  // over: a failure of this load may start the next
    LoadAoa();
}

void AdsMediationController::ShowAoa(std::string_view placement, Callback finishedCallback) {
    EndShowsStillWaiting();
    _onAoaFinished = finishedCallback;
    // The primary is preferred; AdMob serves only when the primary has nothing ready.
    BaseAdsMediation* source = adsMediation->IsAoaAvailable()      ? adsMediation.get()
                               : _admobMediation->IsAoaAvailable() ? _admobMediation.get()
                                                                   : nullptr;
    if (!source) {
        Trace(Format::AppOpen, Action::ShowUnavailable, {.placement = placement});
        return;
    }
    Trace(Format::AppOpen, Action::Show, {.network = source->AdPlatform(), .placement = placement});
    BeginShow(ShowFormat::AppOpen);
    source->ShowAoa(placement);
}

void AdsMediationController::OnPrimaryAoaLoaded() {
    OnMainThread([this] {
        // The count is shared by both networks, so a load at either one resets the back-off for
        // both.
        _aoaRetryAttempt = 0;
        _loadedAoaNetwork = adsMediation->AdPlatform();
        Trace(Format::AppOpen, Action::Loaded, {.network = _loadedAoaNetwork});
    });
}

void AdsMediationController::OnAdmobAoaLoaded() {
    OnMainThread([this] {
        _aoaRetryAttempt = 0;
        _loadedAoaNetwork = kAdmob;
        Trace(Format::AppOpen, Action::Loaded, {.network = kAdmob});
    });
}

void AdsMediationController::OnPrimaryAoaLoadFailed() {
    OnMainThread([this] { AoaLoadFailed(adsMediation->AdPlatform()); });
}

void AdsMediationController::OnAdmobAoaLoadFailed() {
    OnMainThread([this] {
        // With AdMob's app-open adverts switched off, a failure must neither count nor start a
        // retry.
        if (!Data::QVNData::AdmobAoaEnabled()) return;
        _lastAdmobAoaLoadFailed = true;
        AoaLoadFailed(kAdmob);
    });
}

// A failure is counted and traced even when a wait is already running, so the delay in the trace
// can be longer than the one in effect.
void AdsMediationController::AoaLoadFailed(std::string_view network) {
    ++_aoaRetryAttempt;
    Trace(Format::AppOpen, Action::LoadFailed, {.network = network});
    Trace(Format::AppOpen, Action::Retry,
          {.network = network,
           .attempt = _aoaRetryAttempt,
           .delay = double(GetRetryDelayForCurrentAttempt(_aoaRetryAttempt))});
    // Each retry loads at both networks; were every failure to start its own
    // wait, two failing networks would double the waits on every round.
    if (!_aoaRetryWait.IsRunning()) _aoaRetryWait = StartCoroutine(LoadAoaWithCurrentDelay());
}

void AdsMediationController::OnPrimaryAoaClosed() {
    // Events of both networks end the same slot, as the app-open format has just one; the name
    // passed on only labels the trace.
    OnMainThread([this] { AoaEnded(adsMediation->AdPlatform(), true); });
}

void AdsMediationController::OnPrimaryAoaDisplayFailed() {
    OnMainThread([this] { AoaEnded(adsMediation->AdPlatform(), false); });
}

void AdsMediationController::OnAdmobAoaClosed() {
    OnMainThread([this] { AoaEnded(kAdmob, true); });
}

void AdsMediationController::OnAdmobAoaDisplayFailed() {
    OnMainThread([this] { AoaEnded(kAdmob, false); });
}

void AdsMediationController::AoaEnded(std::string_view network, bool displayed) {
    if (!TakeShow(ShowFormat::AppOpen, displayed ? "closed" : "display failure")) return;
    Trace(Format::AppOpen, displayed ? Action::Closed : Action::DisplayFailed, {.network = network});
    // The callback takes no argument: the caller learns that the app-open show is over, not
    // whether it was displayed. Loading follows in both cases.
    if (_onAoaFinished) _onAoaFinished();
    LoadAoa();
}

// The availability watchdog ---------------------------------------------------------

engine::Routine AdsMediationController::CheckAdAvailable() {
    for (;;) {
        co_await Common::WaitObjects::WaitFor45Seconds();
        std::int64_t now = Common::KitClock::UnixSeconds();
        // Zero stands for no load asked yet, so the watchdog does not start a format before its
        // first load. The absolute difference makes a large clock step in either direction count
        // as elapsed, and a load still open is left to its own timeout.
        if (_lastLoadInterstitialTimestamp != 0 &&
            std::llabs(now - _lastLoadInterstitialTimestamp) >= kWatchdogReloadAfterSeconds &&
            !adsMediation->IsInterstitialAvailable() && !_interstitialLoading) {
            Trace(Format::Interstitial, Action::WatchdogLoad, {.network = adsMediation->AdPlatform()});
            LoadInterstitial();
        }
        if (_lastLoadRewardedTimestamp != 0 &&
            std::llabs(now - _lastLoadRewardedTimestamp) >= kWatchdogReloadAfterSeconds &&
            !adsMediation->IsRewardedAdsAvailable() && !_rewardedLoading) {
            Trace(Format::Rewarded, Action::WatchdogLoad, {.network = adsMediation->AdPlatform()});
            LoadRewardedAds();
        }
    }
}

// Consent -------------------------------------------------------------------------

void AdsMediationController::StartConsentProgress(Callback onConsentFinished) {
    // The branches below all end in ConsentFinished while the controller lives, errors included,
    // so a failed update or form does not block the caller.
    _onConsentFinished = onConsentFinished;
    // Two cases skip the form and are both traced as already_given: it was dealt with before, or
    // the user is not eligible to be shown adverts.
    if (Data::QVNData::PopupConsentShowed() || !Data::QVNData::EligibleToShowAds()) {
        TraceConsent("already_given");
        ConsentFinished();
        return;
    }
    std::weak_ptr<int> alive = _aliveWatch;
    platform::ump::ConsentInformation::Update(
        {.TagForUnderAgeOfConsent = false}, [this, alive](std::optional<platform::ump::FormError> error) {
            if (!alive.lock()) return;
            OnMainThread([this, error = std::move(error)] {
                if (error) {
                    engine::Log::Errorf("Consent information update failed: {} {}", error->ErrorCode, error->Message);
                    TraceConsent("update_error");
                    ConsentFinished();
                    return;
                }
                // A weak copy again, because the form can stay open for as long as the user likes,
                // and the controller may be destroyed meanwhile.
                std::weak_ptr<int> stillAlive = _aliveWatch;
                platform::ump::ConsentForm::LoadAndShowConsentFormIfRequired(
                    [this, stillAlive](std::optional<platform::ump::FormError> formError) {
                        if (!stillAlive.lock()) return;
                        OnMainThread([this, formError = std::move(formError)] {
                            if (formError) {
                                engine::Log::Errorf("Consent form failed: {} {}", formError->ErrorCode,
                                                    formError->Message);
                                TraceConsent("form_error");
                                ConsentFinished();
                                return;
                            }
                            // This branch also runs when the platform found that no form was
                            // required, since its callback comes without an error then too.
                            TraceConsent("dismissed");
                            ConsentFinished();
                            // Stored only after a form flow without error, so after a failure the
                            // next call goes through the consent update again.
                            OnMainThread([] { Data::QVNData::SetPopupConsentShowed(true); });
                        });
                    });
            });
        });
}

void AdsMediationController::ConsentFinished() {
    if (_onConsentFinished) _onConsentFinished();
}

}  // namespace QuorvaneFoundation::Ads

#include "kit/ads/AdsMediationController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "kit/ads/AdTrace.h"
#include "kit/common/KitClock.h"

namespace QuorvaneFoundation::Ads {
namespace {

using Format = AdTrace::Format;
using Action = AdTrace::Action;

void TraceAd(Format format, Action action, std::string_view placement = {}) {
    AdTrace::Emit(format, action, {.placement = placement});
}

}  // namespace

AdsMediationController::~AdsMediationController() {
    if (s_instance == this) s_instance = nullptr;
}

AdsMediationController* AdsMediationController::Instance() {
    if (s_instance) return s_instance;
    if (!engine::Scene::Current()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create(kObjectName);
    object->DontDestroyOnLoad();
    // Awake registers the component as the instance.
    return object->AddComponent<AdsMediationController>();
}

void AdsMediationController::InitAoa() { engine::Log::Info("AdsMediationController: InitAoa, no advert network in this build"); }
void AdsMediationController::InitInterstitial() {
    engine::Log::Info("AdsMediationController: InitInterstitial, no advert network in this build");
}
void AdsMediationController::InitRewardedAds() {
    engine::Log::Info("AdsMediationController: InitRewardedAds, no advert network in this build");
}
void AdsMediationController::SetLevelPlayAdaptersDebug(bool enabled) {
    engine::Log::Infof("AdsMediationController: LevelPlay adapters debug {}, no LevelPlay in this build",
                       enabled ? "on" : "off");
}
void AdsMediationController::StartConsentProgress(Callback onConsentFinished) {
    engine::Log::Info("AdsMediationController: no consent service in this build; consent step ends at once");
    if (onConsentFinished) onConsentFinished();
}

void AdsMediationController::Awake() {
    if (!s_instance) s_instance = this;
}

std::int64_t AdsMediationController::MilisecondsFromLastFullscreenAdsShown() {
    return Common::KitClock::UnixMilliseconds() - s_lastFullscreenAdsShown;
}

void AdsMediationController::MarkLastFullscreenAdsShown() { s_lastFullscreenAdsShown = Common::KitClock::UnixMilliseconds(); }

void AdsMediationController::ResetFullscreenState() {
    s_isFullScreenAdsShowing = false;
    s_lastFullscreenAdsShown = 0;
}

void AdsMediationController::ShowInterstitial(std::string_view placement, FinishedCallback onFinished) {
    onIntersititalFinished = onFinished;
    bool available = IsInterstitialAvailable();
    if (available) s_isFullScreenAdsShowing = true;
    TraceAd(Format::Interstitial, available ? Action::Show : Action::ShowUnavailable, placement);
}

void AdsMediationController::EndInterstitial(bool success) {
    // The end is stamped before the caller hears of it, so an app-open
    // request made from the completion already sees this advert.
    MarkLastFullscreenAdsShown();
    s_isFullScreenAdsShowing = false;
    TraceAd(Format::Interstitial, success ? Action::Closed : Action::DisplayFailed);
    if (onIntersititalFinished) onIntersititalFinished(success);
}

void AdsMediationController::ShowRewardedAds(std::string_view placement, Callback onShowFailed,
                                             FinishedCallback onFinished) {
    gotRewarded = false;
    onRewardedShowFailed = onShowFailed;
    onRewardedFinished = onFinished;
    bool available = IsRewardedAvailable();
    if (available) s_isFullScreenAdsShowing = true;
    TraceAd(Format::Rewarded, available ? Action::Show : Action::ShowUnavailable, placement);
}

void AdsMediationController::OnRewardedClosed() {
    MarkLastFullscreenAdsShown();
    s_isFullScreenAdsShowing = false;
    TraceAd(Format::Rewarded, Action::Closed);
    // A network may report the reward just after the close: the completion
    // waits a frame so such a reward still counts for this show.
    if (isActiveAndEnabled()) StartCoroutine(InvokeRewardedClosedWithDelay());
}

engine::Routine AdsMediationController::InvokeRewardedClosedWithDelay() {
    co_await engine::NextFrame{};
    s_isFullScreenAdsShowing = false;
    bool rewarded = gotRewarded;
    gotRewarded = false;
    TraceAd(Format::Rewarded, rewarded ? Action::Rewarded : Action::NotRewarded);
    if (onRewardedFinished) onRewardedFinished(rewarded);
}

void AdsMediationController::OnRewardedDisplayFailed() {
    MarkLastFullscreenAdsShown();
    s_isFullScreenAdsShowing = false;
    TraceAd(Format::Rewarded, Action::DisplayFailed);
    if (onRewardedShowFailed) onRewardedShowFailed();
}

void AdsMediationController::ShowAoa(std::string_view placement, Callback finishedCallback) {
    _onAoaFinished = finishedCallback;
    TraceAd(Format::AppOpen, IsAoaAvailable() ? Action::Show : Action::ShowUnavailable, placement);
}

void AdsMediationController::OnAoaClosed() {
    TraceAd(Format::AppOpen, Action::Closed);
    if (_onAoaFinished) _onAoaFinished();
}

}  // namespace QuorvaneFoundation::Ads

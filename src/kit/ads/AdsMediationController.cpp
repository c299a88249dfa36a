#include "kit/ads/AdsMediationController.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "kit/common/KitClock.h"

namespace QuorvaneFoundation::Ads {
namespace {

void TraceAd(std::string_view format, std::string_view action, std::string_view placement = {}) {
    engine::Trace::Json fields = {{"format", format}, {"action", action}};
    if (!placement.empty()) fields["placement"] = placement;
    engine::Trace::Emit("ad", std::move(fields));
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
    TraceAd("interstitial", available ? "show" : "show_unavailable", placement);
}

void AdsMediationController::EndInterstitial(bool success) {
    // The end is stamped before the caller hears of it, so an app-open
    // request made from the completion already sees this advert.
    MarkLastFullscreenAdsShown();
    s_isFullScreenAdsShowing = false;
    TraceAd("interstitial", success ? "closed" : "display_failed");
    if (onIntersititalFinished) onIntersititalFinished(success);
}

void AdsMediationController::ShowRewardedAds(std::string_view placement, Callback onShowFailed,
                                             FinishedCallback onFinished) {
    gotRewarded = false;
    onRewardedShowFailed = onShowFailed;
    onRewardedFinished = onFinished;
    bool available = IsRewardedAvailable();
    if (available) s_isFullScreenAdsShowing = true;
    TraceAd("rewarded", available ? "show" : "show_unavailable", placement);
}

void AdsMediationController::OnRewardedClosed() {
    MarkLastFullscreenAdsShown();
    s_isFullScreenAdsShowing = false;
    TraceAd("rewarded", "closed");
    // A network may report the reward just after the close: the completion
    // waits a frame so such a reward still counts for this show.
    if (isActiveAndEnabled()) StartCoroutine(InvokeRewardedClosedWithDelay());
}

engine::Routine AdsMediationController::InvokeRewardedClosedWithDelay() {
    co_await engine::NextFrame{};
    s_isFullScreenAdsShowing = false;
    bool rewarded = gotRewarded;
    gotRewarded = false;
    TraceAd("rewarded", rewarded ? "rewarded" : "not_rewarded");
    if (onRewardedFinished) onRewardedFinished(rewarded);
}

void AdsMediationController::OnRewardedDisplayFailed() {
    MarkLastFullscreenAdsShown();
    s_isFullScreenAdsShowing = false;
    TraceAd("rewarded", "display_failed");
    if (onRewardedShowFailed) onRewardedShowFailed();
}

void AdsMediationController::ShowAoa(std::string_view placement, Callback finishedCallback) {
    _onAoaFinished = finishedCallback;
    TraceAd("aoa", IsAoaAvailable() ? "show" : "show_unavailable", placement);
}

void AdsMediationController::OnAoaClosed() {
    TraceAd("aoa", "closed");
    if (_onAoaFinished) _onAoaFinished();
}

}  // namespace QuorvaneFoundation::Ads

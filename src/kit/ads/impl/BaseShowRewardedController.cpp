/*
 * Takes a rewarded video from the player's request to one of three outcomes. Show checks the
 * connection, then availability, and only then runs the pre-advert hooks and asks the advert
 * controller for the video. The controller reports back through two callbacks, failed to show and
 * closed, each guarded by IsLive. The outcome methods fire their event first and OnPostAdsShowing
 * second.
 */
#include "kit/ads/impl/BaseShowRewardedController.h"

#include <algorithm>
#include <vector>

#include "engine/Device.h"
#include "kit/ads/AdsMediationController.h"

namespace QuorvaneFoundation::Ads::Impl {

using Analytics::BuiltinAnalytics;

namespace {

// The completion arrives from the persistent advert controller a frame after
// the advert closed; a scene change in between may have destroyed the
// placement, which must then not be called back.
std::vector<const BaseShowRewardedController*>& LivePlacements() {
    static std::vector<const BaseShowRewardedController*> live;
    return live;
}

}  // namespace

BaseShowRewardedController::BaseShowRewardedController() { LivePlacements().push_back(this); }

BaseShowRewardedController::~BaseShowRewardedController() { std::erase(LivePlacements(), this); }

bool BaseShowRewardedController::IsLive(const BaseShowRewardedController* placement) {
    // Only the address is compared, so a pointer to a destroyed placement is acceptable here.
    return std::find(LivePlacements().begin(), LivePlacements().end(), placement) != LivePlacements().end();
}

void BaseShowRewardedController::Show() {
    AdsMediationController* ads = AdsMediationController::Instance();
    bool available = ads && ads->IsRewardedAvailable();
    std::string network = ads ? ads->LoadedRewardedNetwork() : "none";
    // Comes before the availability test, so an advert already loaded is not shown offline. The
    // event still logs the real `available`, which can be true here, and OnNoInternetConnection
    // runs last, after OnPostAdsShowing.
    if (engine::Device::facts().internetReachability == engine::NetworkReachability::NotReachable) {
        InvokeOnRewardedAdsNotAvailable();
        BuiltinAnalytics::LogWillShowRewardedAds(available, network, _placement,
                                                 GetWillShowRewardedAdsExtrasParameters());
        OnNoInternetConnection();
        return;
    }
    if (!available) {
        BuiltinAnalytics::LogWillShowRewardedAds(false, network, _placement,
                                                 GetWillShowRewardedAdsExtrasParameters());
        InvokeOnRewardedAdsNotAvailable();
        return;
    }
    // Runs only once an advert is known to be available; the two early returns above reach
    // OnPostAdsShowing without it, so that hook must cope with no matching OnPreAdsShowing.
    OnPreAdsShowing();
    _onRewardedAdsStart.Invoke();
    BuiltinAnalytics::LogWillShowRewardedAds(true, network, _placement, GetWillShowRewardedAdsExtrasParameters());
    BaseShowRewardedController* self = this;
    // `available` is true only with a controller, so `ads` needs no further test.
    ads->ShowRewardedAds(_placement, AdsMediationController::Callback::FromLambda(this, [self] {
                             if (IsLive(self)) self->InvokeOnRewaredAdsFailedToShow();
                         }),
                         AdsMediationController::FinishedCallback::FromLambda(this, [self](bool success) {
                             if (IsLive(self)) self->InvokenOnRewardedAdsClosed(success);
                         }));
}

// Virtual: an override that does not call this one must fire the event and run OnPostAdsShowing
// itself.
void BaseShowRewardedController::InvokeOnRewardedAdsNotAvailable() {
    _onRewardedAdsNotAvailable.Invoke();
    OnPostAdsShowing();
}

void BaseShowRewardedController::InvokeOnRewaredAdsFailedToShow() {
    _onRewardedAdsFailedToShow.Invoke();
    OnPostAdsShowing();
}

void BaseShowRewardedController::InvokenOnRewardedAdsClosed(bool success) {
    // Fires for an unearned reward too, with false, so listeners must check the flag.
    _onRewardedAdsClosed.Invoke(success);
    OnPostAdsShowing();
}

}  // namespace QuorvaneFoundation::Ads::Impl

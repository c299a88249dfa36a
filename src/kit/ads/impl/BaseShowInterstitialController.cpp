/*
 * Paces interstitials and carries a request from Show to its completion. Show asks
 * ShouldShowInterstitial and then the advert controller; if both agree, the advert is requested
 * directly or after the ad-break wait, and OnInterstitialFinished handles the result. Otherwise
 * _onFinished fires before Show returns. The static s_lastShown is shared between placements, so a
 * success on one also holds back the others.
 */
#include "kit/ads/impl/BaseShowInterstitialController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kit/ads/AdsMediationController.h"
#include "kit/common/KitClock.h"
#include "kit/data/QVNData.h"

namespace QuorvaneFoundation::Ads::Impl {

using Analytics::BuiltinAnalytics;

namespace {

// Placements alive now. The ad-break routine and the completion outlive the
// screen that asked only on the advert controller's persistent object; they
// check here before calling back into a placement a scene change destroyed.
std::vector<const BaseShowInterstitialController*>& LivePlacements() {
    // A function-local static is built on first use, so it exists before the first constructor
    // adds to it.
    static std::vector<const BaseShowInterstitialController*> live;
    return live;
}

}  // namespace

BaseShowInterstitialController::BaseShowInterstitialController() { LivePlacements().push_back(this); }

BaseShowInterstitialController::~BaseShowInterstitialController() { std::erase(LivePlacements(), this); }

bool BaseShowInterstitialController::IsLive(const BaseShowInterstitialController* placement) {
    // Compares addresses without reading through the pointer, so it may be asked about a placement
    // already destroyed.
    return std::find(LivePlacements().begin(), LivePlacements().end(), placement) != LivePlacements().end();
}

std::int64_t BaseShowInterstitialController::LastShown() {
    if (!s_lastShownSet) {
        s_lastShown = Common::KitClock::UnixSeconds();
        s_lastShownSet = true;
    }
    return s_lastShown;
}

bool BaseShowInterstitialController::ShouldShowInterstitial() {
    std::int64_t now = Common::KitClock::UnixSeconds();
    // The subtraction is done in 64-bit integers and only the gap becomes a float, which cannot
    // hold every present-day Unix second exactly. fabs turns a clock set back by 40 seconds into a
    // gap of 40.
    float sinceLast = std::fabs(static_cast<float>(now - LastShown()));
    if (sinceLast < static_cast<float>(Data::QVNData::InterstitialIntervalInSeconds())) return false;
    if (Data::QVNData::IsFirstOpen()) {
        // Both limits must pass. With an interval of 30, a delay of 60 and both clocks started at
        // 1000, a test at 1040 clears the interval (40) but is still refused here.
        std::int64_t sinceFirstOpen = std::llabs(now - Data::QVNData::FirstOpenDate().ToUnixSeconds());
        if (sinceFirstOpen < Data::QVNData::InterstitialDelayAtFirstOpenInSeconds()) return false;
    }
    return true;
}

void BaseShowInterstitialController::Show() {
    if (ShouldShowInterstitial()) {
        AdsMediationController* ads = AdsMediationController::Instance();
        if (ads && ads->IsInterstitialAvailable()) {
            OnPreAdsShowing();
            BuiltinAnalytics::LogWillShowInterstitialAds(true, ads->LoadedInterstitialNetwork(), _placement,
                                                         GetWillShowInterstitialAdsExtrasParameters());
            if (_showAdBreakPanel) ads->StartCoroutine(IEShowAdBreakBeforeInterstitial());
            else RequestInterstitial();
            return;
        }
        BuiltinAnalytics::LogWillShowInterstitialAds(false, ads ? ads->LoadedInterstitialNetwork() : "none",
                                                     _placement, GetWillShowInterstitialAdsExtrasParameters());
    }
    // Reached when paced out or when no advert is available; only the second case has logged an
    // event. The callback runs before OnCannotShowAd here, but after it when a requested advert
    // fails.
    _onFinished.Invoke();
    OnCannotShowAd();
}

engine::Routine BaseShowInterstitialController::IEShowAdBreakBeforeInterstitial() {
    ShowAdBreakPanel();
    co_await engine::WaitForSecondsRealtime(AdBreakPopupShowTime());
    // Must stay directly after the wait: the lines below use the placement, which may have been
    // destroyed meanwhile. In that case no advert is requested.
    if (!IsLive(this)) co_return;
    RequestInterstitial();
    // Hidden right after the request, while the advert comes up over it.
    HideAdBreakPanel();
}

void BaseShowInterstitialController::RequestInterstitial() {
    AdsMediationController* ads = AdsMediationController::Instance();
    if (!ads) return;
    BaseShowInterstitialController* self = this;
    ads->ShowInterstitial(_placement, AdsMediationController::FinishedCallback::FromLambda(this, [self](bool success) {
        if (IsLive(self)) self->OnInterstitialFinished(success);
    }));
}

void BaseShowInterstitialController::OnInterstitialFinished(bool success) {
    if (success) {
        // Only a success restarts the interval, so a failed advert does not delay the next
        // attempt.
        s_lastShown = Common::KitClock::UnixSeconds();
        s_lastShownSet = true;
    } else {
        OnCannotShowAd();
    }
    _onFinished.Invoke();
    OnPostAdsShowing();
}

}  // namespace QuorvaneFoundation::Ads::Impl

#pragma once
// A rewarded-video placement. Exactly one outcome reaches the screen per
// Show: not available (also without a connection), failed to show, or
// closed with whether the reward was earned. After every outcome
// OnPostAdsShowing runs, so a hook that muted the music before the advert
// always gets to unmute it.
//
// The closed notification carries the reward flag; screens grant the reward
// only when it is true.

#include <string>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "kit/analytics/BuiltinAnalytics.h"

namespace QuorvaneFoundation::Ads::Impl {

class BaseShowRewardedController : public engine::Component {
public:
    using OnRewardedClosedEvent = engine::CallbackList<bool>;

    std::string _placement;
    engine::CallbackList<> _onRewardedAdsNotAvailable;
    engine::CallbackList<> _onRewardedAdsStart;
    engine::CallbackList<> _onRewardedAdsFailedToShow;
    OnRewardedClosedEvent _onRewardedAdsClosed;

    BaseShowRewardedController();
    ~BaseShowRewardedController() override;

    const std::string& Placement() const { return _placement; }
    void SetPlacement(std::string placement) { _placement = std::move(placement); }
    OnRewardedClosedEvent& OnRewardedAdsClosed() { return _onRewardedAdsClosed; }

    virtual void Show();
    virtual Analytics::AnalyticsParameters GetWillShowRewardedAdsExtrasParameters() { return {}; }
    virtual void InvokeOnRewardedAdsNotAvailable();
    virtual void InvokenOnRewardedAdsClosed(bool success);
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnNoInternetConnection() = 0;

    void InvokeOnRewaredAdsFailedToShow();

private:
    static bool IsLive(const BaseShowRewardedController* placement);
};

}  // namespace QuorvaneFoundation::Ads::Impl

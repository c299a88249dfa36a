#pragma once
// An interstitial placement with the kit's pacing: at most one interstitial
// per "qvn_interstitial_interval_in_seconds" across every placement, and
// none during "qvn_interstitial_delay_at_first_open_in_seconds" after the
// first open on the run that follows installation.
//
// _onFinished fires once per Show whatever happens (advert closed, failed,
// not available, paced out), so a screen may hang its continuation on it.
//
// The interval clock starts at the first pacing test of the run, not at
// start-up: the first test of a run with a positive interval says no.
//
// The short ad-break wait before the advert runs on the advert controller's
// object, not this one: the screen that asked is usually closing, and
// deactivating it must not swallow an advert that is already on its way.

#include <cstdint>
#include <string>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "kit/analytics/BuiltinAnalytics.h"

namespace QuorvaneFoundation::Ads::Impl {

class BaseShowInterstitialController : public engine::Component {
public:
    engine::CallbackList<> _onFinished;
    std::string _placement;
    bool _showAdBreakPanel = true;

    BaseShowInterstitialController();
    ~BaseShowInterstitialController() override;

    const std::string& Placement() const { return _placement; }
    void SetPlacement(std::string placement) { _placement = std::move(placement); }

    // Unix seconds of the last interstitial closed by the player; the moment
    // of the first read until one has been.
    static std::int64_t LastShown();
    // Forgets the last interstitial, so the next read starts the clock again;
    // for tests and a host restarting the kit.
    static void ResetLastShown() { s_lastShownSet = false; }

    virtual bool ShouldShowInterstitial();
    virtual float AdBreakPopupShowTime() { return 0.7f; }
    virtual void Show();
    // The kit draws no panel of its own; the game's placement puts one up.
    virtual void ShowAdBreakPanel() {}
    virtual void HideAdBreakPanel() {}
    virtual Analytics::AnalyticsParameters GetWillShowInterstitialAdsExtrasParameters() { return {}; }
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnCannotShowAd() {}

protected:
    void OnInterstitialFinished(bool success);

private:
    static bool IsLive(const BaseShowInterstitialController* placement);
    engine::Routine IEShowAdBreakBeforeInterstitial();
    void RequestInterstitial();

    static inline std::int64_t s_lastShown = 0;
    static inline bool s_lastShownSet = false;
};

}  // namespace QuorvaneFoundation::Ads::Impl

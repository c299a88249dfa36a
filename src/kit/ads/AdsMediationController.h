#pragma once
// The one entry point through which the game's placements ask for full-screen
// adverts, and the keeper of the full-screen state they pace themselves by.
//
// This is the seam the mediation work fills in: there is no advert network
// behind it yet, so every availability answers false, every loaded network is
// "none", and a show request with nothing available is passed on to nobody
// (the placements test availability first and finish at once). The members
// are the ones a network will drive, and the bookkeeping a network's outcomes
// trigger is already real: a network (or a test) reports through the
// On...Closed / On...DisplayFailed / OnRewardedSuccess operations, which keep
// IsFullscreenAdsShowing, LastFullscreenAdsShown and the callers' completions
// exactly as the full-screen flows need.
//
// The availability and show members are virtual so that the mediation code
// can take over per format without the placements changing.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Routine.h"

namespace QuorvaneFoundation::Ads {

class AdsMediationController : public engine::Component {
public:
    using FinishedCallback = engine::Delegate<void(bool)>;
    using Callback = engine::Delegate<void()>;

    static constexpr const char* kObjectName = "AdsMediationController";

    ~AdsMediationController() override;

    // The live controller; made on an object of its own that survives scene
    // changes when none exists. Null only when there is no scene.
    static AdsMediationController* Instance();
    // Never creates one.
    static bool HasInstance() { return s_instance != nullptr; }

    // True from a show of an available interstitial or rewarded video until
    // that show ends. App-open adverts do not set it.
    static bool IsFullscreenAdsShowing() { return s_isFullScreenAdsShowing; }
    // Unix milliseconds when the last full-screen show ended; 0 until then.
    static std::int64_t LastFullscreenAdsShown() { return s_lastFullscreenAdsShown; }
    static std::int64_t MilisecondsFromLastFullscreenAdsShown();

    virtual bool IsInterstitialAvailable() const { return false; }
    virtual std::string LoadedInterstitialNetwork() const { return "none"; }
    // onFinished(true) when the advert is closed, (false) when it fails to
    // display. The callback is kept until the next request replaces it.
    virtual void ShowInterstitial(std::string_view placement, FinishedCallback onFinished);

    virtual bool IsRewardedAvailable() const { return false; }
    virtual std::string LoadedRewardedNetwork() const { return "none"; }
    // onRewardedShowFailed() when it fails to display; onFinished(rewarded)
    // one frame after it is closed.
    virtual void ShowRewardedAds(std::string_view placement, Callback onRewardedShowFailed,
                                 FinishedCallback onFinished);

    virtual bool IsAoaAvailable() const { return false; }
    virtual std::string LoadedAoaNetwork() const { return "none"; }
    // finishedCallback() when it is closed or fails to display; never called
    // when nothing was available (callers test IsAoaAvailable first).
    virtual void ShowAoa(std::string_view placement, Callback finishedCallback);

    // Start-up, called by the loading screen one frame apart. With no
    // network behind the controller yet each one only notes the call in one
    // log line; the mediation code overrides them. StartConsentProgress calls
    // its callback at once: there is no consent form to wait for.
    virtual void InitAoa();
    virtual void InitInterstitial();
    virtual void InitRewardedAds();
    virtual void StartConsentProgress(Callback onConsentFinished);
    // The LevelPlay adapters' debug output.
    virtual void SetLevelPlayAdaptersDebug(bool enabled);
    // Whether the last attempt to load an app-open advert failed.
    virtual bool LastAoaLoadFailed() const { return false; }

    // Outcomes, as a network reports them, on the main thread.
    void OnInterstitialClosed() { EndInterstitial(true); }
    void OnInterstitialDisplayFailed() { EndInterstitial(false); }
    void OnRewardedSuccess() { gotRewarded = true; }
    void OnRewardedClosed();
    void OnRewardedDisplayFailed();
    void OnAoaClosed();
    void OnAoaDisplayFailed() { OnAoaClosed(); }

    void Awake() override;

    // Forgets the full-screen state; for tests and a host restarting the kit.
    static void ResetFullscreenState();

protected:
    // Stamps the end of a full-screen show.
    static void MarkLastFullscreenAdsShown();
    static void SetFullscreenAdsShowing(bool showing) { s_isFullScreenAdsShowing = showing; }

private:
    void EndInterstitial(bool success);
    engine::Routine InvokeRewardedClosedWithDelay();

    FinishedCallback onIntersititalFinished;
    bool gotRewarded = false;
    Callback onRewardedShowFailed;
    FinishedCallback onRewardedFinished;
    Callback _onAoaFinished;

    static inline AdsMediationController* s_instance = nullptr;
    static inline bool s_isFullScreenAdsShowing = false;
    static inline std::int64_t s_lastFullscreenAdsShown = 0;
};

}  // namespace QuorvaneFoundation::Ads

#pragma once
// An interstitial ad object of the simulated LevelPlay SDK, one per ad unit.
// LoadAd answers with OnAdLoaded or OnAdLoadFailed after the sandbox's load
// latency (or never, for a scripted timeout); ShowAd shows the loaded advert
// as a test advert (OnAdDisplayed, then OnAdClosed when the player closes it)
// or answers OnAdDisplayFailed. Notifications still on their way when the
// object is destroyed are dropped.

#include <memory>
#include <string>

#include "engine/CallbackList.h"
#include "platform/levelplay/LevelPlayAdError.h"
#include "platform/levelplay/LevelPlayAdInfo.h"

namespace platform::levelplay {

class LevelPlayInterstitialAd {
public:
    explicit LevelPlayInterstitialAd(std::string adUnitId);
    ~LevelPlayInterstitialAd();
    LevelPlayInterstitialAd(const LevelPlayInterstitialAd&) = delete;
    LevelPlayInterstitialAd& operator=(const LevelPlayInterstitialAd&) = delete;

    void LoadAd();
    bool IsAdReady() const;
    void ShowAd(const std::string& placementName);
    const std::string& AdUnitId() const;

    engine::CallbackList<const LevelPlayAdInfo&>& OnAdLoaded();
    engine::CallbackList<const LevelPlayAdError&>& OnAdLoadFailed();
    engine::CallbackList<const LevelPlayAdInfo&>& OnAdDisplayed();
    engine::CallbackList<const LevelPlayAdInfo&, const LevelPlayAdError&>& OnAdDisplayFailed();
    engine::CallbackList<const LevelPlayAdInfo&>& OnAdClosed();

    struct State;

private:
    std::shared_ptr<State> state_;  // shared with the notifications on their way
};

}  // namespace platform::levelplay

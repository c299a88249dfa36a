#pragma once
// An interstitial, rewarded, rewarded-interstitial or app-open advert of the
// simulated AdMob network. Load answers with the advert or an error after
// the sandbox's latency; the advert shows once, as the shared "Test advert"
// screen (platform/standin/TestAdvert). A shown advert records its impression
// and its paid value shortly after it appears, grants a reward after
// "reward_after" seconds (the rewarded formats), and stays on screen until
// the player closes it (its close button shows after "close_delay" for the
// other formats) or for the sandbox's "close_after". Without a scene there is
// no screen, and the show fails.
//
// Notifications run on the calling thread of the sandbox. Handlers are set
// and cleared on the main thread; the stand-in worker only runs while the
// main thread waits for it, so the two never touch them at once.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/admob/AdError.h"
#include "platform/admob/AdFormat.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AdValue.h"
#include "platform/admob/Reward.h"

namespace platform::standin {
class TestAdvert;
}

namespace platform::admob {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    // `format` is one of the four full-screen formats.
    static void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;

    // Once; a second show, or one after Destroy, fails to show.
    void Show() { Show(nullptr); }
    void Show(std::function<void(const Reward&)> onUserEarnedReward);
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    // Releases the advert: nothing it had pending reaches its handlers.
    void Destroy();

    // The player's close, as the screen's close button. Does nothing unless
    // it is on screen and its close button shows.
    void Close();
    // The placement the screen names; the network itself never hears it.
    void SetDisplayPlacement(std::string placement) { displayPlacement_ = std::move(placement); }
    // The advert on screen, if any, for the front end to draw and close.
    static std::shared_ptr<FullScreenAd> Showing();

    AdFormat Format() const { return format_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    bool RewardEarned() const { return rewardEarned_; }

    FullScreenAd(AdFormat format, std::string adUnitId, bool failsToShow)
        : format_(format), adUnitId_(std::move(adUnitId)), failsToShow_(failsToShow) {}

private:
    void Post(double delay, std::function<void(FullScreenAd&)> work);
    // A show's outcome (closed or failed), told as often as the sandbox's
    // missing and duplicate callback rates draw: once, never or twice.
    void PostOutcome(const std::function<void(FullScreenAd&)>& work);
    void FailToShow(std::string message);

    AdFormat format_;
    std::string adUnitId_;
    bool failsToShow_ = false;
    bool shown_ = false;
    bool onScreen_ = false;
    bool destroyed_ = false;
    bool rewardEarned_ = false;
    std::function<void(const Reward&)> onReward_;
    std::string displayPlacement_;
    standin::TestAdvert* screen_ = nullptr;  // while on screen
};

}  // namespace platform::admob

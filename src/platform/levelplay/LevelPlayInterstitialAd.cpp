/*
 * Simulates a full-screen advert that must be loaded before each show. LoadAd queues an answer
 * that stores the advert's information and readiness in the shared State; ShowAd uses that
 * readiness up, hands a request to the test advert and reports display, failure and closing
 * through the callback lists. Notifications to the object's listeners pass through one helper that
 * checks the alive flag at delivery, while impressions go out on their own.
 */
#include "platform/levelplay/LevelPlayInterstitialAd.h"

#include <atomic>

#include "platform/levelplay/LevelPlay.h"
#include "platform/levelplay/LevelPlayStandIn.h"
#include "platform/standin/TestAdvert.h"

namespace platform::levelplay {

struct LevelPlayInterstitialAd::State {
    std::string adUnitId;
    std::atomic<bool> alive{true};
    // Only the latest load answers; an earlier one still on its way is outdated.
    std::uint64_t loadSerial = 0;
    // True from a load that fills until ShowAd uses the advert up or a later load finds no fill.
    bool loaded = false;
    // Set by a load whose outcome was DisplayFailed: that load reports success as usual, and the
    // next ShowAd fails.
    bool displayFails = false;
    LevelPlayAdInfo loadedInfo;

    engine::CallbackList<const LevelPlayAdInfo&> onAdLoaded;
    engine::CallbackList<const LevelPlayAdError&> onAdLoadFailed;
    engine::CallbackList<const LevelPlayAdInfo&> onAdDisplayed;
    engine::CallbackList<const LevelPlayAdInfo&, const LevelPlayAdError&> onAdDisplayFailed;
    engine::CallbackList<const LevelPlayAdInfo&> onAdClosed;
};

namespace {

using InterstitialState = LevelPlayInterstitialAd::State;

// Runs `notify` on the notification thread while the object lives.
void NotifyWhileAlive(const std::shared_ptr<InterstitialState>& state, double delay, std::function<void(InterstitialState&)> notify,
                      bool isShowOutcome = false) {
    // The alive flag is tested when the notification runs, not when it is queued, so one sent
    // before the destructor is still dropped after it. The captured shared pointer keeps the State
    // valid until then.
    detail::Notify(
        delay,
        [state, notify = std::move(notify)] {
            if (state->alive) notify(*state);
        },
        isShowOutcome);
}

// Flagged as a show outcome, so the sandbox's duplicate and missing callback settings apply to it.
void NotifyDisplayFailed(const std::shared_ptr<InterstitialState>& state, const LevelPlayAdInfo& info, int code,
                         std::string message) {
    LevelPlayAdError error{code, std::move(message), state->adUnitId};
    NotifyWhileAlive(
        state, 0, [info, error](InterstitialState& s) { s.onAdDisplayFailed.Invoke(info, error); }, true);
}

}  // namespace

LevelPlayInterstitialAd::LevelPlayInterstitialAd(std::string adUnitId) : state_(std::make_shared<InterstitialState>()) {
    state_->adUnitId = std::move(adUnitId);
}

LevelPlayInterstitialAd::~LevelPlayInterstitialAd() { state_->alive = false; }

void LevelPlayInterstitialAd::LoadAd() {
    const StandInSettings settings = StandInSettings::Current();
    const std::uint64_t serial = ++state_->loadSerial;
    if (!LevelPlay::IsInitialized()) {
        LevelPlayAdError error{LevelPlayAdError::kNotInitialized, "LevelPlay is not initialised", state_->adUnitId};
        NotifyWhileAlive(state_, 0, [error](InterstitialState& s) { s.onAdLoadFailed.Invoke(error); });
        return;
    }
    const LoadOutcome outcome = StandInSettings::NextOutcome(StandInFormat::Interstitial);
    // The serial was raised above, so an earlier load still on its way stays silent too.
    if (outcome == LoadOutcome::Timeout) return;
    const double latency = settings.LoadDelay();
    if (outcome == LoadOutcome::NoFill) {
        LevelPlayAdError error{LevelPlayAdError::kNoFill, "no fill", state_->adUnitId};
        NotifyWhileAlive(state_, latency, [error, serial](InterstitialState& s) {
            // With two quick LoadAd calls the serials are 1 and 2; the first answer finds 2 in the
            // State and returns, leaving the second to report.
            if (serial != s.loadSerial) return;
            // An advert kept from an earlier load is given up as well, so IsAdReady turns false.
            s.loaded = false;
            s.onAdLoadFailed.Invoke(error);
        });
        return;
    }
    LevelPlayAdInfo info = detail::MakeAdInfo(StandInFormat::Interstitial, state_->adUnitId, "");
    NotifyWhileAlive(state_, latency,
                     [info, serial, displayFails = outcome == LoadOutcome::DisplayFailed](InterstitialState& s) {
                         if (serial != s.loadSerial) return;
                         s.loaded = true;
                         s.displayFails = displayFails;
                         s.loadedInfo = info;
                         // Invoked last, so a listener that calls ShowAd from inside OnAdLoaded
                         // already finds the advert ready and its information stored.
                         s.onAdLoaded.Invoke(info);
                     });
}

bool LevelPlayInterstitialAd::IsAdReady() const { return state_->loaded; }

void LevelPlayInterstitialAd::ShowAd(const std::string& placementName) {
    // Copied because the notifications outlive this call and a later load may overwrite
    // loadedInfo. If no load has filled yet, the copy holds defaults apart from the placement.
    LevelPlayAdInfo info = state_->loadedInfo;
    info.placementName = placementName;
    if (!state_->loaded) {
        NotifyDisplayFailed(state_, info, LevelPlayAdError::kNoAdsToShow, "no interstitial is loaded");
        return;
    }
    // Used up before the display is tried, so a failed display costs the advert too and a new
    // LoadAd is needed.
    state_->loaded = false;
    const StandInSettings settings = StandInSettings::Current();
    standin::TestAdvertRequest request;
    request.network = "LevelPlay: " + info.adNetwork;
    request.format = "Interstitial";
    request.placement = placementName;
    request.closeDelay = settings.interstitialCloseDelay;
    request.autoClose = settings.autoClose;
    request.pauseGame = detail::PausesGame();
    // Holds the State rather than the object: when the player closes the advert after the object
    // is destroyed, the State is still there and the alive check drops the notification.
    request.onClosed = [state = state_, info] {
        NotifyWhileAlive(state, 0, [info](InterstitialState& s) { s.onAdClosed.Invoke(info); }, true);
    };
    // The flag is tested first, so a load marked to fail never opens the test advert. Otherwise
    // Show's own refusal leads to the same failure answer.
    if (state_->displayFails || !standin::TestAdvert::Show(std::move(request))) {
        NotifyDisplayFailed(state_, info, LevelPlayAdError::kShowFailed, "the interstitial failed to display");
        return;
    }
    // Not flagged as a show outcome, so it is sent once even when the closing or failure
    // notification is duplicated.
    NotifyWhileAlive(state_, 0, [info](InterstitialState& s) { s.onAdDisplayed.Invoke(info); });
    detail::NotifyImpression(StandInFormat::Interstitial, placementName);
}

const std::string& LevelPlayInterstitialAd::AdUnitId() const { return state_->adUnitId; }

engine::CallbackList<const LevelPlayAdInfo&>& LevelPlayInterstitialAd::OnAdLoaded() { return state_->onAdLoaded; }
engine::CallbackList<const LevelPlayAdError&>& LevelPlayInterstitialAd::OnAdLoadFailed() {
    return state_->onAdLoadFailed;
}
engine::CallbackList<const LevelPlayAdInfo&>& LevelPlayInterstitialAd::OnAdDisplayed() {
    return state_->onAdDisplayed;
}
engine::CallbackList<const LevelPlayAdInfo&, const LevelPlayAdError&>& LevelPlayInterstitialAd::OnAdDisplayFailed() {
    return state_->onAdDisplayFailed;
}
engine::CallbackList<const LevelPlayAdInfo&>& LevelPlayInterstitialAd::OnAdClosed() { return state_->onAdClosed; }

}  // namespace platform::levelplay

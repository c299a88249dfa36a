/*
 * Simulates the SDK's rewarded video cycle and its SDK-wide switches over one shared state. The
 * first successful Init that asks for the rewarded format starts a load, which ends with an
 * advert, a no-fill or a timeout; the last two post their own retry. Showing uses up the loaded
 * advert, and its closing or its failure to display starts the next load, so the cycle keeps
 * itself going. Answers go through detail::Notify, and subscribers are invoked with the mutex
 * released.
 */
#include "platform/levelplay/LevelPlay.h"

#include <algorithm>
#include <mutex>

#include "engine/Input.h"
#include "engine/Log.h"
#include "platform/levelplay/LevelPlayStandIn.h"
#include "platform/standin/TestAdvert.h"

namespace platform::levelplay {
namespace {

// The mutex guards the switches, the flags and rewardedInfo. The callback lists are handed out by
// reference without it, which is why subscribing is left to the main thread.
struct Sdk {
    std::mutex mutex;
    LevelPlay::Switches switches;
    bool initialized = false;
    bool rewardedRequested = false;
    bool rewardedAvailable = false;
    // Belongs to the loaded advert: such an advert is announced as available like any other and
    // fails only when it is shown.
    bool rewardedDisplayFails = false;
    LevelPlayAdInfo rewardedInfo;

    engine::CallbackList<> onInitSuccess;
    engine::CallbackList<const LevelPlayAdError&> onInitFailed;
    engine::CallbackList<> onSdkInitializationCompleted;
    engine::CallbackList<const LevelPlayAdInfo&> onRewardedAvailable;
    engine::CallbackList<> onRewardedUnavailable;
    engine::CallbackList<const std::string&, const LevelPlayAdInfo&> onRewardedRewarded;
    engine::CallbackList<const LevelPlayAdError&, const LevelPlayAdInfo&> onRewardedShowFailed;
    engine::CallbackList<const LevelPlayAdInfo&> onRewardedClosed;
    engine::CallbackList<const LevelPlayImpressionData&> onImpressionDataReady;
};

Sdk& State() {
    static Sdk sdk;
    return sdk;
}

constexpr const char* kRewardedAdUnit = "rewarded_video";
// How long the SDK waits for an answer to its own rewarded request.
constexpr double kRewardedRequestTimeout = 30.0;

// The SDK loads rewarded videos by itself: after initialisation, after each
// show, and again a while after a load that did not fill.
void LoadRewardedVideo() {
    const StandInSettings settings = StandInSettings::Current();
    const LoadOutcome outcome = StandInSettings::NextOutcome(StandInFormat::Rewarded);
    // With a retry delay of 5 seconds the next load starts 35 seconds after this one, and this one
    // calls neither the available nor the unavailable subscribers.
    if (outcome == LoadOutcome::Timeout) {
        // The request never answers; the SDK gives it up after a while and
        // tries again by itself, as after a no-fill, so one lost request does
        // not end rewarded videos for the rest of the run.
        detail::Notify(kRewardedRequestTimeout + settings.rewardedRetryDelay, [] { LoadRewardedVideo(); });
        return;
    }
    const double latency = settings.LoadDelay();
    if (outcome == LoadOutcome::NoFill) {
        detail::Notify(latency, [] {
            {
                std::lock_guard lock(State().mutex);
                State().rewardedAvailable = false;
            }
            // Invoked after the lock's scope ends: std::mutex is not recursive, so a subscriber
            // calling IsRewardedVideoAvailable would otherwise deadlock.
            LevelPlay::OnRewardedVideoAdUnavailable().Invoke();
        });
        // Both delays count from now, so with a latency of 1 and a retry delay of 5 the no-fill is
        // reported at 1 second and the next load starts at 6.
        detail::Notify(latency + settings.rewardedRetryDelay, [] { LoadRewardedVideo(); });
        return;
    }
    LevelPlayAdInfo info = detail::MakeAdInfo(StandInFormat::Rewarded, kRewardedAdUnit, "");
    // The advert is captured by value because it is announced after this function has returned.
    // The state is stored before the subscribers run, so one that shows the video at once finds it
    // available.
    detail::Notify(latency, [info, displayFails = outcome == LoadOutcome::DisplayFailed] {
        {
            std::lock_guard lock(State().mutex);
            State().rewardedAvailable = true;
            State().rewardedDisplayFails = displayFails;
            State().rewardedInfo = info;
        }
        LevelPlay::OnRewardedVideoAdAvailable().Invoke(info);
    });
}

void NotifyShowFailed(int code, std::string message, LevelPlayAdInfo info) {
    LevelPlayAdError error{code, std::move(message), kRewardedAdUnit};
    // The error and the advert are copied into the callback, so they outlive the show call that
    // failed.
    detail::Notify(0, [error, info] { LevelPlay::OnRewardedVideoAdShowFailed().Invoke(error, info); }, true);
}

}  // namespace

void LevelPlay::Init(const std::string& appKey, const std::string& userId, std::vector<LevelPlayAdFormat> adFormats) {
    (void)userId;
    const StandInSettings settings = StandInSettings::Current();
    {
        std::lock_guard lock(State().mutex);
        // Recorded before any outcome is decided, so calls that fail or never complete are counted
        // too.
        State().switches.initCalls++;
        State().switches.initFormats = adFormats;
        State().switches.appKey = appKey;
    }
    if (!settings.initCompletes) return;
    if (appKey.empty() || !settings.initSucceeds) {
        LevelPlayAdError error{LevelPlayAdError::kInitFailed,
                               appKey.empty() ? "the app key is empty" : "initialisation failed", ""};
        detail::Notify(settings.initLatency, [error] { LevelPlay::OnInitFailed().Invoke(error); });
        return;
    }
    const bool rewarded =
        std::find(adFormats.begin(), adFormats.end(), LevelPlayAdFormat::Rewarded) != adFormats.end();
    detail::Notify(settings.initLatency, [rewarded] {
        bool first;
        {
            std::lock_guard lock(State().mutex);
            // A repeated Init still notifies its subscribers, but only the first success may start
            // a load. A second one would run its own chain of retries beside the first and
            // overwrite the loaded advert.
            first = !State().initialized;
            State().initialized = true;
            State().rewardedRequested = State().rewardedRequested || rewarded;
        }
        // The initialized flag is already set here, so subscribers to either notification see
        // IsInitialized return true.
        LevelPlay::OnSdkInitializationCompleted().Invoke();
        LevelPlay::OnInitSuccess().Invoke();
        if (first && rewarded) LoadRewardedVideo();
    });
}

bool LevelPlay::IsInitialized() {
    std::lock_guard lock(State().mutex);
    return State().initialized;
}

engine::CallbackList<>& LevelPlay::OnInitSuccess() { return State().onInitSuccess; }
engine::CallbackList<const LevelPlayAdError&>& LevelPlay::OnInitFailed() { return State().onInitFailed; }
engine::CallbackList<>& LevelPlay::OnSdkInitializationCompleted() { return State().onSdkInitializationCompleted; }

void LevelPlay::SetConsent(bool consent) {
    std::lock_guard lock(State().mutex);
    State().switches.consent = consent;
}

void LevelPlay::ShouldTrackNetworkState(bool track) {
    std::lock_guard lock(State().mutex);
    State().switches.trackNetworkState = track;
}

void LevelPlay::SetPauseGame(bool pause) {
    std::lock_guard lock(State().mutex);
    State().switches.pauseGame = pause;
}

void LevelPlay::SetAdaptersDebug(bool enabled) {
    {
        std::lock_guard lock(State().mutex);
        State().switches.adaptersDebug = enabled;
    }
    engine::Log::Infof("LevelPlay: adapters debug {}", enabled ? "on" : "off");
}

void LevelPlay::SetMetaData(const std::string& key, const std::string& value) {
    engine::Log::Infof("LevelPlay: meta data {} = {}", key, value);
}

void LevelPlay::LaunchTestSuite() {
    engine::Log::Info("LevelPlay: the test suite has nothing to check in the stand-in");
}

void LevelPlay::OnApplicationPause(bool paused) {
    std::lock_guard lock(State().mutex);
    State().switches.applicationPaused = paused;
}

bool LevelPlay::IsRewardedVideoAvailable() {
    std::lock_guard lock(State().mutex);
    return State().rewardedAvailable;
}

void LevelPlay::ShowRewardedVideo(const std::string& placementName) {
    LevelPlayAdInfo info;
    bool available, displayFails;
    {
        // Reading the advert and clearing its availability happen under one lock, so one loaded
        // advert serves one show: a second call before the next load finishes takes the failure
        // path below.
        std::lock_guard lock(State().mutex);
        available = State().rewardedAvailable;
        displayFails = State().rewardedDisplayFails;
        info = State().rewardedInfo;
        State().rewardedAvailable = false;
    }
    // Set on the local copy only; the stored advert stays as it was loaded.
    info.placementName = placementName;
    if (!available) {
        // Nothing was used up, so this path starts no load and reports an empty advert.
        NotifyShowFailed(LevelPlayAdError::kNoAdsToShow, "no rewarded video is loaded", {});
        return;
    }
    const StandInSettings settings = StandInSettings::Current();
    standin::TestAdvertRequest request;
    request.network = "LevelPlay: " + info.adNetwork;
    request.format = "Rewarded video";
    request.placement = placementName;
    request.rewarded = true;
    request.rewardAfter = settings.rewardedDuration;
    request.autoClose = settings.autoClose;
    request.pauseGame = detail::PausesGame();
    // The request outlives this call, so its callbacks hold their own copies of the advert and the
    // placement.
    request.onRewarded = [info, placementName] {
        detail::Notify(0, [info, placementName] { LevelPlay::OnRewardedVideoAdRewarded().Invoke(placementName, info); },
                       true);
    };
    request.onClosed = [info] {
        detail::Notify(0, [info] { LevelPlay::OnRewardedVideoAdClosed().Invoke(info); }, true);
        LoadRewardedVideo();
    };
    // A load marked to fail never reaches TestAdvert::Show, so onClosed cannot run for it and the
    // next load has to be started here. The request is moved from only when Show is called; what
    // follows uses info and placementName, never the request.
    if (displayFails || !standin::TestAdvert::Show(std::move(request))) {
        NotifyShowFailed(LevelPlayAdError::kShowFailed, "the rewarded video failed to display", info);
        LoadRewardedVideo();
        return;
    }
    // Reached only once the advert is on screen, so a failed show reports no impression.
    detail::NotifyImpression(StandInFormat::Rewarded, placementName);
}

engine::CallbackList<const LevelPlayAdInfo&>& LevelPlay::OnRewardedVideoAdAvailable() {
    return State().onRewardedAvailable;
}
engine::CallbackList<>& LevelPlay::OnRewardedVideoAdUnavailable() { return State().onRewardedUnavailable; }
engine::CallbackList<const std::string&, const LevelPlayAdInfo&>& LevelPlay::OnRewardedVideoAdRewarded() {
    return State().onRewardedRewarded;
}
engine::CallbackList<const LevelPlayAdError&, const LevelPlayAdInfo&>& LevelPlay::OnRewardedVideoAdShowFailed() {
    return State().onRewardedShowFailed;
}
engine::CallbackList<const LevelPlayAdInfo&>& LevelPlay::OnRewardedVideoAdClosed() { return State().onRewardedClosed; }
engine::CallbackList<const LevelPlayImpressionData&>& LevelPlay::OnImpressionDataReady() {
    return State().onImpressionDataReady;
}

int LevelPlay::DeviceScreenWidth() {
    // A screen 1080 pixels wide at 480 dpi has a scale of 3 and gives 360 units; fractions are cut
    // off. A dpi of 0 falls back to a scale of 1, which returns the pixel width and avoids a
    // division by zero.
    const float scale = engine::Screen::dpi() / 160.0f;
    return static_cast<int>(static_cast<float>(engine::Screen::width()) / (scale > 0 ? scale : 1.0f));
}

int LevelPlay::GetMaximalAdaptiveHeight(int width) {
    (void)width;
    return StandInSettings::Current().adaptiveBannerHeight;
}

LevelPlay::Switches LevelPlay::CurrentSwitches() {
    std::lock_guard lock(State().mutex);
    return State().switches;
}

void LevelPlay::Reset() {
    // Comes first so that answers and retries posted before the reset are dropped, instead of
    // marking the cleared state initialised or starting loads on it.
    detail::NextGeneration();
    Sdk& sdk = State();
    std::lock_guard lock(sdk.mutex);
    sdk.switches = {};
    sdk.initialized = false;
    sdk.rewardedRequested = false;
    sdk.rewardedAvailable = false;
    sdk.rewardedDisplayFails = false;
    sdk.rewardedInfo = {};
    // The lists are emptied in place, so references obtained earlier from the accessors stay
    // valid, but everyone has to subscribe again.
    sdk.onInitSuccess.Clear();
    sdk.onInitFailed.Clear();
    sdk.onSdkInitializationCompleted.Clear();
    sdk.onRewardedAvailable.Clear();
    sdk.onRewardedUnavailable.Clear();
    sdk.onRewardedRewarded.Clear();
    sdk.onRewardedShowFailed.Clear();
    sdk.onRewardedClosed.Clear();
    sdk.onImpressionDataReady.Clear();
}

}  // namespace platform::levelplay

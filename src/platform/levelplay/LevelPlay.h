#pragma once
// The simulated LevelPlay (ironSource) mediation SDK: the SDK-wide calls and
// notifications. Interstitials and banners are ad objects of their own
// (LevelPlayInterstitialAd, LevelPlayBannerAd); rewarded videos are served
// SDK-wide, loaded by the SDK itself once it is initialised with the
// rewarded format, and again after every show.
//
// Behaviour comes from the sandbox's "levelplay" section (StandInSettings).
// Notifications arrive on the stand-in back end's thread (or the main thread
// when the sandbox says so) and run their callbacks in the order added;
// subscribe and unsubscribe on the main thread. A shown advert is a
// standin::TestAdvert screen.

#include <string>
#include <vector>

#include "engine/CallbackList.h"
#include "platform/levelplay/LevelPlayAdError.h"
#include "platform/levelplay/LevelPlayAdFormat.h"
#include "platform/levelplay/LevelPlayAdInfo.h"
#include "platform/levelplay/LevelPlayImpressionData.h"

namespace platform::levelplay {

class LevelPlay {
public:
    // Starts the initialisation; one of OnInitSuccess (after
    // OnSdkInitializationCompleted) or OnInitFailed answers, unless the
    // sandbox says it never completes. An empty app key fails.
    static void Init(const std::string& appKey, const std::string& userId, std::vector<LevelPlayAdFormat> adFormats);
    static engine::CallbackList<>& OnInitSuccess();
    static engine::CallbackList<const LevelPlayAdError&>& OnInitFailed();
    static engine::CallbackList<>& OnSdkInitializationCompleted();
    static bool IsInitialized();

    static void SetConsent(bool consent);
    static void ShouldTrackNetworkState(bool track);
    // While a full-screen advert is on screen the game's time stands still.
    static void SetPauseGame(bool pause);
    static void SetAdaptersDebug(bool enabled);
    static void SetMetaData(const std::string& key, const std::string& value);
    static void LaunchTestSuite();
    // The application's pause notice, passed on by the game.
    static void OnApplicationPause(bool paused);

    // Rewarded videos.
    static bool IsRewardedVideoAvailable();
    // Nothing available: OnRewardedVideoAdShowFailed answers.
    static void ShowRewardedVideo(const std::string& placementName);
    static engine::CallbackList<const LevelPlayAdInfo&>& OnRewardedVideoAdAvailable();
    static engine::CallbackList<>& OnRewardedVideoAdUnavailable();
    // The placement the video was shown with, and the advert.
    static engine::CallbackList<const std::string&, const LevelPlayAdInfo&>& OnRewardedVideoAdRewarded();
    static engine::CallbackList<const LevelPlayAdError&, const LevelPlayAdInfo&>& OnRewardedVideoAdShowFailed();
    static engine::CallbackList<const LevelPlayAdInfo&>& OnRewardedVideoAdClosed();

    // One notification per paid impression of any format.
    static engine::CallbackList<const LevelPlayImpressionData&>& OnImpressionDataReady();

    // Device-independent units (the screen's pixels over dpi / 160).
    static int DeviceScreenWidth();
    static int GetMaximalAdaptiveHeight(int width);

    // What the game asked for, for tests and the desktop's debug view.
    struct Switches {
        bool consent = false;
        bool trackNetworkState = false;
        bool pauseGame = false;
        bool adaptersDebug = false;
        bool applicationPaused = false;
        int initCalls = 0;
        std::vector<LevelPlayAdFormat> initFormats;
        std::string appKey;
    };
    static Switches CurrentSwitches();

    // Forgets the initialisation, the loaded rewarded video, every switch and
    // every subscriber, and drops notifications still on their way; for
    // tests and a host restarting the services. Main thread, with no
    // stand-in work running.
    static void Reset();
};

}  // namespace platform::levelplay

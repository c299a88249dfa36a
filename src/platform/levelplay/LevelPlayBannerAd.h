#pragma once
// A banner ad object of the simulated LevelPlay SDK: a banner or, with the
// medium-rectangle size, an MREC. LoadAd answers with OnAdLoaded or
// OnAdLoadFailed after the sandbox's load latency; a banner created to
// display on load shows itself when it loads, and each load that fills is
// one paid impression. Notifications still on their way when the object is
// destroyed are dropped.

#include <memory>
#include <string>
#include <vector>

#include "engine/CallbackList.h"
#include "platform/levelplay/LevelPlayAdError.h"
#include "platform/levelplay/LevelPlayAdInfo.h"
#include "platform/levelplay/LevelPlayAdSize.h"
#include "platform/levelplay/LevelPlayBannerPosition.h"

namespace platform::levelplay {

class LevelPlayBannerAd {
public:
    LevelPlayBannerAd(std::string adUnitId, LevelPlayAdSize size, LevelPlayBannerPosition position,
                      std::string placementName, bool displayOnLoad, bool respectSafeArea);
    ~LevelPlayBannerAd();
    LevelPlayBannerAd(const LevelPlayBannerAd&) = delete;
    LevelPlayBannerAd& operator=(const LevelPlayBannerAd&) = delete;

    void LoadAd();
    void ShowAd();
    void HideAd();
    // Ends the object: it shows nothing and hears nothing more.
    void DestroyAd();

    const std::string& AdUnitId() const;
    const LevelPlayAdSize& Size() const;
    LevelPlayBannerPosition Position() const;
    const std::string& PlacementName() const;
    bool IsLoaded() const;
    // Loaded, shown and not destroyed.
    bool IsVisible() const;
    bool IsDestroyed() const;

    engine::CallbackList<const LevelPlayAdInfo&>& OnAdLoaded();
    engine::CallbackList<const LevelPlayAdError&>& OnAdLoadFailed();

    // Every banner object alive, oldest first: for tests and the desktop's
    // placeholder panels. Main thread.
    static const std::vector<const LevelPlayBannerAd*>& Alive();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform::levelplay

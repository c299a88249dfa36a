/*
 * Simulates a banner's loading and visibility: a load takes its outcome from the sandbox settings
 * and queues a delayed answer, which marks the banner loaded, may show it and reports an
 * impression. The data sits in a State shared between the object and its queued answers, so an
 * answer can still read it after the object has gone. Each answer checks the alive flag and the
 * load serial before it touches anything else. A separate list of raw pointers tracks the existing
 * objects.
 */
#include "platform/levelplay/LevelPlayBannerAd.h"

#include <algorithm>
#include <atomic>

#include "platform/levelplay/LevelPlay.h"
#include "platform/levelplay/LevelPlayStandIn.h"

namespace platform::levelplay {

struct LevelPlayBannerAd::State {
    std::string adUnitId;
    LevelPlayAdSize size = LevelPlayAdSize::Banner();
    LevelPlayBannerPosition position = LevelPlayBannerPosition::BottomCenter;
    std::string placementName;
    bool displayOnLoad = true;
    // Cleared by DestroyAd and the destructor but read by load answers, which may run on the
    // worker thread, hence atomic.
    std::atomic<bool> alive{true};
    // Raised by each LoadAd. An answer carries the number of its own load and is dropped when a
    // later load has moved the count on.
    std::uint64_t loadSerial = 0;
    bool loaded = false;
    bool shown = false;

    engine::CallbackList<const LevelPlayAdInfo&> onAdLoaded;
    engine::CallbackList<const LevelPlayAdError&> onAdLoadFailed;
};

namespace {

using BannerState = LevelPlayBannerAd::State;

std::vector<const LevelPlayBannerAd*>& AliveList() {
    static std::vector<const LevelPlayBannerAd*> alive;
    return alive;
}

// Only width and height decide: 300 by 250 is an MREC and any other size, such as 320 by 50, a
// banner. The result selects the outcome script, fill rate and revenue that apply.
StandInFormat FormatOf(const LevelPlayAdSize& size) {
    const LevelPlayAdSize mrec = LevelPlayAdSize::MediumRectangle();
    return size.Width() == mrec.Width() && size.Height() == mrec.Height() ? StandInFormat::Mrec
                                                                          : StandInFormat::Banner;
}

}  // namespace

LevelPlayBannerAd::LevelPlayBannerAd(std::string adUnitId, LevelPlayAdSize size, LevelPlayBannerPosition position,
                                     std::string placementName, bool displayOnLoad, bool respectSafeArea)
    : state_(std::make_shared<BannerState>()) {
    (void)respectSafeArea;  // the stand-in's screen has no cut-outs
    state_->adUnitId = std::move(adUnitId);
    state_->size = size;
    state_->position = position;
    state_->placementName = std::move(placementName);
    state_->displayOnLoad = displayOnLoad;
    // The list holds a raw pointer, so the destructor must take it out again; copying is deleted,
    // which keeps one entry per object.
    AliveList().push_back(this);
}

LevelPlayBannerAd::~LevelPlayBannerAd() {
    state_->alive = false;
    auto& alive = AliveList();
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

void LevelPlayBannerAd::LoadAd() {
    if (!state_->alive) return;
    const StandInSettings settings = StandInSettings::Current();
    const std::uint64_t serial = ++state_->loadSerial;
    const StandInFormat format = FormatOf(state_->size);
    // Before initialisation the load is treated as a no-fill without calling NextOutcome, so it
    // uses up no entry of the outcome script.
    const LoadOutcome outcome =
        LevelPlay::IsInitialized() ? StandInSettings::NextOutcome(format) : LoadOutcome::NoFill;
    // The serial has already been raised, so a load that times out also silences an earlier one
    // still on its way.
    if (outcome == LoadOutcome::Timeout) return;
    std::shared_ptr<BannerState> state = state_;
    if (outcome == LoadOutcome::NoFill) {
        LevelPlayAdError error{LevelPlay::IsInitialized() ? LevelPlayAdError::kNoFill
                                                          : LevelPlayAdError::kNotInitialized,
                               LevelPlay::IsInitialized() ? "no fill" : "LevelPlay is not initialised",
                               state_->adUnitId};
        detail::Notify(settings.loadLatency, [state, error, serial] {
            if (!state->alive || serial != state->loadSerial) return;
            state->onAdLoadFailed.Invoke(error);
        });
        return;
    }
    // A banner has no display of its own to fail: a scripted display failure fills.
    LevelPlayAdInfo info = detail::MakeAdInfo(format, state_->adUnitId, state_->placementName);
    detail::Notify(settings.loadLatency, [state, info, serial, format] {
        if (!state->alive || serial != state->loadSerial) return;
        state->loaded = true;
        if (state->displayOnLoad) state->shown = true;
        state->onAdLoaded.Invoke(info);
        detail::NotifyImpression(format, state->placementName);
    });
}

void LevelPlayBannerAd::ShowAd() {
    // Showing before the load has answered is remembered: IsVisible turns true once the load
    // fills.
    if (state_->alive) state_->shown = true;
}

void LevelPlayBannerAd::HideAd() { state_->shown = false; }

// The object stays in the Alive list until its destructor runs, so readers of that list can meet a
// destroyed banner and should ask IsVisible or IsDestroyed.
void LevelPlayBannerAd::DestroyAd() {
    state_->alive = false;
    state_->shown = false;
}

const std::string& LevelPlayBannerAd::AdUnitId() const { return state_->adUnitId; }
const LevelPlayAdSize& LevelPlayBannerAd::Size() const { return state_->size; }
LevelPlayBannerPosition LevelPlayBannerAd::Position() const { return state_->position; }
const std::string& LevelPlayBannerAd::PlacementName() const { return state_->placementName; }
bool LevelPlayBannerAd::IsLoaded() const { return state_->loaded; }
bool LevelPlayBannerAd::IsVisible() const { return state_->alive && state_->loaded && state_->shown; }
bool LevelPlayBannerAd::IsDestroyed() const { return !state_->alive; }

engine::CallbackList<const LevelPlayAdInfo&>& LevelPlayBannerAd::OnAdLoaded() { return state_->onAdLoaded; }
engine::CallbackList<const LevelPlayAdError&>& LevelPlayBannerAd::OnAdLoadFailed() { return state_->onAdLoadFailed; }

const std::vector<const LevelPlayBannerAd*>& LevelPlayBannerAd::Alive() { return AliveList(); }

}  // namespace platform::levelplay

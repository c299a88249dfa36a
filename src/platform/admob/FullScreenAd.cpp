/*
 * Plays a full-screen advert's life from load to close. Load draws an outcome and answers later
 * with a new advert or an error; Show hands a request to the shared test screen, whose callbacks
 * come back as posted work. An advert's own notifications go through Post, which drops them once
 * the advert is destroyed, and closes and failures also pass through PostOutcome, which may lose
 * or repeat them. A single slot remembers the advert shown last, for Showing to find.
 */
#include "platform/admob/FullScreenAd.h"

#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "platform/admob/CallHandler.h"
#include "platform/admob/StandInSettings.h"
#include "platform/standin/TestAdvert.h"

namespace platform::admob {
namespace {

struct ShowingSlot {
    // Guards the pointer below, which is weak so that the slot does not keep a released advert
    // alive.
    std::mutex mutex;
    std::weak_ptr<FullScreenAd> ad;
};

ShowingSlot& FullScreenSlot() {
    static ShowingSlot slot;
    return slot;
}

// How the test advert's screen names the format.
std::string_view ShownFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "App-open";
        case AdFormat::Rewarded: return "Rewarded video";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
        default: return "Interstitial";
    }
}

}  // namespace

void FullScreenAd::Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                        LoadCallback onLoaded) {
    (void)request;  // full-screen requests carry nothing the stand-in reads
    const StandInSettings settings = StandInSettings::Current();
    auto answer = [onLoaded = std::move(onLoaded)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        if (onLoaded) onLoaded(std::move(ad), std::move(error));
    };
    if (adUnitId.empty()) {
        // Answered through the queue like other loads, but before NextLoadOutcome is called, so an
        // empty id takes no outcome.
        StandInSettings::PostAnswer(0.0, [answer] {
            answer(nullptr, AdError{AdError::kInvalidRequest, "empty ad unit id"});
        });
        return;
    }
    using Outcome = StandInSettings::Outcome;
    const Outcome outcome = StandInSettings::NextLoadOutcome(format);
    // A timeout waits its own fixed latency; the other outcomes wait the load latency as altered
    // by the sandbox's faults.
    const double latency =
        outcome == Outcome::Timeout ? settings.timeoutLatency : settings.faults.Latency(settings.loadLatency);
    StandInSettings::PostAnswer(latency, [answer, outcome, format, adUnitId] {
        switch (outcome) {
            case Outcome::NoFill: answer(nullptr, AdError{AdError::kNoFill, "no fill"}); break;
            case Outcome::Timeout: answer(nullptr, AdError{AdError::kNetworkError, "request timed out"}); break;
            case Outcome::Fill:
            // A display failure loads like a fill; the advert only carries the flag that makes its
            // Show fail.
            case Outcome::DisplayFailed:
                answer(std::make_shared<FullScreenAd>(format, adUnitId, outcome == Outcome::DisplayFailed),
                       std::nullopt);
                break;
        }
    });
}

void FullScreenAd::Post(double delay, std::function<void(FullScreenAd&)> work) {
    // The closure shares ownership, so the advert lives until its answer has run. destroyed_ is
    // read when the work runs, so a Destroy made after posting still silences it.
    StandInSettings::PostAnswer(delay, [self = shared_from_this(), work = std::move(work)] {
        if (!self->destroyed_) work(*self);
    });
}

void FullScreenAd::PostOutcome(const std::function<void(FullScreenAd&)>& work) {
    // The sandbox may lose a show's outcome or tell it twice, as networks do.
    const int copies = StandInSettings::Current().faults.OutcomeCopies();
    for (int i = 0; i < copies; ++i) Post(0.0, work);
}

void FullScreenAd::FailToShow(std::string message) {
    PostOutcome([message = std::move(message)](FullScreenAd& ad) {
        CallHandler(ad.OnAdFullScreenContentFailed, AdError{AdError::kInternalError, message});
    });
}

void FullScreenAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    if (destroyed_ || shown_) {
        engine::Log::Warningf("admob stand-in: {} advert shown {}", AdFormatName(format_),
                              destroyed_ ? "after it was destroyed" : "twice");
        // After Destroy there is only the warning, since Post would drop the failure anyway.
        if (!destroyed_) FailToShow("the advert was already shown");
        return;
    }
    // Set before anything can fail, so a failed show uses the advert up too and CanShowAd turns
    // false.
    shown_ = true;
    if (failsToShow_) {
        FailToShow("scripted display failure");
        return;
    }
    const StandInSettings settings = StandInSettings::Current();
    const bool rewarded = format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial;
    standin::TestAdvertRequest request;
    request.network = "AdMob";
    request.format = std::string(ShownFormatName(format_));
    request.placement = displayPlacement_;
    request.rewarded = rewarded;
    request.closeDelay = settings.closeDelay;
    request.rewardAfter = settings.rewardAfter;
    request.autoClose = settings.closeAfter > 0 ? settings.closeAfter : -1;
    // The screen calls back on the main thread; the network answers from there
    // on its own calling thread, as for every other notification.
    request.onRewarded = [self = shared_from_this()] {
        self->Post(0.0, [](FullScreenAd& ad) {
            // Tested when the work runs, so if the screen reports the reward twice, the second
            // finds the flag set and grants nothing.
            if (ad.rewardEarned_) return;
            ad.rewardEarned_ = true;
            CallHandler(ad.onReward_, Reward{});
        });
    };
    request.onClosed = [self = shared_from_this()] {
        // The screen state is cleared here and not in the posted work, so Showing and Close stop
        // seeing the advert even when the close notification is lost.
        self->onScreen_ = false;
        self->screen_ = nullptr;
        self->PostOutcome([](FullScreenAd& ad) { CallHandler(ad.OnAdFullScreenContentClosed); });
    };
    // Stored before the screen goes up, so the handler is in place for any reward the screen
    // reports.
    onReward_ = std::move(onUserEarnedReward);
    if (!standin::TestAdvert::Show(std::move(request))) {
        FailToShow("the advert's screen could not be shown");
        return;
    }
    screen_ = standin::TestAdvert::Current();
    onScreen_ = true;
    {
        std::lock_guard lock(FullScreenSlot().mutex);
        FullScreenSlot().ad = weak_from_this();
    }
    const AdValue paid{settings.For(format_).paidMicros, settings.currency};
    // Posted once and not through PostOutcome, so it is neither lost nor doubled by the outcome
    // faults. It checks only destroyed_, so an advert closed before the latency is over still
    // reports its impression and pay.
    Post(settings.impressionLatency, [paid](FullScreenAd& ad) {
        CallHandler(ad.OnAdImpressionRecorded);
        CallHandler(ad.OnAdPaid, paid);
    });
}

void FullScreenAd::Close() {
    // screen_ is not owned, so it is used only while it is still the current screen.
    if (onScreen_ && screen_ && standin::TestAdvert::Current() == screen_) screen_->Close();
}

std::shared_ptr<FullScreenAd> FullScreenAd::Showing() {
    std::lock_guard lock(FullScreenSlot().mutex);
    auto ad = FullScreenSlot().ad.lock();
    // Closing does not empty the slot, so onScreen_ decides whether the advert found there still
    // counts.
    return ad && ad->onScreen_ && !ad->destroyed_ ? ad : nullptr;
}

void FullScreenAd::Destroy() {
    destroyed_ = true;
    // Frees whatever the reward handler captured. CallHandler runs a copy, so the handler may
    // itself call Destroy.
    onReward_ = nullptr;
}

}  // namespace platform::admob

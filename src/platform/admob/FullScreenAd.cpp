#include "platform/admob/FullScreenAd.h"

#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "platform/admob/CallHandler.h"
#include "platform/admob/StandInSettings.h"

namespace platform::admob {
namespace {

struct ShowingSlot {
    std::mutex mutex;
    std::weak_ptr<FullScreenAd> ad;
};

ShowingSlot& Slot() {
    static ShowingSlot slot;
    return slot;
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
        StandInSettings::PostAnswer(0.0, [answer] {
            answer(nullptr, AdError{AdError::kInvalidRequest, "empty ad unit id"});
        });
        return;
    }
    using Outcome = StandInSettings::Outcome;
    const Outcome outcome = StandInSettings::NextLoadOutcome(format);
    const double latency = outcome == Outcome::Timeout ? settings.timeoutLatency : settings.loadLatency;
    StandInSettings::PostAnswer(latency, [answer, outcome, format, adUnitId] {
        switch (outcome) {
            case Outcome::NoFill: answer(nullptr, AdError{AdError::kNoFill, "no fill"}); break;
            case Outcome::Timeout: answer(nullptr, AdError{AdError::kNetworkError, "request timed out"}); break;
            case Outcome::Fill:
            case Outcome::DisplayFailed:
                answer(std::make_shared<FullScreenAd>(format, adUnitId, outcome == Outcome::DisplayFailed),
                       std::nullopt);
                break;
        }
    });
}

void FullScreenAd::Post(double delay, std::function<void(FullScreenAd&)> work) {
    StandInSettings::PostAnswer(delay, [self = shared_from_this(), work = std::move(work)] {
        if (!self->destroyed_) work(*self);
    });
}

void FullScreenAd::FailToShow(std::string message) {
    Post(0.0, [message = std::move(message)](FullScreenAd& ad) {
        CallHandler(ad.OnAdFullScreenContentFailed, AdError{AdError::kInternalError, message});
    });
}

void FullScreenAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    if (destroyed_ || shown_) {
        engine::Log::Warningf("admob stand-in: {} advert shown {}", AdFormatName(format_),
                              destroyed_ ? "after it was destroyed" : "twice");
        if (!destroyed_) FailToShow("the advert was already shown");
        return;
    }
    shown_ = true;
    if (failsToShow_) {
        FailToShow("scripted display failure");
        return;
    }
    {
        std::lock_guard lock(Slot().mutex);
        if (auto other = Slot().ad.lock(); other && other->onScreen_) {
            FailToShow("another full-screen advert is on screen");
            return;
        }
        Slot().ad = weak_from_this();
    }
    onScreen_ = true;
    onReward_ = std::move(onUserEarnedReward);
    const StandInSettings settings = StandInSettings::Current();
    const AdValue paid{settings.For(format_).paidMicros, settings.currency};
    Post(settings.impressionLatency, [paid](FullScreenAd& ad) {
        if (!ad.onScreen_) return;
        CallHandler(ad.OnAdImpressionRecorded);
        CallHandler(ad.OnAdPaid, paid);
    });
    if (format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial) {
        Post(settings.rewardAfter, [](FullScreenAd& ad) {
            if (!ad.onScreen_ || ad.rewardEarned_) return;
            ad.rewardEarned_ = true;
            CallHandler(ad.onReward_, Reward{});
        });
    }
    if (settings.closeAfter > 0) {
        Post(settings.closeAfter, [](FullScreenAd& ad) { ad.Close(); });
    }
}

void FullScreenAd::Close() {
    if (!onScreen_) return;
    onScreen_ = false;
    Post(0.0, [](FullScreenAd& ad) {
        CallHandler(ad.OnAdFullScreenContentClosed);
    });
}

std::shared_ptr<FullScreenAd> FullScreenAd::Showing() {
    std::lock_guard lock(Slot().mutex);
    auto ad = Slot().ad.lock();
    return ad && ad->onScreen_ && !ad->destroyed_ ? ad : nullptr;
}

void FullScreenAd::Destroy() {
    destroyed_ = true;
    onScreen_ = false;
    onReward_ = nullptr;
}

}  // namespace platform::admob

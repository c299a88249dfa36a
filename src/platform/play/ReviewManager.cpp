/*
 * Plays both steps of a review by the same pattern: take the current settings, trace the step,
 * then post a closure that traces the result and calls the answer. The settings are copied into
 * the closure, so a change made while an answer is pending does not alter its outcome.
 */
#include "platform/play/ReviewManager.h"

#include <atomic>

#include "engine/Trace.h"
#include "platform/play/StandInSettings.h"
#include "platform/standin/StandInBackend.h"

namespace platform::play {
namespace {
// Starts at 1, which keeps 0, the default in ReviewInfo, apart from the tokens handed out. It is
// atomic so that overlapping requests still draw different numbers.
std::atomic<std::uint64_t> s_nextToken{1};
}

void ReviewManager::RequestReviewFlow(RequestAnswer answer) {
    const StandInSettings settings = StandInSettings::Current();
    engine::Trace::Emit("review", {{"action", "request"}});
    standin::StandInBackend::Get().Post(settings.reviewRequestLatency, [settings, answer = std::move(answer)] {
        if (!settings.reviewRequestSucceeds) {
            engine::Trace::Emit("review", {{"action", "request_failed"}});
            if (answer) answer(Error::PlayStoreNotFound, std::nullopt);
            return;
        }
        // A failed request has returned before this point and uses up no number: the first success
        // gets 1 and the next gets 2.
        const ReviewInfo info{s_nextToken.fetch_add(1)};
        engine::Trace::Emit("review", {{"action", "token"}, {"token", info.token}});
        if (answer) answer(Error::NoError, info);
    });
}

void ReviewManager::LaunchReviewFlow(ReviewInfo info, LaunchAnswer answer) {
    const StandInSettings settings = StandInSettings::Current();
    engine::Trace::Emit("review", {{"action", "launch"}, {"token", info.token}});
    standin::StandInBackend::Get().Post(settings.reviewLaunchLatency, [settings, info, answer = std::move(answer)] {
        if (!settings.reviewLaunchSucceeds) {
            engine::Trace::Emit("review", {{"action", "launch_failed"}, {"token", info.token}});
            if (answer) answer(Error::InternalError);
            return;
        }
        engine::Trace::Emit("review", {{"action", "sheet_shown"}, {"token", info.token}});
        if (answer) answer(Error::NoError);
    });
}

}  // namespace platform::play

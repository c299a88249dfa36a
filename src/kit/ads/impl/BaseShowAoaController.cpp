/*
 * Asks the subclass, the full-screen state and the advert controller in turn, then either shows a
 * loaded app-open advert with InvokeAdClosed as its callback or calls InvokeAdClosed at once.
 */
#include "kit/ads/impl/BaseShowAoaController.h"

#include <cstdlib>

#include "kit/ads/AdsMediationController.h"
#include "kit/analytics/BuiltinAnalytics.h"
#include "kit/common/KitClock.h"

namespace QuorvaneFoundation::Ads::Impl {

using Analytics::BuiltinAnalytics;

void BaseShowAoaController::ShowIfAvailable() {
    std::int64_t now = Common::KitClock::UnixMilliseconds();
    // The absolute value lets a clock set back still count as a gap. The test is strict: 1999 ms
    // is refused, 2000 ms passes.
    bool farFromFullscreen =
        std::llabs(now - AdsMediationController::LastFullscreenAdsShown()) > kMinMillisecondsAfterFullscreen;
    if (ShouldShowAoa() && !AdsMediationController::IsFullscreenAdsShowing() && farFromFullscreen) {
        AdsMediationController* ads = AdsMediationController::Instance();
        if (ads && ads->IsAoaAvailable()) {
            BuiltinAnalytics::LogWillShowAoa(true, ads->LoadedAoaNetwork(), _placement);
            ads->ShowAoa(_placement, engine::Delegate<void()>(this, &BaseShowAoaController::InvokeAdClosed));
            // InvokeAdClosed now belongs to the advert; falling through would fire _onAdClosed a
            // second time.
            return;
        }
        BuiltinAnalytics::LogWillShowAoa(false, ads ? ads->LoadedAoaNetwork() : "none", _placement);
    }
    InvokeAdClosed();
}

}  // namespace QuorvaneFoundation::Ads::Impl

/*
 * Pushes a banner appearance onto the advert controller's stack when the object is enabled and
 * pops it when disabled, passing the same game object to both calls. The push carries the editor's
 * wish to show and the subclass's ShouldShowBanner as separate answers, plus the wish for a
 * collapsible banner. The sibling MREC placement found in Awake or OnEnable decides whether this
 * banner takes over its place.
 */
#include "kit/ads/impl/BaseShowHideBannerController.h"

#include <chrono>

#include "kit/ads/AdsMediationController.h"
#include "kit/ads/impl/BaseShowHideMrecController.h"
#include "kit/common/DateTime.h"
#include "kit/data/QVNData.h"

namespace QuorvaneFoundation::Ads::Impl {

namespace {
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
}

void BaseShowHideBannerController::Awake() { _showHideMrecController = GetComponent<BaseShowHideMrecController>(); }

bool BaseShowHideBannerController::CollapsibleWish() const {
    if (!_showCollapsible) return false;
    // Both dates are local wall times; midnight to midnight is whole days.
    const Common::DateTime today = Common::DateTime::Now().Date();
    // Dropping the time of day counts calendar days: a first open at 23:50 asked about at 00:10
    // the next day gives 1, and the first day itself gives 0.
    const Common::DateTime firstOpenDay = Data::QVNData::FirstOpenDate().Date();
    const std::int64_t days = (today - firstOpenDay).count() / kSecondsPerDay;
    return days >= Data::QVNData::EnableCollapsibleBannerFromDay();
}

bool BaseShowHideBannerController::EffectiveShowOnEnabled() const {
    if (_showOnEnabled) return true;
    // Reads the MREC's plain _showOnEnabled. Its EffectiveShowOnEnabled is false whenever
    // MrecEnabled is off, so testing that instead would never let the banner step in.
    return _showHideMrecController && _showHideMrecController->ShowOnEnabled() && !Data::QVNData::MrecEnabled();
}

void BaseShowHideBannerController::OnEnable() {
    // A layout may add the MREC placement after this one woke.
    if (!_showHideMrecController) _showHideMrecController = GetComponent<BaseShowHideMrecController>();
    AdsMediationController* ads = AdsMediationController::Instance();
    if (!ads) return;
    ads->PushBannerAppearance(&gameObject(), _position, EffectiveShowOnEnabled(), ShouldShowBanner(),
                              CollapsibleWish());
}

void BaseShowHideBannerController::OnDisable() {
    // Never makes a controller: this also runs while scenes are torn down.
    if (!AdsMediationController::HasInstance()) return;
    AdsMediationController::Instance()->PopBannerAppearance(&gameObject(), ShouldShowBanner());
}

void BaseShowHideBannerController::ForceHideBanner() {
    if (AdsMediationController* ads = AdsMediationController::Instance()) ads->ClearBannerAppearance();
}

}  // namespace QuorvaneFoundation::Ads::Impl

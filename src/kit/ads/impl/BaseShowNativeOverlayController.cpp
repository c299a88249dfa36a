/*
 * Pushes a native-overlay appearance onto the advert controller's stack on enable and pops it on
 * disable, and estimates the overlay's height for layouts.
 */
#include "kit/ads/impl/BaseShowNativeOverlayController.h"

#include "kit/ads/AdsMediationController.h"
#include "kit/util/PlatformUtil.h"

namespace QuorvaneFoundation::Ads::Impl {

int BaseShowNativeOverlayController::EstimatedHeight() const {
    const float units = _size == Ads::NativeOverlaySize::Medium ? 400.0f : 100.0f;
    // At a device scale of 2.5, Medium gives 1000 pixels and Small 250; a fraction is cut off.
    return static_cast<int>(Util::PlatformUtil::GetDeviceScale() * units);
}

void BaseShowNativeOverlayController::OnEnable() {
    AdsMediationController* ads = AdsMediationController::Instance();
    if (!ads) return;
    const bool show = _showOnEnabled && ShouldShowNativeOverlay();
    // Pushed even when `show` is false, so a hidden placement still takes its entry on the stack.
    ads->PushNativeOverlayAppearance(&gameObject(), _position, _size, _ctaBackgroundColor, _ctaTextColor, show);
}

void BaseShowNativeOverlayController::OnDisable() {
    if (!AdsMediationController::HasInstance()) return;
    AdsMediationController::Instance()->PopNativeOverlayAppearance(&gameObject());
}

}  // namespace QuorvaneFoundation::Ads::Impl

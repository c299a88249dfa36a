/*
 * Pushes an MREC appearance onto the advert controller's stack on enable and pops it on disable.
 * OnEnable looks for a banner placement on the same object and chooses between a named position
 * and a point computed by PositionBesideBanner. A placement that is not to show is still pushed,
 * with its show flag false.
 */
#include "kit/ads/impl/BaseShowHideMrecController.h"

#include "engine/Input.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/impl/BaseShowHideBannerController.h"
#include "kit/data/QVNData.h"
#include "kit/util/PlatformUtil.h"

namespace QuorvaneFoundation::Ads::Impl {

bool BaseShowHideMrecController::EffectiveShowOnEnabled() const {
    return Data::QVNData::MrecEnabled() && _showOnEnabled;
}

glm::ivec2 BaseShowHideMrecController::PositionBesideBanner(BannerPosition bannerPosition) const {
    const AdsMediationController* ads = AdsMediationController::Instance();
    const float scale = Util::PlatformUtil::GetDeviceScale();
    const float banner = ads ? ads->BannerHeightInPixels() : 0.0f;
    const float mrecHeight = ads ? ads->MrecHeightInPixels() : 0.0f;
    const float mrecWidth = ads ? ads->MrecWidthInPixels() : 0.0f;
    const auto screenWidth = static_cast<float>(engine::Screen::width());
    const auto screenHeight = static_cast<float>(engine::Screen::height());
    // Sizes are in pixels, so dividing by the device scale gives device-independent units; the
    // padding is in those units already and is applied after the division. On a 1080x1920 screen
    // at scale 3, with a 150-pixel banner, a 900x750 MREC and padding 10, x is 30, and y is 60 for
    // Top or 330 otherwise.
    const int x = static_cast<int>((screenWidth - mrecWidth) * 0.5f / scale);
    const int y = bannerPosition == BannerPosition::Top
                      ? static_cast<int>(banner / scale) + _neighboringPadding
                      : static_cast<int>((screenHeight - banner - mrecHeight) / scale) - _neighboringPadding;
    return {x, y};
}

void BaseShowHideMrecController::OnEnable() {
    AdsMediationController* ads = AdsMediationController::Instance();
    if (!ads) return;
    const bool show = EffectiveShowOnEnabled();
    const auto* banner = GetComponent<BaseShowHideBannerController>();
    // The banner's own _showOnEnabled is enough here: with MrecEnabled on, its
    // EffectiveShowOnEnabled gives the same answer. All these conditions together also mean `show`
    // is true in this branch.
    if (banner && Data::QVNData::MrecEnabled() && banner->ShowOnEnabled() && _showOnEnabled &&
        banner->Position() == _position) {
        ads->PushMrecAppearance(&gameObject(), PositionBesideBanner(_position), show, ShouldShowMrec());
    } else {
        ads->PushMrecAppearance(&gameObject(), _position, show, ShouldShowMrec());
    }
}

void BaseShowHideMrecController::OnDisable() {
    // Asked before Instance() so that a scene being torn down does not make a new controller.
    if (!AdsMediationController::HasInstance()) return;
    AdsMediationController::Instance()->PopMrecAppearance(&gameObject(), ShouldShowMrec());
}

void BaseShowHideMrecController::ForceHideMrec() {
    if (AdsMediationController* ads = AdsMediationController::Instance()) ads->ClearMrecAppearance();
}

}  // namespace QuorvaneFoundation::Ads::Impl

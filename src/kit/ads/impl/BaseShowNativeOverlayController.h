#pragma once
// A native-overlay placement: while its object is active it holds one
// overlay appearance on the advert controller's stack, shown when
// _showOnEnabled is set and ShouldShowNativeOverlay agrees (asked only then).

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "kit/ads/BannerPosition.h"
#include "kit/ads/NativeOverlaySize.h"

namespace QuorvaneFoundation::Ads::Impl {

class BaseShowNativeOverlayController : public engine::Component {
public:
    // Editor values.
    bool _showOnEnabled = false;
    BannerPosition _position = BannerPosition::Top;
    Ads::NativeOverlaySize _size = Ads::NativeOverlaySize::Small;
    glm::vec4 _ctaBackgroundColor{0.29f, 0.76f, 0.17f, 1.0f};  // RGBA
    glm::vec4 _ctaTextColor{1.0f, 1.0f, 1.0f, 1.0f};

    Ads::NativeOverlaySize NativeOverlaySize() const { return _size; }

    virtual bool ShouldShowNativeOverlay() = 0;

    // Screen pixels a layout can keep free before the overlay reports its
    // real height: 400 device-independent units for Medium, 100 for Small.
    int EstimatedHeight() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace QuorvaneFoundation::Ads::Impl

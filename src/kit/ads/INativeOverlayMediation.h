#pragma once
// The native overlay, offered by the networks that have one (AdMob). The
// controller asks an adapter for it with a dynamic_cast.

#include <glm/vec4.hpp>

#include "kit/ads/AdsMediationEvent.h"
#include "kit/ads/BannerPosition.h"
#include "kit/ads/NativeOverlaySize.h"

namespace QuorvaneFoundation::Ads {

class INativeOverlayMediation {
public:
    virtual ~INativeOverlayMediation() = default;

    virtual void HideNativeOverlay() = 0;
    // Screen pixels; the controller copies it when it wires the adapter.
    virtual float NativeOverlayHeightInPixels() const = 0;
    // Colours are RGBA.
    virtual void ShowNativeOverlay(BannerPosition position, NativeOverlaySize size, glm::vec4 ctaBackgroundColor,
                                   glm::vec4 ctaTextColor) = 0;
    // Raised after each render, on the thread that rendered; the height is
    // up to date by then.
    virtual AdsMediationEvent<>& OnNativeOverlayRendered() = 0;
};

}  // namespace QuorvaneFoundation::Ads

#pragma once
// The game's native-overlay placement: the kit's overlay rules, always
// willing. The kit leaves this one to the game because the overlay's size
// and colours are the screen's to choose; the settings popup carries it.
//
// In a layout: {"type": "ShowNativeOverlayController", "showOnEnabled": true,
// "position": "Bottom", "size": "Small", "ctaBackgroundColor": [0.29, 0.76, 0.17, 1],
// "ctaTextColor": "white"}. Every member but "type" is optional: showOnEnabled
// defaults to false, position to "Top", size to "Small", the colours to the
// kit's green and white.

#include "kit/ads/impl/BaseShowNativeOverlayController.h"

class ShowNativeOverlayController : public QuorvaneFoundation::Ads::Impl::BaseShowNativeOverlayController {
public:
    static constexpr const char* kLayoutType = "ShowNativeOverlayController";

    bool ShouldShowNativeOverlay() override { return true; }

    // Makes the component known to layouts; idempotent.
    static void RegisterLayoutComponent();
};

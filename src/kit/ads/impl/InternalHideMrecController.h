#pragma once
// The kit's own MREC placement, always willing: set with _showOnEnabled off
// on a screen, it pushes a hidden MREC appearance that keeps the MREC of the
// screens below off while this screen is up.

#include "kit/ads/impl/BaseShowHideMrecController.h"

namespace QuorvaneFoundation::Ads::Impl {

class InternalHideMrecController : public BaseShowHideMrecController {
public:
    bool ShouldShowMrec() override { return true; }
};

}  // namespace QuorvaneFoundation::Ads::Impl

#pragma once
// The game's MREC placement: the kit's MREC rules, always willing.
// Placed in layouts (BannerPlacements).

#include "kit/ads/impl/BaseShowHideMrecController.h"

class ShowMrecController : public QuorvaneFoundation::Ads::Impl::BaseShowHideMrecController {
public:
    static constexpr const char* kLayoutType = "ShowMrecController";

    bool ShouldShowMrec() override { return true; }
};

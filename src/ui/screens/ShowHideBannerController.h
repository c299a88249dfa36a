#pragma once
// The game's banner placement: the kit's banner rules, always willing.
// Placed in layouts (BannerPlacements).

#include "kit/ads/impl/BaseShowHideBannerController.h"

class ShowHideBannerController : public QuorvaneFoundation::Ads::Impl::BaseShowHideBannerController {
public:
    static constexpr const char* kLayoutType = "ShowHideBannerController";

    bool ShouldShowBanner() override { return true; }
};

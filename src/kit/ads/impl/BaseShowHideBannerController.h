#pragma once
// A banner placement: while its object is active it holds one banner
// appearance on the advert controller's stack (pushed when enabled, popped
// when disabled, which destruction also does), so the banner follows
// whichever screen came up last.
//
// With an MREC placement on the same object whose own _showOnEnabled is set
// while "mrec_enabled" is off, the banner shows in the MREC's place even when
// its own _showOnEnabled is not set.
//
// The banner asks for a collapsible banner when _showCollapsible is set and
// at least "enable_collapsible_banner_from_day" whole local days have passed
// since the first open (today's local date minus that of the first open).

#include "engine/Component.h"
#include "kit/ads/BannerPosition.h"

namespace QuorvaneFoundation::Ads::Impl {

class BaseShowHideMrecController;

class BaseShowHideBannerController : public engine::Component {
public:
    // Editor values.
    bool _showOnEnabled = false;
    BannerPosition _position = BannerPosition::Top;
    bool _showCollapsible = false;

    bool ShowOnEnabled() const { return _showOnEnabled; }
    BannerPosition Position() const { return _position; }

    virtual bool ShouldShowBanner() = 0;

    // Whether a push now would ask for a collapsible banner.
    bool CollapsibleWish() const;
    // _showOnEnabled, or the MREC's place taken over (see above).
    bool EffectiveShowOnEnabled() const;
    // Empties the controller's whole banner stack: no banner until the next push.
    void ForceHideBanner();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    BaseShowHideMrecController* _showHideMrecController = nullptr;
};

}  // namespace QuorvaneFoundation::Ads::Impl

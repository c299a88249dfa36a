#pragma once
// An MREC placement: while its object is active it holds one MREC
// appearance on the advert controller's stack (pushed when enabled, popped
// when disabled). It shows only with "mrec_enabled" on and _showOnEnabled set.
//
// Beside a banner placement on the same object at the same position, both
// set to show, the MREC is centred across the screen just off the banner:
// _neighboringPadding device-independent units below a Top banner, above
// the banner for any other position, using the controller's published sizes
// of the moment it is enabled.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "kit/ads/BannerPosition.h"

namespace QuorvaneFoundation::Ads::Impl {

class BaseShowHideMrecController : public engine::Component {
public:
    static constexpr std::int32_t kDefaultNeighboringPadding = 10;

    // Editor values.
    bool _showOnEnabled = false;
    BannerPosition _position = BannerPosition::Top;
    std::int32_t _neighboringPadding = kDefaultNeighboringPadding;  // device-independent units

    bool ShowOnEnabled() const { return _showOnEnabled; }
    BannerPosition Position() const { return _position; }

    virtual bool ShouldShowMrec() = 0;

    // "mrec_enabled" and _showOnEnabled.
    bool EffectiveShowOnEnabled() const;
    // The custom position (device-independent units) beside `bannerPosition`'s
    // banner, from the controller's published sizes and the screen now.
    glm::ivec2 PositionBesideBanner(BannerPosition bannerPosition) const;
    // Empties the controller's whole MREC stack: no MREC until the next push.
    void ForceHideMrec();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace QuorvaneFoundation::Ads::Impl

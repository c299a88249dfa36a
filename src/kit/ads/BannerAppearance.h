#pragma once
// One pushed wish for a banner, MREC or native overlay: who asked, where and
// whether it should be visible. The controller keeps a stack of these per
// format; the top one decides, and a pop matches on the owner.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "kit/ads/BannerPosition.h"
#include "kit/ads/NativeOverlaySize.h"

namespace engine {
class GameObject;
}

namespace QuorvaneFoundation::Ads {

struct BannerAppearance {
    using Owner = const engine::GameObject*;

    Owner ownerObject = nullptr;
    BannerPosition position = BannerPosition::Top;
    NativeOverlaySize size = NativeOverlaySize::Small;  // native overlays only
    glm::vec4 ctaTextColor{1.0f};                       // native overlays only, RGBA
    glm::vec4 ctaBackgroundColor{1.0f};                 // native overlays only, RGBA
    bool isShown = false;
    bool showCollapsibleBanner = false;  // banners only

    BannerAppearance(Owner owner, BannerPosition where, bool show, bool collapsible)
        : ownerObject(owner), position(where), isShown(show), showCollapsibleBanner(collapsible) {}
    // A custom position always means BannerPosition::Custom.
    BannerAppearance(Owner owner, glm::ivec2 customPosition, bool show, bool collapsible)
        : ownerObject(owner),
          position(BannerPosition::Custom),
          isShown(show),
          showCollapsibleBanner(collapsible),
          _customPosition(customPosition) {}
    // The native-overlay form.
    BannerAppearance(Owner owner, BannerPosition where, NativeOverlaySize overlaySize, glm::vec4 ctaBackground,
                     glm::vec4 ctaText, bool show)
        : ownerObject(owner),
          position(where),
          size(overlaySize),
          ctaTextColor(ctaText),
          ctaBackgroundColor(ctaBackground),
          isShown(show) {}

    // Screen pixels (x, y); used when position is Custom.
    glm::ivec2 CustomPosition() const { return _customPosition; }

private:
    glm::ivec2 _customPosition{0, 0};
};

}  // namespace QuorvaneFoundation::Ads

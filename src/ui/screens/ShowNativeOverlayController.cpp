/*
 * Builds native-overlay components from layout nodes. Position and size are read as names and
 * checked strictly, so a misspelt value stops with a LayoutError instead of falling back to a
 * default. The component is filled in completely before it joins its object, and BannerPlacements
 * then prepares that object.
 */
#include "ui/screens/ShowNativeOverlayController.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "kit/ads/BannerPosition.h"
#include "kit/ads/NativeOverlaySize.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/screens/BannerPlacements.h"

namespace {

using GameDevelopmentKit::Scripts::LayoutBuilder;
using GameDevelopmentKit::Scripts::LayoutError;
using QuorvaneFoundation::Ads::BannerPosition;
using QuorvaneFoundation::Ads::NativeOverlaySize;
using Json = LayoutBuilder::Json;

BannerPosition PositionOf(const Json& node) {
    const std::string name = LayoutBuilder::String(node, "position", "Top");
    const std::optional<BannerPosition> position = QuorvaneFoundation::Ads::BannerPositionNamed(name);
    // "Custom" is a real BannerPosition but is refused like an unknown name; only the positions
    // listed in the message are accepted.
    if (!position || *position == BannerPosition::Custom)
        throw LayoutError("\"position\" \"" + name + "\" is no overlay position (Top, Bottom, Center, TopLeft, "
                          "TopRight, BottomLeft, BottomRight)");
    return *position;
}

// A missing size means Small, but a size that is given must match exactly: "small" throws.
NativeOverlaySize SizeOf(const Json& node) {
    const std::string name = LayoutBuilder::String(node, "size", "Small");
    if (name == "Small") return NativeOverlaySize::Small;
    if (name == "Medium") return NativeOverlaySize::Medium;
    throw LayoutError("\"size\" \"" + name + "\" is no overlay size (Small, Medium)");
}

}  // namespace

void ShowNativeOverlayController::RegisterLayoutComponent() {
    if (LayoutBuilder::HasComponent(kLayoutType)) return;
    LayoutBuilder::RegisterComponent(kLayoutType, [](engine::GameObject& object, const Json& node, engine::GameObject&) {
        // The values go in before the component joins its object, so an
        // object already active pushes the layout's values, never the defaults.
        auto overlay = std::make_unique<ShowNativeOverlayController>();
        overlay->_showOnEnabled = LayoutBuilder::Bool(node, "showOnEnabled", false);
        // If this or the size throws, the component has not joined the object yet and the
        // unique_ptr frees it, so nothing half configured stays behind.
        overlay->_position = PositionOf(node);
        overlay->_size = SizeOf(node);
        // The component's current colour is passed as the fallback, so a colour left out of the
        // layout keeps the kit's default.
        overlay->_ctaBackgroundColor = LayoutBuilder::Color(node, "ctaBackgroundColor", overlay->_ctaBackgroundColor);
        overlay->_ctaTextColor = LayoutBuilder::Color(node, "ctaTextColor", overlay->_ctaTextColor);
        // Ownership passes to the object here; overlay is empty afterwards and must not be used.
        object.AddComponent(std::move(overlay));
        BannerPlacements::PrepareOwner(object);
    });
}

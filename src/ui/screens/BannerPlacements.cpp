/*
 * Teaches the layout builder three advert placement types. Each factory creates its component,
 * fills it from the layout node, hands it to the object and then has PrepareOwner register that
 * object with the advert controller. The two MREC types share AddMrec, while the banner type has
 * its own factory because it reads a collapsible flag and no padding.
 */
#include "ui/screens/BannerPlacements.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/BannerPosition.h"
#include "kit/ads/impl/InternalHideMrecController.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/screens/ShowHideBannerController.h"
#include "ui/screens/ShowMrecController.h"

namespace {

using GameDevelopmentKit::Scripts::LayoutBuilder;
using GameDevelopmentKit::Scripts::LayoutError;
using QuorvaneFoundation::Ads::BannerPosition;
using Json = LayoutBuilder::Json;

// The other two types carry their layout name as kLayoutType; this one is spelled here and must
// match the "type" written in layouts.
constexpr const char* kInternalHideMrecType = "InternalHideMrecController";

// A missing "position" reads as Top. An unknown name throws LayoutError, which fails the whole
// layout build instead of placing the advert somewhere unexpected.
BannerPosition PositionOf(const Json& node) {
    const std::string name = LayoutBuilder::String(node, "position", "Top");
    std::optional<BannerPosition> position = QuorvaneFoundation::Ads::BannerPositionNamed(name);
    // A custom position is worked out by the MREC placement, never written.
    if (!position || *position == BannerPosition::Custom)
        throw LayoutError("\"position\" \"" + name + "\" is no banner position (Top, Bottom, Center, TopLeft, "
                          "TopRight, BottomLeft, BottomRight, CenterLeft, CenterRight)");
    return *position;
}

}  // namespace

void BannerPlacements::PrepareOwner(engine::GameObject& object) {
    // Screens are built hidden, and a placement wakes only when its screen
    // first shows: attached now, its owner watch is not made then. Never
    // makes a controller: a scene built before the services start has none.
    using QuorvaneFoundation::Ads::AdsMediationController;
    // HasInstance is asked first because fetching the instance could create one.
    if (AdsMediationController::HasInstance()) AdsMediationController::Instance()->PrepareOwner(&object);
}

namespace {

// Works for a type that has _showOnEnabled, _position, _neighboringPadding and
// kDefaultNeighboringPadding.
template <typename Mrec>
void AddMrec(engine::GameObject& object, const Json& node) {
    auto mrec = std::make_unique<Mrec>();
    mrec->_showOnEnabled = LayoutBuilder::Bool(node, "showOnEnabled", false);
    mrec->_position = PositionOf(node);
    const float padding = LayoutBuilder::Float(node, "neighboringPadding",
                                               static_cast<float>(Mrec::kDefaultNeighboringPadding));
    // Padding is read as a float, so fractions are caught here: 10.5 fails because its floor is
    // 10. The limit applies to both signs, so -10 and 10000 pass and 10001 fails. It also keeps
    // the cast below within the range of int32.
    if (padding != std::floor(padding) || std::fabs(padding) > 10000.0f)
        throw LayoutError("\"neighboringPadding\" must be a whole number of units up to 10000");
    mrec->_neighboringPadding = static_cast<std::int32_t>(padding);
    // Every value has been read and checked by now. A bad one throws while the unique_ptr still
    // owns the component, so it is freed and never attached.
    object.AddComponent(std::move(mrec));
    BannerPlacements::PrepareOwner(object);
}

}  // namespace

void BannerPlacements::RegisterLayoutComponents() {
    // RegisterComponent replaces an existing entry, so the check keeps a factory that is already
    // there and makes repeated calls do nothing. Each type is checked on its own, so one being
    // known does not hold back the others.
    if (!LayoutBuilder::HasComponent(ShowHideBannerController::kLayoutType)) {
        LayoutBuilder::RegisterComponent(ShowHideBannerController::kLayoutType,
                                         [](engine::GameObject& object, const Json& node, engine::GameObject&) {
                                             auto banner = std::make_unique<ShowHideBannerController>();
                                             banner->_showOnEnabled = LayoutBuilder::Bool(node, "showOnEnabled", false);
                                             banner->_position = PositionOf(node);
                                             banner->_showCollapsible =
                                                 LayoutBuilder::Bool(node, "showCollapsible", false);
                                             // Attached only after its fields are set, since
                                             // joining an active object may wake it at once.
                                             object.AddComponent(std::move(banner));
                                             PrepareOwner(object);
                                         });
    }
    if (!LayoutBuilder::HasComponent(ShowMrecController::kLayoutType)) {
        LayoutBuilder::RegisterComponent(
            ShowMrecController::kLayoutType,
            [](engine::GameObject& object, const Json& node, engine::GameObject&) { AddMrec<ShowMrecController>(object, node); });
    }
    if (!LayoutBuilder::HasComponent(kInternalHideMrecType)) {
        LayoutBuilder::RegisterComponent(kInternalHideMrecType, [](engine::GameObject& object, const Json& node,
                                                                   engine::GameObject&) {
            AddMrec<QuorvaneFoundation::Ads::Impl::InternalHideMrecController>(object, node);
        });
    }
}

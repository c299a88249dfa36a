#pragma once
// Where a banner, MREC or native overlay sits on the screen. The values are
// those the networks' SDKs take, so they are fixed.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/EnumNames.h"

namespace QuorvaneFoundation::Ads {

enum class BannerPosition : std::int32_t {
    Top = 0,
    Bottom = 1,
    Center = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
    CenterLeft = 7,
    CenterRight = 8,
    Custom = 9,  // at BannerAppearance::CustomPosition()
};

// The member names, as layouts and trace lines spell them.
inline constexpr engine::EnumNameTable<BannerPosition, 10> kBannerPositionNames{{
    {BannerPosition::Top, "Top"},
    {BannerPosition::Bottom, "Bottom"},
    {BannerPosition::Center, "Center"},
    {BannerPosition::TopLeft, "TopLeft"},
    {BannerPosition::TopRight, "TopRight"},
    {BannerPosition::BottomLeft, "BottomLeft"},
    {BannerPosition::BottomRight, "BottomRight"},
    {BannerPosition::CenterLeft, "CenterLeft"},
    {BannerPosition::CenterRight, "CenterRight"},
    {BannerPosition::Custom, "Custom"},
}};

constexpr std::string_view BannerPositionName(BannerPosition position) {
    return engine::NameOf(kBannerPositionNames, position, "Unknown");
}

// Empty for a name that is no member.
constexpr std::optional<BannerPosition> BannerPositionNamed(std::string_view name) {
    for (const auto& entry : kBannerPositionNames)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

}  // namespace QuorvaneFoundation::Ads

#pragma once
// Where a banner, MREC or native overlay sits on the screen. The values are
// those the networks' SDKs take, so they are fixed.

#include <cstdint>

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

}  // namespace QuorvaneFoundation::Ads

#pragma once
// Options of a native overlay load.

namespace platform::admob {

enum class MediaAspectRatio { Any, Landscape, Portrait, Square };
enum class AdChoicesPlacement { TopRight, TopLeft, BottomRight, BottomLeft };

struct NativeAdOptions {
    MediaAspectRatio AspectRatio = MediaAspectRatio::Any;
    AdChoicesPlacement ChoicesPlacement = AdChoicesPlacement::TopRight;
};

}  // namespace platform::admob

#pragma once
// The network's standard places for a banner view or native overlay.

namespace platform::admob {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

}  // namespace platform::admob

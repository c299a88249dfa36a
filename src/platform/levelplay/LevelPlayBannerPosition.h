#pragma once
// Where a banner object sits on the screen.

namespace platform::levelplay {

enum class LevelPlayBannerPosition { TopCenter, BottomCenter };

}  // namespace platform::levelplay

/*
 * Works out banner sizes in dp from the screen's width and density.
 */
#include "platform/admob/AdSize.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"

namespace platform::admob {

AdSize AdSize::AnchoredAdaptive(int widthDp) {
    // 411 dp gives 64.2, so 64; 640 dp gives 100, cut to 90.
    const int height = static_cast<int>(std::lround(widthDp * 50.0 / 320.0));
    return {widthDp, std::clamp(height, 50, 90)};
}

int AdSize::FullWidthDp() {
    const float scale = engine::Screen::dpi() / 160.0f;
    return scale > 0 ? static_cast<int>(engine::Screen::width() / scale) : engine::Screen::width();
}

}  // namespace platform::admob

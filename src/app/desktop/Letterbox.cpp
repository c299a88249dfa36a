/*
 * Fits the game's picture into the window at one uniform scale and converts points between window
 * pixels and game screen points. The two conversions undo each other: both measure y from the
 * picture's bottom edge, y + height, which turns SDL's downward y into the game's upward one.
 */
#include "app/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

Letterbox Letterbox::Fit(int outputWidth, int outputHeight, int screenWidth, int screenHeight) {
    Letterbox box;
    box.screenWidth = static_cast<float>(std::max(screenWidth, 1));
    box.screenHeight = static_cast<float>(std::max(screenHeight, 1));
    float ow = static_cast<float>(std::max(outputWidth, 0));
    float oh = static_cast<float>(std::max(outputHeight, 0));
    float scale = std::min(ow / box.screenWidth, oh / box.screenHeight);
    box.width = box.screenWidth * scale;
    box.height = box.screenHeight * scale;
    // Whole-pixel origin: a half-pixel offset would blur every edge of the
    // picture under a software renderer.
    box.x = static_cast<float>(static_cast<int>((ow - box.width) * 0.5f));
    box.y = static_cast<float>(static_cast<int>((oh - box.height) * 0.5f));
    return box;
}

glm::ivec2 Letterbox::ScreenFor(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {1080, 1920};
    // The clamp limits the shape before either branch: 1600 x 1000 has aspect 1.6, becomes 0.75
    // and gives 1440 x 1920, while 1000 x 2000 stays 0.5 and gives 1080 x 2160.
    const float aspect = std::clamp(static_cast<float>(outputWidth) / static_cast<float>(outputHeight), kNarrowest,
                                    kWidest);
    if (aspect <= 9.0f / 16.0f) return {1080, static_cast<int>(std::lround(1080.0f / aspect))};
    return {static_cast<int>(std::lround(1920.0f * aspect)), 1920};
}

glm::vec2 Letterbox::ToScreen(glm::vec2 output) const {
    float s = scale();
    if (s <= 0.0f) return {0.0f, 0.0f};
    return {(output.x - x) / s, (y + height - output.y) / s};
}

glm::vec2 Letterbox::ToOutput(glm::vec2 screen) const {
    float s = scale();
    return {x + screen.x * s, y + height - screen.y * s};
}

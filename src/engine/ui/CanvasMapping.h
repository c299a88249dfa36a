#pragma once
// How the reference canvas (1080 x 1920 layout units, origin at its
// lower-left corner, y up) lands on the screen (pixels, origin lower-left,
// y up). The canvas keeps its 9:16 shape: it is scaled uniformly to the
// largest size that fits and centred, so a wider screen gets bars left and
// right and a taller one bars above and below. Nothing of the UI is drawn or
// hit in the bars; the renderer and the hit test both go through this one
// mapping so they cannot disagree.

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {

inline constexpr float kReferenceCanvasWidth = 1080.0f;
inline constexpr float kReferenceCanvasHeight = 1920.0f;

struct CanvasMapping {
    float scale = 1.0f;          // screen pixels per layout unit
    glm::vec2 offset{0.0f};      // screen position of the canvas's lower-left corner

    static CanvasMapping ForScreen(int screenWidth, int screenHeight);
    // For the screen size engine::Screen reports now.
    static CanvasMapping Current();

    glm::vec2 ToScreen(glm::vec2 canvasPoint) const { return offset + canvasPoint * scale; }
    glm::vec2 ToCanvas(glm::vec2 screenPoint) const {
        return scale > 0.0f ? (screenPoint - offset) / scale : glm::vec2(0.0f);
    }
    Rect ToScreenRect(const Rect& canvasRect) const {
        return {offset.x + canvasRect.x * scale, offset.y + canvasRect.y * scale, canvasRect.width * scale,
                canvasRect.height * scale};
    }
    // The part of the screen the canvas covers (the rest is letterbox).
    Rect screenRect() const {
        return {offset.x, offset.y, kReferenceCanvasWidth * scale, kReferenceCanvasHeight * scale};
    }
};

}  // namespace engine

#pragma once
// How the canvas (layout units, origin at its lower-left corner, y up) lands
// on the screen (pixels, origin lower-left, y up). The layouts are made for
// the 1080 x 1920 reference canvas; a screen of another shape scales it so
// that the reference fits (the smaller of the two ratios) and the canvas
// grows on the other axis to cover the whole screen: a taller phone gets a
// taller canvas, a tablet a wider one, and what the layouts anchor to an edge
// stays on that edge. The renderer and the hit test both go through this one
// mapping so they cannot disagree.

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {

inline constexpr float kReferenceCanvasWidth = 1080.0f;
inline constexpr float kReferenceCanvasHeight = 1920.0f;

struct CanvasMapping {
    float scale = 1.0f;          // screen pixels per layout unit
    glm::vec2 offset{0.0f};      // screen position of the canvas's lower-left corner
    glm::vec2 size{kReferenceCanvasWidth, kReferenceCanvasHeight};  // the canvas, layout units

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
    // The part of the screen the canvas covers: all of it.
    Rect screenRect() const { return {offset.x, offset.y, size.x * scale, size.y * scale}; }
};

}  // namespace engine

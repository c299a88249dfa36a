#include "engine/ui/CanvasMapping.h"

#include <algorithm>

#include "engine/Input.h"

namespace engine {

CanvasMapping CanvasMapping::ForScreen(int screenWidth, int screenHeight) {
    CanvasMapping m;
    if (screenWidth <= 0 || screenHeight <= 0) {
        // A minimised window reports 0 x 0; a zero scale maps everything to
        // the origin and hits nothing instead of dividing by zero.
        m.scale = 0.0f;
        m.size = glm::vec2(0.0f);
        return m;
    }
    float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    m.scale = std::min(w / kReferenceCanvasWidth, h / kReferenceCanvasHeight);
    m.size = {w / m.scale, h / m.scale};
    return m;
}

CanvasMapping CanvasMapping::Current() { return ForScreen(Screen::width(), Screen::height()); }

}  // namespace engine

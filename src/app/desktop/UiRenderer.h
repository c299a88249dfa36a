#pragma once
// Draws the UI over the world: every graphic of every active canvas, in the
// engine's UI draw order (canvas sorting order, then hierarchy), so what is
// drawn on top is what a tap hits. Images without a picture are filled with
// their shape (rectangle, rounded rectangle, ellipse); the sprites the icon
// table names are drawn as it says (icon font glyphs, the coin, the switch);
// filled images show their fill amount; texts use the DejaVu face they name
// (bold unless regular). Colours keep their alpha, which is how fades show.

#include <string_view>
#include <vector>

#include <SDL.h>

#include "app/desktop/GeometryBatch.h"
#include "app/desktop/Letterbox.h"
#include "engine/ui/CanvasMapping.h"

class DrawList;
namespace engine {
class Graphic;
class Image;
class Scene;
class Text;
}  // namespace engine
class TextCache;

class UiRenderer {
public:
    // Adds the UI to `list`.
    void Draw(const engine::Scene& scene, const Letterbox& box, DrawList& list, TextCache& text);

private:
    void DrawShape(const engine::Image& image, glm::vec2 lo, glm::vec2 hi, float unit, SDL_Color color);
    // One icon glyph; false when it cannot be drawn (no icon font).
    bool DrawGlyph(char32_t codePoint, float pixels, glm::vec2 centre, const glm::vec4& rgba, DrawList& list,
                   TextCache& text);
    void DrawImage(const engine::Image& image, glm::vec2 lo, glm::vec2 hi, float unit, DrawList& list,
                   TextCache& text);
    void DrawText(engine::Text& label, glm::vec2 lo, glm::vec2 hi, float unit, DrawList& list, TextCache& text);

    std::vector<engine::Graphic*> graphics_;
    engine::CanvasMapping mapping_;
    Letterbox box_;
    GeometryBatch batch_;
};

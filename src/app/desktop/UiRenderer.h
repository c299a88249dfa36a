#pragma once
// Draws the UI over the world: every graphic of every active canvas, in the
// engine's UI draw order (canvas sorting order, then hierarchy), so what is
// drawn on top is what a tap hits. Images without a picture are filled with
// their shape (rectangle, rounded rectangle, ellipse) and, for the icons the
// layouts name, a symbol; filled images show their fill amount; texts use
// the bold DejaVu face. Colours keep their alpha, which is how fades show.

#include <string_view>
#include <vector>

#include <SDL.h>

#include "app/desktop/GeometryBatch.h"
#include "app/desktop/Letterbox.h"

namespace engine {
class Graphic;
class Image;
class Scene;
class Text;
}  // namespace engine
class TextCache;

class UiRenderer {
public:
    void Draw(const engine::Scene& scene, const Letterbox& box, SDL_Renderer* renderer, TextCache& text);

    // The symbol drawn on an image whose sprite has this name; empty if none.
    static std::string_view SymbolFor(std::string_view sprite);

private:
    void DrawImage(const engine::Image& image, glm::vec2 lo, glm::vec2 hi, float unit, SDL_Renderer* renderer,
                   TextCache& text);
    void DrawText(engine::Text& label, glm::vec2 lo, glm::vec2 hi, float unit, SDL_Renderer* renderer,
                  TextCache& text);

    std::vector<engine::Graphic*> graphics_;
    GeometryBatch batch_;
};

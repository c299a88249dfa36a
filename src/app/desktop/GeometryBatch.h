#pragma once
// Coloured triangles gathered for SDL_RenderGeometry. Everything
// flat the front end draws goes through here: the scene's faces, the UI's
// panels and circles, the effects. Flush between batches and textures (text)
// to keep the painter's order. The buffers are kept between frames, so a
// steady frame does not allocate.

#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

class DrawList;

class GeometryBatch {
public:
    static SDL_Color ToColor(const glm::vec4& rgba);

    void Clear();
    bool empty() const { return indices_.empty(); }
    // A hash of what is gathered: equal batches draw equal pixels.
    std::uint64_t Fingerprint() const;
    std::size_t triangleCount() const { return indices_.size() / 3; }

    // Points in output pixels.
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color color);
    void Quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, SDL_Color color);
    // Corner `min` is the top-left (output pixels grow downward).
    void Rect(glm::vec2 min, glm::vec2 max, SDL_Color color);
    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, SDL_Color color);
    void Ellipse(glm::vec2 center, glm::vec2 radii, SDL_Color color);
    // A pie slice from angle `from` sweeping `sweep` radians clockwise on screen.
    void Pie(glm::vec2 center, glm::vec2 radii, float from, float sweep, SDL_Color color);
    void Ring(glm::vec2 center, float radius, float width, SDL_Color color);
    void Line(glm::vec2 a, glm::vec2 b, float width, SDL_Color color);

    // Draws what was gathered and clears it. False (after one error line per
    // batch of failures) when SDL refuses.
    bool Flush(SDL_Renderer* renderer);
    // The same calls, added to `list` (drawn with SDL_BLENDMODE_BLEND), and
    // clears the batch.
    void Flush(DrawList& list);

    // Raw access for the scene pass, which orders its own indices.
    std::vector<SDL_Vertex>& vertices() { return vertices_; }
    std::vector<int>& indices() { return indices_; }

private:
    int Vertex(glm::vec2 p, SDL_Color color);
    bool Opaque(std::size_t firstIndex) const;
    // The end of the run from `start` of triangles all opaque or all not.
    std::size_t RunEnd(std::size_t start, std::size_t count) const;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool reportedFailure_ = false;
};

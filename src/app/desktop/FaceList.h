#pragma once
// Flat-shaded world-space polygons waiting to be projected and sorted.
//
// Large faces are cut into tiles no longer than `tile` world units on a side.
// Painter's order sorts whole faces by their centre's depth, and a big face
// (a vehicle's cabin floor, the top of a garage) would otherwise be sorted by
// a centre far from the small things standing on it. With tiles, what stands
// on a face is always nearer the camera than the tile beneath it.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

struct WorldFace {
    glm::vec3 v[4];
    // Outward, world space: the face is drawn only when it looks toward the
    // camera. Zero draws it from both sides.
    glm::vec3 normal{0.0f};
    glm::vec4 color{1.0f};
    // World units by which the face counts as nearer than its centre is.
    // Markings painted on a face (windscreen, lights, stripes) need it: they
    // lie in the same plane as the tiles under them and must come after.
    float bias = 0.0f;
    std::uint8_t count = 4;
    // Lit by the scene light; off for emissive paint (lights, glass).
    bool shaded = true;
};

class FaceList {
public:
    // Face selection for Box: bits of the six sides.
    enum Side : unsigned {
        kLeft = 1, kRight = 2, kBottom = 4, kTop = 8, kBack = 16, kFront = 32,
        kAllSides = 63, kNoTop = kAllSides & ~kTop, kNoBottom = kAllSides & ~kBottom,
    };
    static constexpr float kMarkingBias = 0.3f;

    float tile = 0.5f;

    void Clear() { faces_.clear(); }
    const std::vector<WorldFace>& faces() const { return faces_; }
    std::size_t size() const { return faces_.size(); }

    // The model matrix every following call applies to its local points.
    void SetModel(const glm::mat4& model);
    const glm::mat4& model() const { return model_; }

    // A quad a, b, c, d (in order around it) in local space, with its
    // outward local normal; tiled in world units.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec3& localNormal, const glm::vec4& color, float bias = 0.0f, bool shaded = true);
    // An axis-aligned local box between two corners.
    void Box(const glm::vec3& min, const glm::vec3& max, const glm::vec4& color, unsigned sides = kAllSides);
    // A marking on the top of a local box region, slightly above `y`.
    void TopMarking(float x0, float z0, float x1, float z1, float y, const glm::vec4& color, bool shaded = false);
    // A marking on a face at local z = `z` looking along +z (or -z).
    void FrontMarking(float x0, float y0, float x1, float y1, float z, bool facesFront, const glm::vec4& color);
    // A world-space polygon on the ground, already in world units (no model).
    void GroundQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec4& color);

private:
    void Emit(const glm::vec3 (&w)[4], const glm::vec3& normal, const glm::vec4& color, float bias, bool shaded);

    std::vector<WorldFace> faces_;
    glm::mat4 model_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
};

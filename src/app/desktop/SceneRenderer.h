#pragma once
// Draws the world as the main camera sees it: the ground first (see
// LotBackdrop), then
// every solid face of every active MeshRenderer in painter's order (far to
// near from the camera, faces turned away skipped), then the particle
// effects, the colour symbols (while the player has them on: over each
// vehicle and each passenger not yet seated) and the world-space texts (a
// Text on no canvas: garage counters, the passengers-left label, the slots'
// advert badges) at their projected points.
//
// It reads engine components only (MeshRenderer, ParticleSystem, Animation,
// Animator, Text, tags and names), so whatever the game puts in the scene is
// drawn without the renderer knowing the game's classes. The one exception
// is the conveyor belt, whose scrolled surface offset only it keeps.
//
//   renderer.Build(scene, *engine::Camera::main(), letterbox);
//   renderer.Draw(list, text);

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "app/desktop/FaceList.h"
#include "app/desktop/GeometryBatch.h"
#include "app/desktop/Letterbox.h"

namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
class Scene;
}  // namespace engine
class DrawList;
class TextCache;

class SceneRenderer {
public:
    static constexpr glm::vec4 kSky{0.42f, 0.62f, 0.36f, 1.0f};

    void Build(const engine::Scene& scene, const engine::Camera& camera, const Letterbox& box);
    // The ground alone (drawn first, and rarely changing: the frame renderer
    // keeps it in a texture), then everything over it.
    void DrawGround(SDL_Renderer* renderer);
    // Adds everything over the ground to `list`.
    void Draw(DrawList& list, TextCache& text);
    // Changes exactly when the ground as built would draw differently.
    std::uint64_t groundKey() const { return groundKey_; }

    std::size_t solidFaceCount() const { return sorted_.size(); }
    std::size_t triangleCount() const { return batch_.triangleCount(); }

private:
    enum class EffectKind { Ripple, Sparkle, Happy, Sad };
    struct Effect {
        glm::vec2 at;
        float depth;
        float progress;  // 0 at the start of the burst, 1 at its end
        EffectKind kind;
    };
    struct Label {
        glm::vec2 at;  // centre, output pixels
        float depth;
        const std::string* text;
        std::string_view fixed;  // used when text is null
        int pixelSize;
        glm::vec4 color;
        // Output pixels the text must stay inside (shrunk to fit); zero for
        // no limit.
        glm::vec2 fit{0.0f};
    };
    // A colour symbol over a vehicle or a waiting passenger.
    struct Marker {
        glm::vec2 at;
        float depth;
        float radius;  // output pixels
        int symbol;
    };
    struct Sorted {
        float depth;
        int firstVertex;
    };

    void Visit(const engine::GameObject& object);
    void AddRenderer(const engine::MeshRenderer& renderer);
    bool Project(const glm::vec3& world, glm::vec2& out, float& depth) const;
    void ProjectFaces(const FaceList& faces, bool sortable, GeometryBatch& into);
    SDL_Rect ClipRect() const;
    void DrawEffects();
    void DrawLabels(TextCache& text);
    void AddMarker(const engine::MeshRenderer& renderer, const glm::mat4& model, bool sitting);
    void DrawMarkers();

    FaceList ground_, solids_;
    GeometryBatch groundBatch_, batch_;
    std::uint64_t groundKey_ = 0;
    std::vector<Sorted> sorted_;
    std::vector<int> sortedIndices_;
    std::vector<Effect> effects_;
    std::vector<Label> labels_;
    std::vector<Marker> markers_;
    bool symbolsOn_ = false;
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 eye_{0.0f};
    float nearPlane_ = 0.3f;
    float labelScale_ = 1.0f;
    Letterbox box_;
};

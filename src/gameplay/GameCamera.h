#pragma once
// Fits the scene camera to the screen: narrow screens keep a 20-unit-wide
// view at the camera's distance, wider ones a fixed height. Then the picture
// is framed between the HUD's bars: the camera slides along its up axis (and,
// where the band is too short, widens its view) so that the lot's bottom kerb
// stands above the booster bar and the far end of the queue below the top
// bar. A screen whose picture already fits keeps the scene's own pose.
//
// The booster bar stands higher while the HUD makes room for a banner under
// it (GameCanvas). The band always leaves kBannerReserve layout units under
// the bar for that, whether or not a banner has come (a phone's tallest
// adaptive banner, 90 units at 420 dpi, fits): so the lot does not jump when
// a banner loads or changes height, and a run without adverts frames the lot
// exactly as one with them, and their screen taps agree. Only a raise taller
// than the reserve narrows the band further.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {
class Camera;
}

class GameCamera : public engine::Component {
public:
    static constexpr float kDistance = 91.221344f;
    // The play camera's pose when the scene asset names none.
    static inline const glm::vec3 kPosition{0.0f, 76.18f, -51.34f};
    static inline const glm::vec3 kEuler{55.0f, 0.0f, 0.0f};
    // What must show between the bars, world points: the lot's bottom kerb
    // and the head of a passenger standing at the queue's last place.
    static inline const glm::vec3 kFrameBottom{0.0f, 0.0f, -13.85f};
    static inline const glm::vec3 kFrameTop{7.333f, 1.5f, 24.1f};
    // The game canvas's bars, layout units: the top bar and the booster row
    // with its margin under it (Layouts/GameCanvas).
    static constexpr float kTopBarHeight = 210.0f, kBottomBarHeight = 180.0f;
    static constexpr float kBannerReserve = 240.0f;

    struct View {
        glm::vec3 position;
        float fieldOfView;  // vertical, degrees
    };

    engine::Camera* mainCamera = nullptr;

    void Start() override;
    // A window reshaped in play gets its view refitted.
    void LateUpdate() override;
    // How far the booster bar stands above its place in the layout, layout
    // units (0 or more; anything else counts as 0). The view is refitted in
    // the next LateUpdate.
    void SetBottomBarRaise(float layoutUnits);
    float bottomBarRaise() const { return bottomBarRaise_; }

    // The vertical field of view, degrees, for a width / height aspect, before
    // framing.
    static float FieldOfViewFor(float aspect);
    // The camera's framed view for a screen of this aspect and booster-bar
    // raise, from the pose the scene gives it.
    static View FitFor(float aspect, float bottomBarRaise = 0.0f, const glm::vec3& position = kPosition,
                       const glm::vec3& euler = kEuler);
    // Where a world point shows in the framed view for this aspect: (0, 0)
    // bottom-left to (1, 1) top-right of the picture; outside that square
    // the point is off screen.
    static glm::vec2 ViewportPoint(const glm::vec3& world, float aspect, float bottomBarRaise = 0.0f,
                                   const glm::vec3& position = kPosition, const glm::vec3& euler = kEuler);
    // The share of the picture's height each bar covers at this aspect: the
    // top bar, and the booster bar with the raise under it.
    static glm::vec2 BarShares(float aspect, float bottomBarRaise = 0.0f);

private:
    void Fit();
    float fittedAspect_ = 0;
    float fittedRaise_ = 0;
    float bottomBarRaise_ = 0;
    glm::vec3 scenePosition_{kPosition};
};

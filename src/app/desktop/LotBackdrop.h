#pragma once
// The fixed ground of the game scene: the surroundings, the lot as asphalt
// with its painted bays and border, the road along its top edge that
// vehicles take to the slots, and the pavement with the L-shaped queue path.
// These are not objects of the scene (the lot rectangle is part of the
// rules), so the renderer paints them from the same numbers the rules use.
//
// Slots are objects of the scene: each is painted where its object stands.

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}
class FaceList;

class LotBackdrop {
public:
    // The lot rectangle, world units (x right, z up the layout).
    static constexpr float kLeft = -9.0f, kRight = 9.0f, kBottom = -13.5f, kTop = 7.1f;
    // The queue: the head place, the corner and the last place.
    static constexpr glm::vec2 kQueueHead{-3.615f, 15.89f};
    static constexpr glm::vec2 kQueueCorner{7.333f, 15.89f};
    static constexpr glm::vec2 kQueueEnd{7.333f, 23.71f};
    static constexpr float kQueueSpacing = 0.782f;

    static constexpr glm::vec4 kAsphalt{0.24f, 0.25f, 0.28f, 1.0f};
    static constexpr glm::vec4 kPaint{0.82f, 0.83f, 0.86f, 1.0f};
    static constexpr glm::vec4 kAdvertBadge{0.98f, 0.55f, 0.1f, 1.0f};
    static constexpr glm::vec4 kVipPaint{1.0f, 0.78f, 0.15f, 1.0f};

    static void Append(FaceList& ground);
    // A slot object (tagged "Parking"): its bay, and the advert badge while
    // its "GroupAds" look is shown. Returns true when the badge is drawn, so
    // the caller can label it.
    static bool AppendSlot(FaceList& ground, const engine::GameObject& slot);
    // Where a slot's badge label goes.
    static glm::vec3 BadgeCentre(const engine::GameObject& slot);
};

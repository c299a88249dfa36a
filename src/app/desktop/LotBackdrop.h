#pragma once
// The ground of the game scene, painted flat and first, in the order laid:
// the surroundings (grass, the pavement behind the slots, the lane along the
// lot's top edge that vehicles take to the slots and out to the right), then
// what the scene holds: the lot (a "lot" renderer: asphalt of its size with
// a border and painted bays), the queue path (a "queue-path" renderer: the
// L-shaped walk of the 25 places) and the slots (objects tagged "Parking").

#include <glm/glm.hpp>

#include "level/LotGeometry.h"

namespace engine {
class GameObject;
}
class FaceList;

class LotBackdrop {
public:
    // The lot rectangle, world units (x right, z up the layout).
    static constexpr float kLeft = LotGeometry::kLeft, kRight = LotGeometry::kRight, kBottom = LotGeometry::kBottom,
                           kTop = LotGeometry::kTop;
    // The queue: the head place, the corner and the last place.
    static constexpr glm::vec2 kQueueHead{-3.615f, 15.89f};
    static constexpr glm::vec2 kQueueCorner{7.333f, 15.89f};
    static constexpr glm::vec2 kQueueEnd{7.333f, 23.71f};
    static constexpr float kQueueSpacing = 0.782f;

    static constexpr glm::vec4 kAsphalt{0.24f, 0.25f, 0.28f, 1.0f};
    static constexpr glm::vec4 kPaint{0.82f, 0.83f, 0.86f, 1.0f};
    static constexpr glm::vec4 kAdvertBadge{0.98f, 0.55f, 0.1f, 1.0f};
    static constexpr glm::vec4 kVipPaint{1.0f, 0.78f, 0.15f, 1.0f};

    static void AppendSurroundings(FaceList& ground);
    // `model` places the renderer; the lot fills `size` (x, z) about `offset`.
    static void AppendLot(FaceList& ground, const glm::mat4& model, const glm::vec3& size, const glm::vec3& offset,
                          const glm::vec4& color);
    // The places are world points of the rules; `model` moves them with
    // the renderer's object.
    static void AppendQueuePath(FaceList& ground, const glm::mat4& model, const glm::vec4& color);
    // A slot object (tagged "Parking"): its bay, and the advert badge while
    // its "GroupAds" look is shown. Returns true when the badge is drawn, so
    // the caller can label it.
    static bool AppendSlot(FaceList& ground, const engine::GameObject& slot);
    // Where a slot's badge label goes, and two opposite corners (world
    // points) of the part of the plate it must stay inside.
    static glm::vec3 BadgeCentre(const engine::GameObject& slot);
    static void BadgeLabelCorners(const engine::GameObject& slot, glm::vec3 (&corners)[2]);
    // Half the plate's extent along the slot's depth, local units.
    static constexpr float kBadgeHalfDepth = 0.75f;
};

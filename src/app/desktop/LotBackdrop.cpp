/*
 * Lays the flat paint of the scene into a FaceList as ground quads: surroundings, lot, queue walk
 * and parking slots. Ground quads keep the order in which they are added, so each routine puts its
 * base colour down first and its markings after it. Lot and slot shapes are given in local x and z
 * and pass through the object's matrix, so the paint follows the object. The slot helpers share
 * one size rule, which keeps the bay, its badge and the badge's label area in agreement.
 */
#include "app/desktop/LotBackdrop.h"

#include <cmath>
#include <string_view>

#include "app/desktop/FaceList.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"

namespace {

constexpr glm::vec4 kGrass{0.42f, 0.62f, 0.36f, 1.0f};
constexpr glm::vec4 kPavement{0.72f, 0.7f, 0.66f, 1.0f};
constexpr glm::vec4 kKerb{0.88f, 0.87f, 0.84f, 1.0f};
constexpr glm::vec4 kBorderPaint{0.98f, 0.82f, 0.2f, 1.0f};
constexpr glm::vec4 kRoad{0.3f, 0.31f, 0.34f, 1.0f};
constexpr glm::vec4 kBay{0.3f, 0.31f, 0.35f, 1.0f};

// y = 0 for everything: ground paint is drawn in the order laid, never sorted.
void Rect(FaceList& g, float x0, float z0, float x1, float z1, const glm::vec4& c) {
    g.GroundQuad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, c);
}

// Three quads stacked along z: a trapezoid, a full-width band and a second trapezoid. The factor
// 0.4142 is the tangent of 22.5 degrees, which makes all eight sides equal with their flats at
// distance r.
void Disc(FaceList& g, glm::vec2 centre, float r, const glm::vec4& c) {
    // An octagon is round enough at this size.
    const float k = 0.4142f * r;
    g.GroundQuad({centre.x - k, 0, centre.y - r}, {centre.x + k, 0, centre.y - r}, {centre.x + r, 0, centre.y - k},
                 {centre.x - r, 0, centre.y - k}, c);
    g.GroundQuad({centre.x - r, 0, centre.y - k}, {centre.x + r, 0, centre.y - k}, {centre.x + r, 0, centre.y + k},
                 {centre.x - r, 0, centre.y + k}, c);
    g.GroundQuad({centre.x - r, 0, centre.y + k}, {centre.x + r, 0, centre.y + k}, {centre.x + k, 0, centre.y + r},
                 {centre.x - k, 0, centre.y + r}, c);
}

// Local y is 0, so the height of the result comes from the matrix alone.
glm::vec3 At(const glm::mat4& m, float x, float z) { return glm::vec3(m * glm::vec4(x, 0.0f, z, 1.0f)); }

void SlotRect(FaceList& g, const glm::mat4& m, float x0, float z0, float x1, float z1, const glm::vec4& c) {
    g.GroundQuad(At(m, x0, z0), At(m, x1, z0), At(m, x1, z1), At(m, x0, z1), c);
}

// The collider gives the size only when both its x and z exceed 0.1; a missing or flat one falls
// back to 2.4 x 3.4, so the bay never collapses.
glm::vec2 SlotSize(const engine::GameObject& slot) {
    if (const auto* box = slot.GetComponent<engine::BoxCollider>()) {
        glm::vec3 s = box->size();
        if (s.x > 0.1f && s.z > 0.1f) return {s.x, s.z};
    }
    return {2.4f, 3.4f};
}

// Looks at direct children only, and passes over a child of the right name that is inactive.
const engine::GameObject* ActiveChild(const engine::GameObject& parent, std::string_view name) {
    for (const auto& child : parent.children())
        if (child->name() == name && child->activeInHierarchy()) return child.get();
    return nullptr;
}

}  // namespace

void LotBackdrop::AppendSurroundings(FaceList& g) {
    // These rectangles overlap, so their order decides what shows: grass lies under everything,
    // and the road must follow the pavement because both start at kTop.
    Rect(g, -60, -60, 60, 80, kGrass);
    Rect(g, -14, kTop, 14, 27, kPavement);
    Rect(g, -60, kTop, 60, kTop + 1.6f, kRoad);
    Rect(g, -60, 12.6f, 60, 13.6f, kKerb);
}

void LotBackdrop::AppendLot(FaceList& g, const glm::mat4& model, const glm::vec3& size, const glm::vec3& offset,
                            const glm::vec4& color) {
    const float hx = 0.5f * std::fabs(size.x), hz = 0.5f * std::fabs(size.z);
    const float left = offset.x - hx, right = offset.x + hx, bottom = offset.z - hz, top = offset.z + hz;
    auto rect = [&](float x0, float z0, float x1, float z1, const glm::vec4& c) { SlotRect(g, model, x0, z0, x1, z1, c); };
    const float kerb = 0.35f, line = LotGeometry::kPaintWidth, inset = LotGeometry::kPaintInset;
    // The kerb sticks out on three sides and stops level with the asphalt at the top, the open
    // edge. It is laid first, so the asphalt covers all but its rim.
    rect(left - kerb, bottom - kerb, right + kerb, top, kKerb);
    rect(left, bottom, right, top, color);
    // The top edge stays open: it is where vehicles leave the lot.
    rect(left + inset, bottom + inset, right - inset, bottom + inset + line, kBorderPaint);
    rect(left + inset, bottom + inset, left + inset + line, top - inset, kBorderPaint);
    rect(right - inset - line, bottom + inset, right - inset, top - inset, kBorderPaint);
    // Painted bays: rows of short lines, a little lighter than the asphalt,
    // so the vehicles stand out.
    const glm::vec4 bayPaint{color.r + 0.12f, color.g + 0.12f, color.b + 0.13f, color.a};
    // A row is laid only if it ends short of the top edge. With bottom 0 and top 10, rows start at
    // 1.2 and 5.7; the next, at 10.2, would not fit.
    for (float z = bottom + 1.2f; z + 3.6f < top; z += 4.5f)
        for (float x = left + 2.25f; x < right - 0.5f; x += 2.25f) rect(x - 0.06f, z, x + 0.06f, z + 3.4f, bayPaint);
}

void LotBackdrop::AppendQueuePath(FaceList& g, const glm::mat4& model, const glm::vec4& color) {
    auto rect = [&](float x0, float z0, float x1, float z1, const glm::vec4& c) { SlotRect(g, model, x0, z0, x1, z1, c); };
    const float half = 0.5f;
    // The two legs overlap in the square around the corner, so the bend has no notch.
    rect(kQueueHead.x - 0.7f, kQueueHead.y - half, kQueueCorner.x + half, kQueueHead.y + half, color);
    rect(kQueueCorner.x - half, kQueueCorner.y - half, kQueueCorner.x + half, kQueueEnd.y + 0.7f, color);
    const glm::vec4 mark{color.r * 0.8f, color.g * 0.76f, color.b * 0.68f, color.a};
    // Only the centre goes through the model; the radius stays in world units and the disc is laid
    // at y = 0.
    auto disc = [&](glm::vec2 c, float r, const glm::vec4& colour) {
        glm::vec3 w = glm::vec3(model * glm::vec4(c.x, 0, c.y, 1));
        Disc(g, {w.x, w.z}, r, colour);
    };
    // The small tolerance keeps the last mark when repeated additions drift past the end. This leg
    // gets 15 marks, and the next starts one spacing beyond the corner, so the corner is not
    // marked twice, and adds 10.
    for (float x = kQueueHead.x; x <= kQueueCorner.x + 1e-3f; x += kQueueSpacing) disc({x, kQueueHead.y}, 0.16f, mark);
    for (float z = kQueueCorner.y + kQueueSpacing; z <= kQueueEnd.y + 1e-3f; z += kQueueSpacing)
        disc({kQueueCorner.x, z}, 0.16f, mark);
    // The head of the queue is where boarding starts: mark it.
    disc(kQueueHead, 0.3f, kBorderPaint);
}

bool LotBackdrop::AppendSlot(FaceList& g, const engine::GameObject& slot) {
    const glm::mat4 m = slot.transform().localToWorldMatrix();
    const glm::vec2 size = SlotSize(slot);
    const float hx = 0.5f * size.x, hz = 0.5f * size.y, line = 0.12f;
    const bool vip = slot.name().find("Vip") != std::string::npos;
    const glm::vec4 paint = vip ? kVipPaint : kPaint;
    // The bay goes down before its lines. The lines follow three sides and leave the -z end open.
    SlotRect(g, m, -hx, -hz, hx, hz, kBay);
    SlotRect(g, m, -hx, -hz, -hx + line, hz, paint);
    SlotRect(g, m, hx - line, -hz, hx, hz, paint);
    SlotRect(g, m, -hx, hz - line, hx, hz, paint);
    if (!ActiveChild(slot, "GroupAds")) return false;
    // Locked: an advert badge fills the bay, a plate with the "AD" label on
    // its upper half and a play sign on its lower half.
    SlotRect(g, m, -hx + 0.3f, -kBadgeHalfDepth, hx - 0.3f, kBadgeHalfDepth, kAdvertBadge);
    const glm::vec4 white{1, 1, 1, 1};
    // The second and third corners coincide, which folds the quad into a triangle pointing along
    // +x.
    g.GroundQuad(At(m, -0.22f, -0.68f), At(m, 0.3f, -0.4f), At(m, 0.3f, -0.4f), At(m, -0.22f, -0.12f), white);
    return true;
}

glm::vec3 LotBackdrop::BadgeCentre(const engine::GameObject& slot) {
    return slot.transform().TransformPoint({0.0f, 0.0f, 0.5f * kBadgeHalfDepth});
}

void LotBackdrop::BadgeLabelCorners(const engine::GameObject& slot, glm::vec3 (&corners)[2]) {
    // Must match the plate's 0.3 side inset in AppendSlot. A slot 2.4 wide gives 0.9 here, so the
    // label may span x from -0.75 to 0.75.
    const float hx = 0.5f * SlotSize(slot).x - 0.3f;
    // The upper half of the plate, less a margin all round.
    corners[0] = slot.transform().TransformPoint({-hx + 0.15f, 0.0f, 0.05f});
    corners[1] = slot.transform().TransformPoint({hx - 0.15f, 0.0f, kBadgeHalfDepth - 0.05f});
}

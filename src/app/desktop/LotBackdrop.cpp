#include "app/desktop/LotBackdrop.h"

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
constexpr glm::vec4 kQueuePath{0.86f, 0.78f, 0.6f, 1.0f};
constexpr glm::vec4 kQueueMark{0.7f, 0.6f, 0.44f, 1.0f};
constexpr glm::vec4 kBay{0.3f, 0.31f, 0.35f, 1.0f};

// y = 0 for everything: ground paint is drawn in the order laid, never sorted.
void Rect(FaceList& g, float x0, float z0, float x1, float z1, const glm::vec4& c) {
    g.GroundQuad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, c);
}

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

glm::vec3 At(const glm::mat4& m, float x, float z) { return glm::vec3(m * glm::vec4(x, 0.0f, z, 1.0f)); }

void SlotRect(FaceList& g, const glm::mat4& m, float x0, float z0, float x1, float z1, const glm::vec4& c) {
    g.GroundQuad(At(m, x0, z0), At(m, x1, z0), At(m, x1, z1), At(m, x0, z1), c);
}

glm::vec2 SlotSize(const engine::GameObject& slot) {
    if (const auto* box = slot.GetComponent<engine::BoxCollider>()) {
        glm::vec3 s = box->size();
        if (s.x > 0.1f && s.z > 0.1f) return {s.x, s.z};
    }
    return {2.4f, 3.4f};
}

const engine::GameObject* ActiveChild(const engine::GameObject& parent, std::string_view name) {
    for (const auto& child : parent.children())
        if (child->name() == name && child->activeInHierarchy()) return child.get();
    return nullptr;
}

}  // namespace

void LotBackdrop::Append(FaceList& g) {
    Rect(g, -60, -60, 60, 80, kGrass);
    // Pavement behind the slots, where the queue stands.
    Rect(g, -14, kTop, 14, 27, kPavement);
    // The lane along the top edge that vehicles drive to reach the slots and
    // to leave to the right.
    Rect(g, -60, kTop, 60, kTop + 1.6f, kRoad);
    Rect(g, -60, 12.6f, 60, 13.6f, kKerb);

    const float kerb = 0.35f;
    Rect(g, kLeft - kerb, kBottom - kerb, kRight + kerb, kTop, kKerb);
    Rect(g, kLeft, kBottom, kRight, kTop, kAsphalt);
    const float line = 0.12f;
    Rect(g, kLeft + 0.2f, kBottom + 0.2f, kRight - 0.2f, kBottom + 0.2f + line, kBorderPaint);
    Rect(g, kLeft + 0.2f, kBottom + 0.2f, kLeft + 0.2f + line, kTop - 0.2f, kBorderPaint);
    Rect(g, kRight - 0.2f - line, kBottom + 0.2f, kRight - 0.2f, kTop - 0.2f, kBorderPaint);
    // Painted bays: rows of short lines, dim so the vehicles stand out.
    const glm::vec4 bayPaint{0.36f, 0.37f, 0.41f, 1.0f};
    for (float z = kBottom + 1.2f; z + 3.6f < kTop; z += 4.5f)
        for (float x = kLeft + 2.25f; x < kRight - 0.5f; x += 2.25f) Rect(g, x - 0.06f, z, x + 0.06f, z + 3.4f, bayPaint);

    // The queue path: along the row of places, round the corner, up the side.
    const float half = 0.5f;
    Rect(g, kQueueHead.x - 0.7f, kQueueHead.y - half, kQueueCorner.x + half, kQueueHead.y + half, kQueuePath);
    Rect(g, kQueueCorner.x - half, kQueueCorner.y - half, kQueueCorner.x + half, kQueueEnd.y + 0.7f, kQueuePath);
    for (float x = kQueueHead.x; x <= kQueueCorner.x + 1e-3f; x += kQueueSpacing) Disc(g, {x, kQueueHead.y}, 0.16f, kQueueMark);
    for (float z = kQueueCorner.y + kQueueSpacing; z <= kQueueEnd.y + 1e-3f; z += kQueueSpacing)
        Disc(g, {kQueueCorner.x, z}, 0.16f, kQueueMark);
    // The head of the queue is where boarding happens: mark it.
    Disc(g, kQueueHead, 0.3f, kBorderPaint);
}

bool LotBackdrop::AppendSlot(FaceList& g, const engine::GameObject& slot) {
    const glm::mat4 m = slot.transform().localToWorldMatrix();
    const glm::vec2 size = SlotSize(slot);
    const float hx = 0.5f * size.x, hz = 0.5f * size.y, line = 0.12f;
    const bool vip = slot.name().find("Vip") != std::string::npos;
    const glm::vec4 paint = vip ? kVipPaint : kPaint;
    SlotRect(g, m, -hx, -hz, hx, hz, kBay);
    SlotRect(g, m, -hx, -hz, -hx + line, hz, paint);
    SlotRect(g, m, hx - line, -hz, hx, hz, paint);
    SlotRect(g, m, -hx, hz - line, hx, hz, paint);
    if (!ActiveChild(slot, "GroupAds")) return false;
    // Locked: an advert badge fills the bay (a plate with a play sign).
    SlotRect(g, m, -hx + 0.3f, -0.75f, hx - 0.3f, 0.75f, kAdvertBadge);
    const glm::vec4 white{1, 1, 1, 1};
    g.GroundQuad(At(m, -0.2f, -0.6f), At(m, 0.25f, -0.3f), At(m, 0.25f, -0.3f), At(m, -0.2f, 0.0f), white);
    return true;
}

glm::vec3 LotBackdrop::BadgeCentre(const engine::GameObject& slot) {
    return slot.transform().TransformPoint({0.0f, 0.0f, 0.35f});
}

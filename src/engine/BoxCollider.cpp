/*
 * Keeps the collider tree in step with the component: enabling adds the box, disabling or
 * destroying removes it, and each shape change is reported after the new value is stored.
 */
#include "engine/BoxCollider.h"

#include "engine/ColliderTree.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

BoxCollider::~BoxCollider() { ColliderTree::Instance().Remove(*this); }

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ColliderTree::Instance().ShapeChanged(*this);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ColliderTree::Instance().ShapeChanged(*this);
}

BoxCollider::Bounds BoxCollider::bounds() const {
    Footprint f = worldFootprint();
    glm::vec2 ground = f.boundsExtents();
    Bounds b;
    // The footprint is flat, so its y is world z. Heights 0 to 3 give a centre height and a
    // vertical extent of 1.5.
    b.center = {f.center.x, 0.5f * (f.yMin + f.yMax), f.center.y};
    b.extents = {ground.x, 0.5f * (f.yMax - f.yMin), ground.y};
    return b;
}

void BoxCollider::OnEnable() { ColliderTree::Instance().Add(*this); }
void BoxCollider::OnDisable() { ColliderTree::Instance().Remove(*this); }

}  // namespace engine

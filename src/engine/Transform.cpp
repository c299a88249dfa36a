/*
 * Derives world position, rotation and scale by recursing up the parent chain, which is reached
 * through the owning GameObject; no world value is stored here. The world setters convert their
 * argument into the parent's space, store it as a local value and then call MarkChanged, which
 * stamps the change and, if colliders sit here or below, queues the transform with ColliderTree.
 * The rot helpers share one axis order, so Euler and ToEuler must change together.
 */
#include "engine/Transform.h"

#include "engine/ColliderTree.h"

#include <cmath>

#include "engine/GameObject.h"

namespace engine {
namespace rot {

glm::quat Euler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }

static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, so values this close become 0 and
    // the result stays below 360.
    if (w >= 359.9995f) w = 0;
    return w;
}

glm::vec3 ToEuler(const glm::quat& qIn) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same axis, so y takes up both and z
        // is 0: (90, 30, 10) comes back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // forward parallel to up: any right vector perpendicular to forward will do
        r = glm::cross(glm::vec3(0, 0, 1), f);
        if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign is dropped; otherwise equal rotations could
    // measure 360 degrees apart.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::fmin(1.0f, d);
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace rot

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return rot::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(rot::Euler(d)); }

Transform::~Transform() {
    // The tree's list of moved transforms must not keep an entry for a destroyed one.
    if (queued_) ColliderTree::Instance().ForgetMoved(*this);
}

void Transform::AddCollidersBelow(int count) {
    for (Transform* t = this; t; t = t->parent()) t->collidersBelow_ += count;
}

void Transform::QueueMoved() {
    // While this is set MarkChanged doesn't queue again, so repeated moves add one entry.
    queued_ = true;
    ColliderTree::Instance().Moved(*this);
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    MarkChanged();
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    // Under a parent yawed 90 degrees, a world yaw of 120 is stored as a local 30.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    MarkChanged();
}

glm::vec3 Transform::eulerAngles() const { return rot::ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(rot::Euler(d)); }

// Multiplies axis by axis and ignores rotations in between, so it is only approximate for a
// rotated child of an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would use the
    // parent's.
    localRotation_ = glm::normalize(localRotation_ * rot::Euler(eulerDegrees));
    MarkChanged();
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(rot::LookRotation(d, up));
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * m : m;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* parentT = parent();
    return parentT ? parentT->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const Transform* parentT = parent();
    glm::vec3 inParent = parentT ? parentT->InverseTransformPoint(world) : world;
    glm::vec3 d = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero can't be inverted; it yields 0 instead of infinity.
    auto safe = [](float s) { return std::fabs(s) < 1e-12f ? 0.0f : 1.0f / s; };
    return {d.x * safe(localScale_.x), d.y * safe(localScale_.y), d.z * safe(localScale_.z)};
}

}  // namespace engine

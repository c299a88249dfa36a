#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Conventions are the game's: y is up, an object faces its local +z
// (`forward`), +x is its right. Yaw about y by a positive angle turns +z
// toward +x. World values are derived from the parent chain on demand.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class BoxCollider;
class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; MarkChanged(); }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); MarkChanged(); }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; MarkChanged(); }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;  // degrees, each in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Rotates by Euler angles (degrees) about the object's own axes.
    void Rotate(const glm::vec3& eulerDegrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    // Change stamps let caches of world placement (the physics queries) skip
    // what has not moved. Every change of this transform's local values or of
    // its parent takes a fresh stamp from one global counter, so a stamp is
    // newer than anything cached before the change: the newest stamp along the
    // parent chain tells whether a world pose may have moved.
    std::uint64_t changeStamp() const { return changeStamp_; }
    static std::uint64_t changeCount() { return s_changeCount; }
    void MarkChanged() {
        changeStamp_ = ++s_changeCount;
        if (collidersBelow_ > 0 && !queued_) QueueMoved();
    }

    // Live box colliders on this transform or under it (kept by ColliderTree).
    // A change of a transform that has any is queued for the tree, so a query
    // refreshes the colliders that moved and looks at no others.
    int collidersBelow() const { return collidersBelow_; }
    // Adds `count` (negative to take away) here and on every ancestor.
    void AddCollidersBelow(int count);

private:
    friend class ColliderTree;
    void QueueMoved();

    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    std::uint64_t changeStamp_ = 0;
    int collidersBelow_ = 0;
    BoxCollider* colliders_ = nullptr;  // the live ones on this transform, linked through the colliders
    bool queued_ = false;  // in the collider tree's list of moved transforms
    static inline std::uint64_t s_changeCount = 0;
};

// Rotation helpers with the game's conventions.
namespace rot {
// Euler angles in degrees, applied z, then x, then y.
glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float x, float y, float z);
glm::vec3 ToEuler(const glm::quat& q);  // degrees, each in [0, 360)
// The rotation that faces `forward` with `up` as near up as possible;
// a zero forward gives no rotation.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
// Angle in degrees between two rotations.
float Angle(const glm::quat& a, const glm::quat& b);
}  // namespace rot

}  // namespace engine

#pragma once
// A box-shaped collision volume on its object's layer, met by the Physics
// queries while the component is enabled and its object is active.
//
// `center` and `size` are in the object's local space: the world box is the
// local box carried by the object's transform (offset rotated and scaled,
// size scaled by the lossy scale). The queries see the box as a ground
// footprint extruded over its height (see Footprint.h), so only the yaw of
// the object matters.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Footprint.h"
#include "engine/Transform.h"

namespace engine {

class BoxCollider : public Component {
public:
    // World-space axis-aligned bounds.
    struct Bounds {
        glm::vec3 center{0.0f};
        glm::vec3 extents{0.0f};  // half the size
        glm::vec3 size() const { return extents * 2.0f; }
        glm::vec3 min() const { return center - extents; }
        glm::vec3 max() const { return center + extents; }
    };

    BoxCollider() = default;
    ~BoxCollider() override;

    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& size);

    // The box where the object stands now. Inline: the collider tree takes
    // it for every moved box, and a call would return it through memory.
    Footprint worldFootprint() const {
        const Transform& t = transform();
        return Footprint::FromBox(t.TransformPoint(center_), 0.5f * size_ * glm::abs(t.lossyScale()), t.rotation());
    }
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ColliderTree;

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};

    // Kept by ColliderTree while the collider is live.
    Footprint cached_;
    std::uint64_t cachedStamp_ = 0;
    int proxy_ = -1;
    int slot_ = -1;
    BoxCollider* nextOnTransform_ = nullptr;
    bool shapeChanged_ = false;
};

}  // namespace engine

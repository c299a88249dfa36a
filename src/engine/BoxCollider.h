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
    // The pose that the cached footprint's turn and size were made for:
    // while the object keeps its own turn and scale and nothing above it
    // changes, only the centre and height band follow a move.
    struct Turn {
        bool valid = false;
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        glm::quat rotation{1, 0, 0, 0};  // the object's local turn and scale
        glm::vec3 scale{1.0f};
        glm::vec3 offset{0.0f};  // the collider's centre turned and scaled, as TransformPoint forms it
        float halfHeight = 0.0f;
        glm::vec2 groundExtents{0.0f};  // the footprint's boundsExtents()
    };
    Turn turn_;
    std::uint64_t cachedStamp_ = 0;
    int proxy_ = -1;
    int slot_ = -1;
    BoxCollider* nextOnTransform_ = nullptr;
    bool shapeChanged_ = false;
};

}  // namespace engine
